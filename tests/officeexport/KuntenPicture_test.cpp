// The picture the word-processor servers draw of a kunten block: the
// readings beside the kanji are drawn with them.
#include "model/CDrawingResources.h"
#include "officeexport/servers/word/WordPictures.h"
#include "platform/PictureCodec.h"
#include "platform/TempFiles.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

// A kunten fragment of one kanji with its reading on the right.
std::string KuntenFragment(const char* reading)
{
    return std::string("<?xml version='1.0' encoding='UTF-8'?>"
                       "<fo:root xmlns:fo='http://www.w3.org/1999/XSL/Format' version='1.0'>"
                       "<fo:block-container width='20mm' height='10mm'><fo:block><fo:inline-container>"
                       "<fo:block><fo:block><fo:inline font-size='5pt'>") +
           reading +
           "</fo:inline></fo:block></fo:block>"
           "<fo:block><fo:inline font-size='10.5pt'>\xE5\xAD\xA6</fo:inline>"
           "<fo:inline font-size='5pt' baseline-shift='sub'>\xE3\x83\xAC</fo:inline></fo:block>"
           "<fo:block><fo:block><fo:inline font-size='5pt'/></fo:block></fo:block>"
           "</fo:inline-container></fo:block></fo:block-container></fo:root>";
}

// Whether any pixel of the top quarter of the picture is dark.
bool TopQuarterHasInk(const wordserver::Picture& picture, vako::CPrivateTempFolder& folder)
{
    const std::string path = folder.FileUtf8("picture.png");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(picture.png.data()),
                                                static_cast<std::streamsize>(picture.png.size()));
    PictureFileData data;
    if (!GetPictureCodec().Load(path, data) || data.dib.size() < 40)
        return false;
    int32_t width = 0, height = 0;
    uint16_t bits = 0;
    std::memcpy(&width, data.dib.data() + 4, 4);
    std::memcpy(&height, data.dib.data() + 8, 4);
    std::memcpy(&bits, data.dib.data() + 14, 2);
    const int bytes = bits / 8;
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const int rows = height < 0 ? -height : height;
    for (int y = 0; y < rows / 4; ++y) {
        const int stored = height < 0 ? y : rows - 1 - y; // bottom-up unless negative
        const BYTE* row = data.dib.data() + 40 + stride * static_cast<size_t>(stored);
        for (int x = 0; x < width && bytes >= 3; ++x) {
            if (row[x * bytes] < 128 && row[x * bytes + 1] < 128 && row[x * bytes + 2] < 128)
                return true;
        }
    }
    return false;
}

TEST(KuntenPicture, TheReadingIsDrawnAboveTheKanji)
{
    vako::qt::InstallScreenDC();
    vako::qt::InstallPictureCodec();
    InitDrawingResources();
    vako::CPrivateTempFolder folder;
    for (const bool withReading : {true, false}) {
        const std::string path = folder.FileUtf8(withReading ? "reading.qvh" : "plain.qvh");
        std::ofstream(path, std::ios::binary) << KuntenFragment(withReading ? "\xE3\x81\xBE\xE3\x81\xAA\xE3\x81\xB6" : "");
        wordserver::Picture picture;
        ASSERT_TRUE(wordserver::PictureFromFragment(u"Halvo.Document", path, picture));
        EXPECT_EQ(TopQuarterHasInk(picture, folder), withReading) << withReading;
    }
}

} // namespace
