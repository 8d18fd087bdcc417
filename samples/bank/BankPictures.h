// The pictures of the written course bank, drawn as small bitmaps: a clock
// showing a time and three weather signs. Named by the bank's own words.
#pragma once

#include <filesystem>
#include <string>

constexpr int kBankPictureSize = 64;  // pixels, square; 17 mm at 96 dots per inch
constexpr int kBankPictureMillimetres = 17;

// Draws the picture named spec ("clock 7:30", "sun", "cloud", "rain") into
// path. False with a message for a name it does not know or a write error.
bool DrawBankPicture(const std::filesystem::path& path, const std::string& spec, std::string& error);
