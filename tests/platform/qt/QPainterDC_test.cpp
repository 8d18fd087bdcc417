#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/FontFaceMap.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QPainterDCBackend.h"
#include "platform/qt/QtFontEngine.h"
#include "tests/support/PdfWords.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPrinter>

#include <cstring>
#include <string>
#include <vector>

using vako::qt::CreateImageDC;

namespace {

LOGFONTA Font(std::u16string_view face, LONG height, LONG escapement = 0, BYTE charset = SHIFTJIS_CHARSET)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfCharSet = charset;
    lf.lfOutPrecision = OUT_STROKE_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = DRAFT_QUALITY;
    const std::string ansi = Utf16ToAnsi(face);
    std::strncpy(lf.lfFaceName, ansi.c_str(), LF_FACESIZE - 1);
    return lf;
}

// Bounding box of the dark pixels.
QRect InkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

class QPainterDC : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureGuiApplication();
        image = QImage(600, 640, QImage::Format_RGB32);
        image.fill(Qt::white);
        dc = CreateImageDC(&image);
        ASSERT_TRUE(dc);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextAlign(TA_BASELINE | TA_LEFT);
    }

    // Draws text and returns its extent; the pixels are complete.
    SIZE Draw(const LOGFONTA& lf, int x, int y, std::u16string_view text)
    {
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* previous = dc->SelectObject(&font);
        dc->TextOutW(x, y, text.data(), int(text.size()));
        SIZE extent{};
        dc->GetTextExtentPoint32W(text.data(), int(text.size()), &extent);
        dc->SelectObject(previous);
        dc->Flush();
        return extent;
    }

    TEXTMETRICA Metrics(const LOGFONTA& lf)
    {
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* previous = dc->SelectObject(&font);
        TEXTMETRICA tm{};
        dc->GetTextMetrics(&tm);
        dc->SelectObject(previous);
        return tm;
    }

    QRect InkOf(const LOGFONTA& lf, int x, int y, std::u16string_view text)
    {
        image.fill(Qt::white);
        Draw(lf, x, y, text);
        return InkBox(image);
    }

    void Save(const char* name) { image.save(QString(VAKO_TEST_OUTPUT_DIR "/") + name); }

    QImage image;
    std::unique_ptr<CDC> dc;
};

} // namespace

TEST_F(QPainterDC, StandInFamiliesAreInstalledAndUsed)
{
    struct Case {
        std::u16string_view face;
        BYTE charset;
        const char* family;
    } cases[] = {
        {u"ＭＳ 明朝", SHIFTJIS_CHARSET, "IPAMincho"},
        {u"@ＭＳ Ｐ明朝", SHIFTJIS_CHARSET, "IPAPMincho"},
        {u"ＭＳ ゴシック", SHIFTJIS_CHARSET, "IPAGothic"},
        {u"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET, "IPAPGothic"},
        {u"Times New Roman", ANSI_CHARSET, "Liberation Serif"},
        {u"Century", ANSI_CHARSET, "Liberation Serif"},
        {u"Arial", ANSI_CHARSET, "Liberation Sans"},
    };
    for (const Case& c : cases) {
        vako::qt::QtFont& font = vako::qt::QtFontEngine::Instance().Resolve(Font(c.face, -20, 0, c.charset), 96);
        EXPECT_EQ(QFontInfo(font.font).family().toStdString(), c.family) << Utf16ToUtf8(c.face);
    }
}

TEST_F(QPainterDC, SignsTheMappedFamilyLacksComeFromTheSecondFamily)
{
    const LOGFONTA lf = Font(u"ＭＳ Ｐ明朝", -40);
    vako::qt::QtFont& font = vako::qt::QtFontEngine::Instance().Resolve(lf, 96);
    ASSERT_EQ(font.font.families().size(), 2);
    EXPECT_EQ(font.font.families().at(1).toStdString(), kSecondFontFamily);
    EXPECT_TRUE(QFontDatabase::families().contains(kSecondFontFamily));
    for (std::u16string_view sign : {u"\u230a", u"\u2264", u"\u2211", u"\u27e8"}) {
        const QRect ink = InkOf(lf, 20, 60, sign);
        EXPECT_FALSE(ink.isEmpty()) << Utf16ToUtf8(sign);
    }
}

TEST_F(QPainterDC, HeightsFollowGdi)
{
    // Negative: the character height. The Japanese faces have no leading.
    const TEXTMETRICA mincho = Metrics(Font(u"ＭＳ 明朝", -20));
    EXPECT_EQ(mincho.tmHeight, 20);
    EXPECT_EQ(mincho.tmInternalLeading, 0);
    EXPECT_EQ(mincho.tmAscent, 18);
    EXPECT_EQ(mincho.tmAveCharWidth, 10);
    const TEXTMETRICA times = Metrics(Font(u"Times New Roman", -40, 0, ANSI_CHARSET));
    EXPECT_EQ(times.tmInternalLeading, times.tmHeight - 40);
    EXPECT_GT(times.tmInternalLeading, 0);
    // Positive: the cell height.
    const TEXTMETRICA cell = Metrics(Font(u"Times New Roman", times.tmHeight, 0, ANSI_CHARSET));
    EXPECT_NEAR(cell.tmHeight, times.tmHeight, 1);

    CFont font;
    LOGFONTA lf = Font(u"ＭＳ 明朝", -20);
    font.CreateFontIndirect(&lf);
    dc->SelectObject(&font);
    EXPECT_EQ(dc->GetTextExtent(u"あA", 2).cx, 20 + 10); // full width twice the half width
    dc->SelectStockObject(SYSTEM_FONT);
}

TEST_F(QPainterDC, HorizontalLineInkStandsOnItsBaseline)
{
    const LOGFONTA lf = Font(u"ＭＳ 明朝", -40);
    const TEXTMETRICA tm = Metrics(lf);
    const SIZE extent = Draw(lf, 20, 100, u"日本語の文 English");
    Save("horizontal_text.png");
    const QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 20);
    EXPECT_LE(ink.left(), 20 + 40 / 4); // the side bearing of the first glyph
    EXPECT_LE(ink.right(), 20 + extent.cx);
    EXPECT_GE(ink.right(), 20 + extent.cx - 12);
    EXPECT_GE(ink.top(), 100 - tm.tmAscent);
    EXPECT_LE(ink.bottom(), 100 + tm.tmDescent);
    EXPECT_GT(ink.height(), 30);
}

