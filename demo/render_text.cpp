// Renders a line of Japanese and English text horizontally and vertically
// into a PNG file, through the device-context layer and the installed
// fonts: vako-render-text OUTPUT.png
#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/qt/QtDevices.h"

#include <cstdio>
#include <cstring>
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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    vako::qt::InstallScreenDC();
    const int width = 1000, height = 820;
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

    const std::u16string text = u"日本語の文章と English text、「括弧」とー長音。ぁっゃ（Ａ１）";
    // Horizontal writing: the Mincho face and a proportional Gothic face.
    DrawLine(dc, MakeFont("ＭＳ 明朝", -28, 0), 20, 50, text);
    DrawLine(dc, MakeFont("ＭＳ Ｐゴシック", -28, 0), 20, 100, text);
    // Vertical writing: "@" faces turned by 270 degrees; the line runs down
    // from the origin, the glyphs' tops to the right.
    DrawLine(dc, MakeFont("@ＭＳ 明朝", -28, 2700), 900, 140, text.substr(0, 17));
    DrawLine(dc, MakeFont("@ＭＳ 明朝", -28, 2700), 850, 140, text.substr(17));
    DrawLine(dc, MakeFont("@ＭＳ Ｐゴシック", -28, 2700), 780, 140, text.substr(0, 17));

    // Cell guides for the first vertical line: its baseline and the cell's
    // right edge (ascent), so the glyph placement can be judged.
    CPen guide(PS_DOT, 1, RGB(160, 160, 255));
    CPen* previousPen = dc.SelectObject(&guide);
    dc.MoveTo(900, 130);
    dc.LineTo(900, 810);
    dc.MoveTo(20, 50);
    dc.LineTo(980, 50);
    dc.SelectObject(previousPen);

    dc.SelectObject(previousBitmap);
    if (!vako::qt::SaveBitmapAsPng(bitmap, argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s\n", argv[1]);
    return 0;
}
