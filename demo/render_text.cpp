// Renders a line of Japanese and English text horizontally and vertically
// into a PNG file, through the device-context layer and the installed
// fonts: vako-render-text [TEXT-FILE] OUTPUT.png. Without a text file a
// built-in line is drawn; the file holds one line of UTF-8 text.
#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/qt/QtDevices.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

LOGFONTA MakeFont(const char* face, LONG height, LONG escapement)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_ROMAN;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

void DrawLine(CDC& dc, const LOGFONTA& lf, int x, int y, const std::u16string& text)
{
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* previous = dc.SelectObject(&font);
    dc.TextOutW(x, y, text.c_str(), int(text.size()));
    dc.SelectObject(previous);
}

// The first line of a UTF-8 text file; empty when it cannot be read.
std::u16string ReadFirstLine(const char* path)
{
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    return Utf8ToUtf16(line);
}

// Cuts the text into pieces of at most `length` code units, one per column.
std::u16string Piece(const std::u16string& text, size_t index, size_t length)
{
    return index * length < text.size() ? text.substr(index * length, length) : std::u16string();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s [TEXT-FILE] OUTPUT.png\n", argv[0]);
        return 2;
    }
    const char* output = argv[argc - 1];
    std::u16string text = u"日本語の文章と English text、「括弧」とー長音。ぁっゃ（Ａ１）";
    if (argc == 3) {
        text = ReadFirstLine(argv[1]);
        if (text.empty()) {
            std::fprintf(stderr, "cannot read a line of text from %s\n", argv[1]);
            return 1;
        }
    }
    vako::qt::InstallScreenDC();
    const int width = 1500, height = 820;
    CDC dc;
    CBitmap bitmap;
    HDC screen = GetDC(nullptr);
    if (!dc.CreateCompatibleDC(screen) || !bitmap.CreateCompatibleBitmap(screen, width, height)) {
        ReleaseDC(nullptr, screen);
        std::fprintf(stderr, "cannot make an off-screen bitmap\n");
        return 1;
    }
    ReleaseDC(nullptr, screen);
    CBitmap* previousBitmap = dc.SelectObject(&bitmap);
    dc.PatBlt(0, 0, width, height, WHITENESS);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);

    // Horizontal writing: the Mincho face and a proportional Gothic face.
    DrawLine(dc, MakeFont("ＭＳ 明朝", -28, 0), 20, 50, text);
    DrawLine(dc, MakeFont("ＭＳ Ｐゴシック", -28, 0), 20, 100, text);
    // Vertical writing: "@" faces turned by 270 degrees; the line runs down
    // from the origin, the glyphs' tops to the right.
    DrawLine(dc, MakeFont("@ＭＳ 明朝", -28, 2700), 1400, 140, Piece(text, 0, 20));
    DrawLine(dc, MakeFont("@ＭＳ 明朝", -28, 2700), 1350, 140, Piece(text, 1, 20));
    DrawLine(dc, MakeFont("@ＭＳ 明朝", -28, 2700), 1300, 140, Piece(text, 2, 20));
    DrawLine(dc, MakeFont("@ＭＳ Ｐゴシック", -28, 2700), 1230, 140, Piece(text, 0, 20));

    // Cell guides for the first vertical line: its baseline and the cell's
    // right edge (ascent), so the glyph placement can be judged.
    CPen guide(PS_DOT, 1, RGB(160, 160, 255));
    CPen* previousPen = dc.SelectObject(&guide);
    dc.MoveTo(1400, 130);
    dc.LineTo(1400, 810);
    dc.MoveTo(20, 50);
    dc.LineTo(1480, 50);
    dc.SelectObject(previousPen);

    dc.SelectObject(previousBitmap);
    if (!vako::qt::SaveBitmapAsPng(bitmap, output)) {
        std::fprintf(stderr, "cannot write %s\n", output);
        return 1;
    }
    std::printf("%s\n", output);
    return 0;
}