TEST_F(QPainterDC, VerticalFaceDrawsDownwardWithUprightCjkAndTurnedLatin)
{
    const LOGFONTA lf = Font(u"@ＭＳ 明朝", -40, 2700);
    const TEXTMETRICA tm = Metrics(lf);
    const SIZE extent = Draw(lf, 300, 20, u"日本語のEnglish、「括弧」ー");
    Save("vertical_text.png");
    const QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    // The line runs down from the origin; the glyphs' tops lie to the right
    // of the baseline.
    EXPECT_GE(ink.top(), 20);
    EXPECT_LE(ink.bottom(), 20 + extent.cx);
    EXPECT_GE(ink.bottom(), 20 + extent.cx - 12);
    EXPECT_GE(ink.left(), 300 - tm.tmDescent - 1);
    EXPECT_LE(ink.right(), 300 + tm.tmAscent + 1);

    // Shapes of single characters tell upright from turned.
    const QRect kanji = InkOf(lf, 300, 20, u"日");  // upright: taller than wide
    EXPECT_GT(kanji.height(), kanji.width());
    const QRect latin = InkOf(lf, 300, 20, u"l");   // turned: lies across the line
    EXPECT_GT(latin.width(), latin.height());
    const QRect bar = InkOf(lf, 300, 20, u"ー");     // the long vowel mark turns to run along the line
    EXPECT_GT(bar.height(), bar.width());
    const QRect comma = InkOf(lf, 300, 20, u"、");   // moves to the upper right of its cell
    const QPoint cellCentre(300 + (tm.tmAscent - tm.tmDescent) / 2, 20 + 20);
    EXPECT_GT(comma.center().x(), cellCentre.x());
    EXPECT_LT(comma.center().y(), cellCentre.y());

    // A face without "@" turns everything with the escapement.
    const QRect turnedKanji = InkOf(Font(u"ＭＳ 明朝", -40, 2700), 300, 20, u"日");
    EXPECT_GT(turnedKanji.width(), turnedKanji.height());
}

TEST_F(QPainterDC, ExternalCharacterFaceDrawsItsSubstitutes)
{
    const QRect gaiji = InkOf(Font(u"Korvane Gaiji", -40), 50, 100, u"\xFF66");
    const QImage drawnAsGaiji = image.copy();
    const QRect integral = InkOf(Font(u"ＭＳ 明朝", -40), 50, 100, u"\x222B");
    ASSERT_FALSE(integral.isEmpty());
    EXPECT_EQ(gaiji, integral);
    EXPECT_EQ(drawnAsGaiji, image);
}

