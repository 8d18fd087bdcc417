// The picture of a print file: the file opened as the editor opens it,
// laid out as the editor lays it out, and every page drawn as it prints,
// one below the other on a grey ground, at 96 dots per inch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tovikpv {

struct PreviewPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xFFRRGGBB, rows top-down
};

// Space around and between the pages, in pixels.
constexpr int kPageGap = 8;

// False when the file cannot be opened or imported, or has no page.
bool MakePreviewPicture(const std::string& ansiPath, PreviewPicture& picture);

// The picture as one packed device-independent bitmap (an info header and
// 32-bit rows, top-down) in one block from malloc; null when it cannot be
// allocated.
void* PackPicture(const PreviewPicture& picture);

} // namespace tovikpv
