// Helpers of the HTML export tests: their folders and set-up, a small PNG
// made by hand, and the ink of a rendered picture.
#pragma once

#include "platform/PictureCodec.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

namespace htmltest {

// A folder for the print file and one for the export, the message boxes
// scripted, and the screen and the picture codec as the editor and the
// HTML converter have them.
class ExportTest : public ::testing::Test {
protected:
    vako::CPrivateTempFolder work, out;
    vako::ui::CScriptedMessageBox messages;

    void SetUp() override
    {
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
    }
};

inline void PutBE(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

inline void Chunk(std::string& png, const char* type, const std::string& data)
{
    PutBE(png, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    PutBE(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// A black grey-scale PNG of the given size.
inline std::string BlackPng(int width, int height)
{
    std::string header;
    PutBE(header, static_cast<uint32_t>(width));
    PutBE(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x00\x00\x00\x00", 5); // 8-bit grey
    std::string rows;
    for (int y = 0; y < height; ++y)
        rows += '\0' + std::string(static_cast<size_t>(width), '\0');
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
             static_cast<uLong>(rows.size()));
    packed.resize(size);
    std::string png = "\x89PNG\r\n\x1a\n";
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", "");
    return png;
}

struct Ink {
    int width = 0;  // of the box around every pixel that is not near white
    int height = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
};

// The ink box of a picture file (read with the drawing layer's codec).
inline bool MeasureInk(const std::string& pathUtf8, Ink& ink)
{
    vako::qt::InstallPictureCodec();
    PictureFileData picture;
    if (!GetPictureCodec().Load(pathUtf8, picture) || picture.dib.size() < 40)
        return false;
    const BYTE* dib = picture.dib.data();
    const auto dword = [&](size_t at) {
        return static_cast<int32_t>(dib[at] | (dib[at + 1] << 8) | (dib[at + 2] << 16) | (static_cast<uint32_t>(dib[at + 3]) << 24));
    };
    const int headerSize = dword(0);
    const int width = dword(4);
    const int height = dword(8) < 0 ? -dword(8) : dword(8);
    const int bits = dib[14] | (dib[15] << 8);
    if (bits != 24 && bits != 32)
        return false;
    const int stride = ((width * bits + 31) / 32) * 4;
    const BYTE* pixels = dib + headerSize;
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const BYTE* p = pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * (bits / 8);
            if (p[0] < 160 || p[1] < 160 || p[2] < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ink.pictureWidth = width;
    ink.pictureHeight = height;
    ink.width = right < left ? 0 : right - left + 1;
    ink.height = bottom < top ? 0 : bottom - top + 1;
    return true;
}

} // namespace htmltest