TEST_F(QPainterDC, DibPixelsLandExactly)
{
    // 2 x 2, 24 bits, bottom-up: bottom row red, blue; top row green, white.
    const BYTE dib[] = {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0, 0, 0xFF, 0xFF, 0, 0, 0, 0,
                        0, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0};
    const auto* info = reinterpret_cast<const BITMAPINFO*>(dib);
    ASSERT_EQ(dc->SetDIBitsToDevice(10, 20, 2, 2, 0, 0, 0, 2, dib + 40, info, DIB_RGB_COLORS, 40, 16), 2);
    ASSERT_EQ(dc->StretchDIBits(100, 100, 20, 20, 0, 0, 2, 2, dib + 40, info, DIB_RGB_COLORS, SRCCOPY, 40, 16), 2);
    dc->Flush();
    EXPECT_EQ(image.pixel(10, 20), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(11, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(10, 21), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(11, 21), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(12, 20), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(105, 105), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(115, 115), qRgb(0, 0, 255));
}

TEST_F(QPainterDC, RasterOperationsAndPatternBrushes)
{
    // R2_NOT inverts what lies under the shape, whatever the brush.
    dc->SetROP2(R2_NOT);
    dc->SelectStockObject(BLACK_BRUSH);
    dc->Rectangle(10, 10, 20, 20);
    dc->SetROP2(R2_COPYPEN);
    // A monochrome pattern brush: black takes the text colour, white the
    // background colour.
    const BYTE checker[] = {0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0};
    CBitmap pattern;
    ASSERT_TRUE(pattern.CreateBitmap(8, 8, 1, 1, checker));
    CBrush brush(&pattern);
    dc->SetTextColor(RGB(255, 0, 0));
    dc->SetBkColor(RGB(0, 0, 255));
    const CRect area(40, 40, 48, 48);
    dc->FillRect(&area, &brush);
    dc->Flush();
    // Outline and inside are each inverted once.
    EXPECT_EQ(image.pixel(15, 15), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(10, 15), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(19, 19), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(20, 15), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(25, 15), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(40, 40), qRgb(255, 0, 0)); // bit 7 of 0x55 is 0: black, the text colour
    EXPECT_EQ(image.pixel(41, 40), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(40, 41), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(48, 40), qRgb(255, 255, 255)); // the right edge is outside
}

TEST_F(QPainterDC, MemoryDeviceContextsDrawIntoTheirBitmaps)
{
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(dc.get()));
    CBitmap colour;
    ASSERT_TRUE(colour.CreateCompatibleBitmap(dc.get(), 30, 20));
    memory.SelectObject(&colour);
    memory.PatBlt(0, 0, 30, 20, WHITENESS);
    CBrush red(RGB(255, 0, 0));
    const CRect rect(5, 5, 10, 10);
    memory.FillRect(&rect, &red);
    ASSERT_TRUE(dc->BitBlt(100, 100, 30, 20, &memory, 0, 0, SRCCOPY));
    dc->Flush();
    EXPECT_EQ(HBITMAP(colour)->pixels[size_t(6) * 30 + 6], 0xFFFF0000u);
    EXPECT_EQ(image.pixel(106, 106), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(100, 100), qRgb(255, 255, 255));

    // A bitmap made for a fresh memory device context has one bit per pixel.
    CDC monoDC;
    ASSERT_TRUE(monoDC.CreateCompatibleDC(nullptr) || monoDC.CreateCompatibleDC(dc.get()));
    CBitmap mono;
    ASSERT_TRUE(mono.CreateCompatibleBitmap(&monoDC, 60, 40));
    monoDC.SelectObject(&mono);
    monoDC.PatBlt(0, 0, 60, 40, WHITENESS);
    LOGFONTA lf = Font(u"ＭＳ 明朝", -30);
    CFont font;
    font.CreateFontIndirect(&lf);
    monoDC.SelectObject(&font);
    monoDC.SetTextColor(RGB(200, 0, 0));
    monoDC.TextOutW(5, 5, u"字", 1);
    monoDC.Flush();
    int black = 0;
    for (std::uint32_t p : HBITMAP(mono)->pixels) {
        EXPECT_TRUE(p == kOpaqueBlack || p == kOpaqueWhite);
        black += p == kOpaqueBlack;
    }
    EXPECT_GT(black, 20);
    monoDC.SelectStockObject(SYSTEM_FONT);
}

TEST_F(QPainterDC, ScreenEnumeratesWindowsAndInstalledFaces)
{
    vako::qt::InstallScreenDC();
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_GT(GetDeviceCaps(screen, LOGPIXELSX), 0);
    struct Found {
        std::vector<std::string> faces;
        std::vector<BYTE> charsets;
    } found;
    auto collect = [](const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD, LPARAM p) -> int {
        auto* f = reinterpret_cast<Found*>(p);
        f->faces.push_back(AnsiToUtf8(lf->lfFaceName));
        f->charsets.push_back(lf->lfCharSet);
        EXPECT_GT(tm->tmHeight, 0);
        return 1;
    };
    for (BYTE charset : {SHIFTJIS_CHARSET, ANSI_CHARSET}) {
        LOGFONTA query{};
        query.lfCharSet = charset;
        EnumFontFamiliesExA(screen, &query, collect, LPARAM(&found), 0);
    }
    ReleaseDC(nullptr, screen);
    auto has = [&](std::u16string_view face, BYTE charset) {
        for (size_t i = 0; i < found.faces.size(); ++i) {
            if (found.faces[i] == Utf16ToUtf8(face) && found.charsets[i] == charset)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(has(u"ＭＳ 明朝", SHIFTJIS_CHARSET));
    EXPECT_TRUE(has(u"@ＭＳ 明朝", SHIFTJIS_CHARSET));
    EXPECT_TRUE(has(u"@ＭＳ Ｐゴシック", SHIFTJIS_CHARSET));
    EXPECT_TRUE(has(u"Korvane Gaiji", SHIFTJIS_CHARSET));
    EXPECT_TRUE(has(u"@IPAMincho", SHIFTJIS_CHARSET));
    EXPECT_TRUE(has(u"Times New Roman", ANSI_CHARSET));
    EXPECT_TRUE(has(u"Arial", ANSI_CHARSET));
    EXPECT_TRUE(has(u"Liberation Serif", ANSI_CHARSET));
    EXPECT_FALSE(has(u"@Arial", ANSI_CHARSET));
}

// The faces listed with their metrics left for later give, once those are
// worked out, the very records and metrics a full enumeration gives; what
// the font-name lists show (name, character set, pitch and family, flags)
// is there before.
TEST_F(QPainterDC, FacesListedWithoutMetricsCompleteToTheFullEnumeration)
{
    vako::qt::InstallScreenDC();
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    for (BYTE charset : {SHIFTJIS_CHARSET, ANSI_CHARSET}) {
        std::vector<EnumeratedFont> full;
        std::vector<EnumeratedFont> names;
        screen->EnumFonts(charset, full);
        screen->EnumFontFaces(charset, names);
        ASSERT_EQ(names.size(), full.size());
        ASSERT_GT(full.size(), 3u);
        for (size_t i = 0; i < full.size(); ++i) {
            const LOGFONTA& expected = full[i].logFont.elfLogFont;
            EXPECT_EQ(full[i].pendingMetrics, nullptr);
            ASSERT_NE(names[i].pendingMetrics, nullptr) << expected.lfFaceName;
            const LOGFONTA& listed = names[i].logFont.elfLogFont;
            EXPECT_STREQ(listed.lfFaceName, expected.lfFaceName);
            EXPECT_EQ(listed.lfCharSet, expected.lfCharSet);
            EXPECT_EQ(listed.lfPitchAndFamily, expected.lfPitchAndFamily);
            EXPECT_EQ(names[i].metrics.ntmTm.ntmFlags, full[i].metrics.ntmTm.ntmFlags);

            names[i].pendingMetrics->CompleteMetrics(names[i]);
            EXPECT_EQ(names[i].pendingMetrics, nullptr);
            EXPECT_EQ(std::memcmp(&names[i].logFont, &full[i].logFont, sizeof full[i].logFont), 0)
                << expected.lfFaceName;
            EXPECT_EQ(std::memcmp(&names[i].metrics, &full[i].metrics, sizeof full[i].metrics), 0)
                << expected.lfFaceName;
            EXPECT_EQ(names[i].fontType, full[i].fontType);
        }
    }
    ReleaseDC(nullptr, screen);
}

// A face without a bold of its own (the Japanese faces) is drawn bold at
// every size: 10.5 pt at 1200 dpi, as a printer's page is recorded for the
// print preview, is 175 pixels high, where the toolkit stopped emboldening.
TEST_F(QPainterDC, BoldWithoutABoldFaceIsBoldAtEverySize)
{
    auto inkOf = [&](const LOGFONTA& lf) {
        image.fill(Qt::white);
        Draw(lf, 10, lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight, u"英語");
        double ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += 255 - qGray(image.pixel(x, y));
        return ink;
    };
    for (std::u16string_view face : {u"ＭＳ ゴシック", u"ＭＳ 明朝"}) {
        for (LONG height : {-20, -63, -64, -100, -175}) {
            LOGFONTA lf = Font(face, height);
            const double normal = inkOf(lf);
            lf.lfWeight = FW_BOLD;
            const double bold = inkOf(lf);
            EXPECT_GT(bold, normal * 1.25) << Utf16ToUtf8(face) << " at " << -height << " pixels";
        }
    }
}

// A printer whose printable area is inset (a driver's unprintable edges, or
// margins chosen in the print dialog): the device context's origin is still
// the paper's corner, so a mark stands on the paper where it was drawn; the
// printable area's offset is the printer's margins.
TEST_F(QPainterDC, PrinterOriginIsThePapersCornerWhateverItsMargins)
{
    constexpr int kDpi = 300;
    const std::string path = VAKO_TEST_OUTPUT_DIR "/margins.pdf";
    // Margins in points: none (the reference), a driver's 12 pt edges, and
    // uneven ones as a teacher might choose them.
    const QMarginsF margins[] = {{0, 0, 0, 0}, {12, 12, 12, 12}, {57, 14, 0, 28}};
    std::vector<PdfWord> reference;
    for (const QMarginsF& margin : margins) {
        SCOPED_TRACE(margin.left());
        QFile::remove(QString::fromStdString(path));
        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(QString::fromStdString(path));
        device.setResolution(kDpi);
        device.setPageSize(QPageSize(QPageSize::A4));
        device.setPageMargins(margin, QPageLayout::Point);
        {
            CDC printer(vako::qt::QPainterDCBackend::ForPrinter(&device), TRUE);
            EXPECT_NEAR(printer.GetDeviceCaps(PHYSICALOFFSETX), margin.left() * kDpi / 72, 1);
            EXPECT_NEAR(printer.GetDeviceCaps(PHYSICALOFFSETY), margin.top() * kDpi / 72, 1);
            EXPECT_NEAR(printer.GetDeviceCaps(PHYSICALWIDTH), 2480, 2);
            ASSERT_GT(printer.StartDoc("margins"), 0);
            LOGFONTA lf = Font(u"ＭＳ 明朝", -100);
            CFont font;
            font.CreateFontIndirect(&lf);
            printer.SelectObject(&font);
            // Two pages: the second starts where the first did.
            for (int page = 0; page < 2; ++page) {
                ASSERT_GT(printer.StartPage(), 0);
                printer.TextOutW(600, 900, u"Corner", 6);
                printer.TextOutW(2300, 3400, u"Far", 3);
                ASSERT_GT(printer.EndPage(), 0);
            }
            printer.SelectStockObject(SYSTEM_FONT);
            ASSERT_GT(printer.EndDoc(), 0);
        }
        const std::vector<PdfWord> words = PdfWords(path);
        ASSERT_EQ(words.size(), 4u);
        if (reference.empty()) {
            reference = words;
            // 600 pixels at 300 dpi are 144 points.
            EXPECT_NEAR(words[0].left, 144, 1.5);
            continue;
        }
        // Within 0.3 mm of where the printer without margins puts them.
        for (size_t i = 0; i < words.size(); ++i) {
            EXPECT_NEAR(words[i].left, reference[i].left, 0.85) << words[i].text << " on page " << words[i].page;
            EXPECT_NEAR(words[i].top, reference[i].top, 0.85) << words[i].text << " on page " << words[i].page;
        }
    }
}

TEST_F(QPainterDC, PdfPrinterWritesPages)
{
    const std::string path = VAKO_TEST_OUTPUT_DIR "/printed.pdf";
    QFile::remove(QString::fromStdString(path));
    {
        std::unique_ptr<CDC> printer = vako::qt::CreatePdfPrinterDC(path, 21000, 29700, 300);
        ASSERT_TRUE(printer);
        EXPECT_TRUE(printer->IsPrinting());
        EXPECT_EQ(printer->GetDeviceCaps(LOGPIXELSX), 300);
        EXPECT_NEAR(printer->GetDeviceCaps(HORZRES), 2480, 2);
        EXPECT_EQ(printer->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
        ASSERT_GT(printer->StartDoc("test"), 0);
        LOGFONTA lf = Font(u"ＭＳ 明朝", -100);
        CFont font;
        font.CreateFontIndirect(&lf);
        printer->SelectObject(&font);
        for (int page = 0; page < 2; ++page) {
            ASSERT_GT(printer->StartPage(), 0);
            printer->TextOutW(300, 300, u"印刷 Print", 8);
            printer->Rectangle(200, 200, 2000, 2000);
            ASSERT_GT(printer->EndPage(), 0);
        }
        printer->SelectStockObject(SYSTEM_FONT);
        ASSERT_GT(printer->EndDoc(), 0);
    }
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Count 2"));
}
