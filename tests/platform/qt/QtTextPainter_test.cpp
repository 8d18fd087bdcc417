#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/FontFaceMap.h"
#include "platform/VerticalGlyphForms.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtFontEngine.h"
#include "platform/qt/QtVerticalFormFonts.h"
#include "tests/support/ShellOutput.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainterPath>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace qt_text_painter_tests {

using vako::qt::QtFont;
using vako::qt::QtFontEngine;

namespace {

LOGFONTA Font(std::u16string_view face, LONG height, LONG escapement = 0, BYTE charset = SHIFTJIS_CHARSET)
{
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfEscapement = escapement;
    lf.lfOrientation = escapement;
    lf.lfCharSet = charset;
    lf.lfQuality = DRAFT_QUALITY;
    const std::string ansi = Utf16ToAnsi(face);
    std::strncpy(lf.lfFaceName, ansi.c_str(), LF_FACESIZE - 1);
    return lf;
}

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

int DifferingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The glyph of a character's vertical form ('vert'), as the font in which
// text drawing finds the character holds it; none when it has none.
std::optional<QGlyphRun> VerticalFormOf(const QFont& font, const QString& character)
{
    QTextLayout layout(character, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != 1)
        return std::nullopt;
    QGlyphRun run = runs.front();
    const QByteArray gsub = run.rawFont().fontTable("GSUB");
    const uint32_t form = VerticalGlyphForms(std::string_view(gsub.constData(), size_t(gsub.size())))
                              .FormOf(run.glyphIndexes().front());
    if (form == 0)
        return std::nullopt;
    run.setGlyphIndexes({form});
    run.setPositions({run.positions().front() - QPointF(line.x(), line.y() + line.ascent())});
    return run;
}

// The reference: text drawn as it was before glyph runs, every character
// shaped and drawn by QPainter::drawText on its own in a saved and restored
// painter state, upright glyphs of vertical faces each in a painter turned
// around the middle of its cell, which is a full cell down the line (the
// vertical advance of the Japanese faces' full-width glyphs, proportional
// or not), the glyph's own width across it; small punctuation mirrored
// through the cell's centre (the placement of square cells), vertical forms
// upright in the middle of their cells.
void DrawPerCharacter(QPainter& painter, QtFont& font, const DeviceDrawState& state, POINT origin,
                      std::u16string_view text)
{
    const std::u16string source(font.externalCharacters ? SubstituteExternalCharacters(text) : std::u16string(text));
    const QList<uint> points = QString::fromStdU16String(source).toUcs4();
    const QFontMetricsF fm(font.font);
    const TEXTMETRICA& tm = font.metrics;
    struct Cell {
        int width;    // the character's own advance
        int advance;  // along the line
        std::optional<QGlyphRun> verticalForm;
    };
    std::vector<Cell> cells;
    int total = 0;
    for (uint c : points) {
        const char32_t point = c;
        const QString glyph = QString::fromUcs4(&point, 1);
        Cell cell{int(std::lround(fm.horizontalAdvance(glyph))), 0, std::nullopt};
        // The vertical forms of the proportional faces advance as far as
        // the characters are wide.
        if (font.vertical && TakesVerticalForm(point) && cell.width + 1 >= font.em && !font.font.underline())
            cell.verticalForm = VerticalFormOf(font.font, glyph);
        const bool upright = font.vertical && ClassifyVerticalGlyph(point) != VerticalGlyph::Turned;
        cell.advance = upright ? std::max(cell.width, font.em) : cell.width;
        total += cell.advance;
        cells.push_back(std::move(cell));
    }
    double x = 0;
    if ((state.textAlign & TA_CENTER) == TA_RIGHT)
        x = -total;
    else if ((state.textAlign & TA_CENTER) == TA_CENTER)
        x = -total / 2.0;
    double baseline = 0;
    if ((state.textAlign & TA_BASELINE) == TA_BOTTOM)
        baseline = -tm.tmDescent;
    else if ((state.textAlign & TA_BASELINE) == TA_TOP)
        baseline = tm.tmAscent;

    painter.save();
    painter.translate(origin.x, origin.y);
    if (state.font.lfEscapement != 0)
        painter.rotate(-state.font.lfEscapement / 10.0);
    if (state.bkMode == OPAQUE)
        painter.fillRect(QRectF(x, baseline - tm.tmAscent, total, tm.tmHeight), ToQColor(state.bkColor));
    painter.setFont(font.font);
    painter.setPen(ToQColor(state.textColor));
    for (size_t i = 0; i < size_t(points.size()); ++i) {
        const char32_t c = points[qsizetype(i)];
        const QString glyph = QString::fromUcs4(&c, 1);
        const Cell& cell = cells[i];
        const VerticalGlyph form = font.vertical ? ClassifyVerticalGlyph(c) : VerticalGlyph::Turned;
        if (cell.verticalForm) {
            const double formWidth =
                cell.verticalForm->rawFont().advancesForGlyphIndexes(cell.verticalForm->glyphIndexes()).front().x();
            painter.save();
            painter.translate(x + cell.advance / 2.0, baseline + (tm.tmDescent - tm.tmAscent) / 2.0);
            painter.rotate(-90);
            painter.drawGlyphRun(QPointF(-std::lround(formWidth) / 2.0, (tm.tmAscent - tm.tmDescent) / 2.0),
                                 *cell.verticalForm);
            painter.restore();
        } else if (form == VerticalGlyph::Turned) {
            painter.drawText(QPointF(x, baseline), glyph);
        } else {
            QPointF drawAt(-cell.width / 2.0, (tm.tmAscent - tm.tmDescent) / 2.0);
            if (form == VerticalGlyph::UprightShifted)
                drawAt -= 2 * fm.tightBoundingRect(glyph).translated(drawAt).center();
            painter.save();
            painter.translate(x + cell.advance / 2.0, baseline + (tm.tmDescent - tm.tmAscent) / 2.0);
            painter.rotate(-90);
            painter.drawText(drawAt, glyph);
            painter.restore();
        }
        x += cell.advance;
    }
    painter.restore();
}

struct DrawCase {
    const char* name;
    std::u16string_view face;
    LONG height;
    LONG escapement;
    BYTE charset;
    UINT align;
    int bkMode;
    COLORREF color;
    POINT origin;
    std::u16string_view text;
    bool underlined = false;
    bool plain = false;  // no antialiasing (font and painter)
    LONG weight = FW_NORMAL;
    LONG width = 0;      // average character width asked for
    bool italic = false;
};

QImage Blank()
{
    QImage image(640, 420, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void BeginLikeTheBackEnd(QPainter& painter, QImage& image, bool textAntialiasing)
{
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, textAntialiasing);
}

} // namespace

class QtTextPainterTest : public ::testing::Test {
protected:
    void SetUp() override { vako::qt::EnsureGuiApplication(); }
};

TEST_F(QtTextPainterTest, GlyphRunsDrawWhatPerCharacterDrawingDrew)
{
    // Square-celled vertical faces only where small punctuation is drawn:
    // the reference mirrors it through the cell's centre.
    const DrawCase cases[] = {
        {"mincho", u"ＭＳ 明朝", -40, 0, SHIFTJIS_CHARSET, TA_BASELINE | TA_LEFT, TRANSPARENT, RGB(0, 0, 0), {20, 80},
         u"日本語の文 English, ｶﾀｶﾅ！"},
        {"proportional gothic, centred, opaque", u"ＭＳ Ｐゴシック", -27, 0, SHIFTJIS_CHARSET, TA_TOP | TA_CENTER, OPAQUE,
         RGB(0, 0, 200), {320, 150}, u"次の英文を読んで、答えなさい。(1) ア"},
        {"times, right, bottom", u"Times New Roman", -33, 0, ANSI_CHARSET, TA_BOTTOM | TA_RIGHT, TRANSPARENT,
         RGB(200, 0, 0), {620, 300}, u"The office fluff, \u201Cfi\u201D and AV."},
        {"vertical mincho", u"@ＭＳ 明朝", -30, 2700, SHIFTJIS_CHARSET, TA_BASELINE | TA_LEFT, TRANSPARENT,
         RGB(0, 0, 0), {400, 10}, u"日本語のEng、「括弧」ー。ぁっゃ（Ａ１）"},
        {"vertical proportional gothic", u"@ＭＳ Ｐゴシック", -30, 2700, SHIFTJIS_CHARSET, TA_TOP | TA_CENTER, OPAQUE,
         RGB(0, 100, 0), {200, 210}, u"縦書きとLatin（括弧）ー長音"},
        {"slanted line", u"ＭＳ ゴシック", -30, 450, SHIFTJIS_CHARSET, TA_BASELINE | TA_LEFT, TRANSPARENT, RGB(0, 0, 0),
         {40, 380}, u"斜めの行 slanted"},
        {"turned up, centred", u"Arial", -24, 900, ANSI_CHARSET, TA_BASELINE | TA_CENTER, TRANSPARENT, RGB(0, 0, 0),
         {560, 210}, u"Upward line"},
        {"underlined and struck out", u"ＭＳ 明朝", -30, 0, SHIFTJIS_CHARSET, TA_BASELINE | TA_LEFT, TRANSPARENT,
         RGB(0, 0, 0), {20, 200}, u"下線 underline", true},
        {"vertical underlined", u"@ＭＳ 明朝", -30, 2700, SHIFTJIS_CHARSET, TA_BASELINE | TA_LEFT, TRANSPARENT,
         RGB(0, 0, 0), {300, 10}, u"縦の下線、ok", true},
        {"no antialiasing", u"Arial", -20, 0, ANSI_CHARSET, TA_BASELINE | TA_LEFT, TRANSPARENT, RGB(0, 0, 0),
         {20, 60}, u"Plain bitmap text 123", false, true},
        {"emboldened, narrowed", u"ＭＳ 明朝", -30, 0, SHIFTJIS_CHARSET, TA_BASELINE | TA_LEFT, TRANSPARENT,
         RGB(0, 0, 0), {20, 150}, u"太字の幅 Bold", false, false, FW_BOLD, 10},
        {"italic, widened", u"Times New Roman", -30, 0, ANSI_CHARSET, TA_BASELINE | TA_LEFT, TRANSPARENT,
         RGB(0, 0, 0), {20, 250}, u"Wide italic text", false, false, FW_NORMAL, 25, true},
        {"external characters", u"Korvane Gaiji", -30, 0, SHIFTJIS_CHARSET, TA_BASELINE | TA_LEFT, TRANSPARENT,
         RGB(0, 0, 0), {50, 100}, u"\xFF66\xFF66"},
        {"outside the face, surrogates, controls", u"ＭＳ 明朝", -30, 0, SHIFTJIS_CHARSET, TA_BASELINE | TA_LEFT,
         TRANSPARENT, RGB(0, 0, 0), {20, 100}, u"\U00020BB7野家 \U0001F600 \u05D0\u0628 a\tb\u0301c"},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        LOGFONTA lf = Font(c.face, c.height, c.escapement, c.charset);
        lf.lfUnderline = lf.lfStrikeOut = c.underlined;
        if (c.plain)
            lf.lfQuality = NONANTIALIASED_QUALITY;
        lf.lfWeight = c.weight;
        lf.lfWidth = c.width;
        lf.lfItalic = c.italic;
        DeviceDrawState state;
        state.font = lf;
        state.textAlign = c.align;
        state.bkMode = c.bkMode;
        state.bkColor = RGB(255, 255, 0);
        state.textColor = c.color;

        QImage reference = Blank();
        QPainter painter;
        BeginLikeTheBackEnd(painter, reference, !c.plain);
        DrawPerCharacter(painter, QtFontEngine::Instance().Resolve(lf, 96), state, c.origin, c.text);
        painter.end();

        QImage drawn = Blank();
        BeginLikeTheBackEnd(painter, drawn, !c.plain);
        QtFontEngine::Instance().DrawText(painter, state, 96, c.origin, c.text, false);
        painter.end();

        const QRect ink = InkBox(reference);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_EQ(InkBox(drawn), ink);
        const int differing = DifferingPixels(drawn, reference);
        EXPECT_EQ(differing, 0);
        if (differing != 0) {
            reference.save(QString(VAKO_TEST_OUTPUT_DIR "/glyph_runs_reference.png"));
            drawn.save(QString(VAKO_TEST_OUTPUT_DIR "/glyph_runs_drawn.png"));
        }
    }
}

TEST_F(QtTextPainterTest, JapaneseFacesHaveVerticalFormsOfPunctuationBracketsAndSmallKana)
{
    for (std::u16string_view face : {u"@ＭＳ 明朝", u"@ＭＳ ゴシック"}) {
        SCOPED_TRACE(Utf16ToUtf8(face));
        QtFont& font = QtFontEngine::Instance().Resolve(Font(face, -40, 2700), 96);
        for (char32_t c : {U'、', U'。', U'「', U'」', U'ー', U'（', U'ぁ', U'ッ'})
            EXPECT_NE(font.glyphs.WithVerticalForm(c).verticalIndex, 0u) << std::hex << unsigned(c);
        for (char32_t c : {U'あ', U'漢', U'A'})
            EXPECT_EQ(font.glyphs.WithVerticalForm(c).verticalIndex, 0u) << std::hex << unsigned(c);
    }
}

TEST_F(QtTextPainterTest, SmallPunctuationAndKanaStayInTheUpperRightOfTheirCells)
{
    // Proportional faces give 、 and 。 half a cell along the line and small
    // kana less than a cell; the ink must still land in it, in the upper
    // right for the punctuation. (The small kana of proportional faces
    // nearly fill their cells along the line.)
    const std::u16string_view faces[] = {u"@ＭＳ 明朝", u"@ＭＳ Ｐ明朝", u"@ＭＳ ゴシック", u"@ＭＳ Ｐゴシック"};
    const struct {
        std::u16string_view text;
        bool punctuation;
    } characters[] = {{u"、", true}, {u"。", true}, {u"っ", false}, {u"ャ", false}};
    QImage image(200, 200, QImage::Format_RGB32);
    std::unique_ptr<CDC> dc = vako::qt::CreateImageDC(&image);
    ASSERT_TRUE(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextAlign(TA_BASELINE | TA_LEFT);
    const POINT origin{100, 20};
    for (std::u16string_view face : faces) {
        const LOGFONTA lf = Font(face, -40, 2700);
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* previous = dc->SelectObject(&font);
        TEXTMETRICA tm{};
        dc->GetTextMetrics(&tm);
        for (const auto& character : characters) {
            const std::u16string_view c = character.text;
            SCOPED_TRACE(Utf16ToUtf8(face) + " " + Utf16ToUtf8(c));
            image.fill(Qt::white);
            dc->TextOutW(origin.x, origin.y, c.data(), int(c.size()));
            SIZE extent{};
            dc->GetTextExtentPoint32W(c.data(), int(c.size()), &extent);
            dc->Flush();
            const QRect ink = InkBox(image);
            ASSERT_FALSE(ink.isEmpty());
            // The line runs down from the origin, the ascent to the right.
            const QRect cell(origin.x - tm.tmDescent, origin.y, tm.tmHeight, extent.cx);
            EXPECT_TRUE(cell.contains(ink)) << "cell " << cell.x() << "," << cell.y() << " " << cell.width() << "x"
                                            << cell.height() << " ink " << ink.x() << "," << ink.y() << " "
                                            << ink.width() << "x" << ink.height();
            EXPECT_GT(ink.center().x(), cell.center().x());
            if (character.punctuation) {
                EXPECT_LT(ink.center().y(), cell.center().y());
            }
        }
        dc->SelectObject(previous);
    }
}

TEST_F(QtTextPainterTest, TextLeavesNoPainterStateBehind)
{
    // A caller's painter keeps its transformation, pen and font.
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(10, 20);
    painter.scale(2, 2);
    const QPen pen(Qt::green, 3);
    painter.setPen(pen);
    QFont callerFont("Liberation Sans");
    callerFont.setPixelSize(11);
    painter.setFont(callerFont);
    const QTransform transform = painter.worldTransform();
    const QFont font = painter.font();
    {
        std::unique_ptr<CDC> dc = vako::qt::CreatePainterDC(&painter);
        ASSERT_TRUE(dc);
        const LOGFONTA vertical = Font(u"@ＭＳ 明朝", -20, 2700);
        LOGFONTA underlined = Font(u"ＭＳ 明朝", -20);
        underlined.lfUnderline = TRUE;
        for (const LOGFONTA& lf : {vertical, underlined}) {
            CFont cfont;
            cfont.CreateFontIndirect(&lf);
            CFont* previous = dc->SelectObject(&cfont);
            dc->SetTextColor(RGB(255, 0, 0));
            dc->TextOutW(50, 10, u"縦、Ab", 4);
            dc->SelectObject(previous);
        }
    }
    EXPECT_EQ(painter.worldTransform(), transform);
    EXPECT_EQ(painter.pen(), pen);
    EXPECT_EQ(painter.font(), font);
    painter.end();

    // The back end's own painter: shapes after text are drawn where and
    // how they ask, not with the text's transformation or colour.
    image.fill(Qt::white);
    std::unique_ptr<CDC> dc = vako::qt::CreateImageDC(&image);
    const LOGFONTA lf = Font(u"@ＭＳ 明朝", -20, 2700);
    CFont cfont;
    cfont.CreateFontIndirect(&lf);
    CFont* previous = dc->SelectObject(&cfont);
    dc->SetTextColor(RGB(255, 0, 0));
    dc->TextOutW(250, 10, u"縦書き、", 4);
    dc->SelectObject(previous);
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    dc->SelectObject(&blue);
    dc->MoveTo(10, 150);
    dc->LineTo(100, 150);
    dc->SelectStockObject(BLACK_PEN);
    dc->Flush();
    EXPECT_EQ(image.pixel(50, 150), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(50, 149), qRgb(255, 255, 255));
}

namespace {

struct TextStep {
    int font;  // index into the scene's fonts
    COLORREF color;
    int bkMode;
    POINT at;
    std::u16string_view text;
};

// What a page's drawing does: text a character at a time in several
// fonts and colours, characters no face has, an opaque run, a selection
// filled and inverted over drawn text, a clip set and dropped, a memory
// bitmap drawn into and copied across, and fonts enough to fill the font
// cache in the middle of a line.
void DrawScene(CDC& dc)
{
    LOGFONTA italic = Font(u"Times New Roman", -28, 0, ANSI_CHARSET);
    italic.lfItalic = TRUE;
    LOGFONTA underlined = Font(u"ＭＳ 明朝", -26);
    underlined.lfUnderline = TRUE;
    const LOGFONTA fonts[] = {Font(u"ＭＳ 明朝", -30), italic, Font(u"@ＭＳ 明朝", -30, 2700), underlined,
                              Font(u"Arial", -22, 450, ANSI_CHARSET)};
    CFont cfonts[std::size(fonts)];
    for (size_t i = 0; i < std::size(fonts); ++i)
        cfonts[i].CreateFontIndirect(&fonts[i]);
    CFont* previous = dc.SelectObject(&cfonts[0]);
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    dc.SetBkColor(RGB(255, 255, 0));

    auto drawPerCharacter = [&](const TextStep& step) {
        dc.SelectObject(&cfonts[step.font]);
        dc.SetTextColor(step.color);
        dc.SetBkMode(step.bkMode);
        int x = step.at.x;
        for (char16_t c : step.text) {
            dc.TextOutW(x, step.at.y, &c, 1);
            SIZE extent{};
            dc.GetTextExtentPoint32W(&c, 1, &extent);
            x += extent.cx - 1;  // overlapping cells: italic overhangs meet
        }
    };
    const TextStep before[] = {
        {0, RGB(0, 0, 0), TRANSPARENT, {10, 40}, u"日本語の文と English が混ざる。"},
        {1, RGB(0, 0, 160), TRANSPARENT, {10, 80}, u"Italic fluff overhangs"},
        {0, RGB(200, 0, 0), TRANSPARENT, {10, 120}, u"外字\U00020BB7と\u0301結合 \U0001F600 ok"},
        {2, RGB(0, 0, 0), TRANSPARENT, {600, 10}, u"縦書き、「括弧」ーっ"},
        {3, RGB(0, 100, 0), TRANSPARENT, {10, 160}, u"下線のある文字"},
        {0, RGB(0, 0, 0), OPAQUE, {10, 200}, u"背景のある文字 opaque"},
        {4, RGB(0, 0, 0), TRANSPARENT, {300, 300}, u"slanted"},
    };
    for (const TextStep& step : before)
        drawPerCharacter(step);
    // A selection: highlighted and inverted over the text drawn.
    const RECT selection{40, 20, 240, 90};
    dc.FillSolidRect(&selection, RGB(180, 200, 255));
    drawPerCharacter({0, RGB(0, 0, 0), TRANSPARENT, {40, 60}, u"選択の上"});
    dc.PatBlt(100, 100, 150, 40, DSTINVERT);
    drawPerCharacter({1, RGB(90, 0, 90), TRANSPARENT, {10, 240}, u"Clipped half"});
    dc.IntersectClipRect(0, 220, 80, 260);
    drawPerCharacter({1, RGB(90, 0, 90), TRANSPARENT, {10, 250}, u"Clipped half"});
    dc.SelectClipRgn(nullptr);
    drawPerCharacter({0, RGB(0, 0, 0), TRANSPARENT, {10, 280}, u"続きの行、"});
    // The font cache fills and starts again between two characters.
    for (LONG height = -10; height > -10 - 600; --height) {
        LOGFONTA probe = Font(u"Arial", height, 0, ANSI_CHARSET);
        QtFontEngine::Instance().Resolve(probe, 96);
    }
    drawPerCharacter({0, RGB(0, 0, 0), TRANSPARENT, {110, 280}, u"その後"});
    // A memory bitmap with text, copied across without a flush.
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&dc));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 200, 60));
    CBitmap* previousBitmap = memory.SelectObject(&bitmap);
    const RECT all{0, 0, 200, 60};
    memory.FillSolidRect(&all, RGB(240, 240, 240));
    CFont* memoryFont = memory.SelectObject(&cfonts[0]);
    memory.SetBkMode(TRANSPARENT);
    memory.SetTextAlign(TA_BASELINE | TA_LEFT);
    const std::u16string_view copied = u"写す文字";
    for (size_t i = 0; i < copied.size(); ++i)
        memory.TextOutW(10 + int(i) * 30, 40, &copied[i], 1);
    dc.BitBlt(300, 340, 200, 60, &memory, 0, 0, SRCCOPY);
    drawPerCharacter({0, RGB(0, 0, 200), TRANSPARENT, {320, 380}, u"上書き"});
    memory.SelectObject(memoryFont);
    memory.SelectObject(previousBitmap);
    dc.SelectObject(previous);
}

} // namespace

TEST_F(QtTextPainterTest, TextWaitingForTheNextCharacterDrawsWhatEachCallDrewAtOnce)
{
    // The reference: a caller's painter, which gets every call's text at
    // once. The device context's own painter lets a line's glyphs wait to
    // go out as one run.
    QImage reference = Blank();
    {
        QPainter painter;
        BeginLikeTheBackEnd(painter, reference, true);
        std::unique_ptr<CDC> dc = vako::qt::CreatePainterDC(&painter);
        ASSERT_TRUE(dc);
        DrawScene(*dc);
        dc.reset();
        painter.end();
    }
    QImage drawn = Blank();
    {
        std::unique_ptr<CDC> dc = vako::qt::CreateImageDC(&drawn);
        ASSERT_TRUE(dc);
        DrawScene(*dc);
    }
    ASSERT_FALSE(InkBox(reference).isEmpty());
    const int differing = DifferingPixels(drawn, reference);
    EXPECT_EQ(differing, 0);
    if (differing != 0) {
        reference.save(QString(VAKO_TEST_OUTPUT_DIR "/waiting_text_reference.png"));
        drawn.save(QString(VAKO_TEST_OUTPUT_DIR "/waiting_text_drawn.png"));
    }
}

namespace {

// A PDF file's text, without white space.
std::string PdfText(const std::string& path)
{
    std::string text;
    for (char c : ShellOutput("pdftotext '" + path + "' - 2>/dev/null")) {
        if (!std::isspace(static_cast<unsigned char>(c)))
            text += c;
    }
    return text;
}

// How often a character stands in UTF-8 text.
size_t CountOf(const std::string& text, const std::string& character)
{
    size_t count = 0;
    for (size_t at = text.find(character); at != std::string::npos; at = text.find(character, at + 1))
        ++count;
    return count;
}

} // namespace

// Punctuation, brackets, the long vowel mark and small kana drawn in their
// vertical forms into a PDF keep their characters in the PDF's text, in
// every Japanese face, plain, bold (made bold by the toolkit), slanted and
// at another size.
TEST_F(QtTextPainterTest, VerticalFormsKeepTheirCharactersInThePdfsText)
{
    if (ShellOutput("command -v pdftotext").empty())
        GTEST_SKIP() << "pdftotext is not installed";
    const std::u16string_view line = u"だった。（一）「毎朝」の読みを、ひらがなで書きなさい。ー〜ぁッ【二】";
    const struct {
        std::u16string_view face;
        LONG height;
        LONG weight;
        bool italic;
    } fonts[] = {
        {u"@ＭＳ 明朝", -100, FW_NORMAL, false},     {u"@ＭＳ 明朝", -100, FW_BOLD, false},
        {u"@ＭＳ ゴシック", -60, FW_NORMAL, false},  {u"@ＭＳ Ｐ明朝", -100, FW_NORMAL, false},
        {u"@ＭＳ Ｐゴシック", -100, FW_BOLD, true},
    };
    const std::string path = VAKO_TEST_OUTPUT_DIR "/vertical_forms_text.pdf";
    for (const auto& f : fonts) {
        SCOPED_TRACE(Utf16ToUtf8(f.face) + " " + std::to_string(f.height) + " " + std::to_string(f.weight) +
                     (f.italic ? " italic" : ""));
        QFile::remove(QString::fromStdString(path));
        {
            std::unique_ptr<CDC> printer = vako::qt::CreatePdfPrinterDC(path, 21000, 29700, 300);
            ASSERT_TRUE(printer);
            ASSERT_GT(printer->StartDoc("vertical"), 0);
            ASSERT_GT(printer->StartPage(), 0);
            LOGFONTA lf = Font(f.face, f.height, 2700);
            lf.lfWeight = f.weight;
            lf.lfItalic = f.italic;
            CFont font;
            font.CreateFontIndirect(&lf);
            CFont* previous = printer->SelectObject(&font);
            printer->SetBkMode(TRANSPARENT);
            // A character a call, as documents draw, and the line in one.
            int y = 100;
            for (char16_t c : line) {
                printer->TextOutW(2000, y, &c, 1);
                y += 100;
            }
            printer->TextOutW(1500, 100, line.data(), int(line.size()));
            printer->SelectObject(previous);
            ASSERT_GT(printer->EndPage(), 0);
            ASSERT_GT(printer->EndDoc(), 0);
        }
        const std::string text = PdfText(path);
        const QString characters = QString::fromStdU16String(std::u16string(line));
        for (QChar c : characters) {
            const std::string character = QString(c).toStdString();
            EXPECT_EQ(CountOf(text, character), 2 * size_t(characters.count(c))) << character << " in " << text;
        }
    }
}

// The fonts that keep the forms' characters draw the face's own glyphs at
// its size, bold or slanted where it is, and are no face of any list, nor taken for
// the characters another face lacks.
TEST_F(QtTextPainterTest, TheFontsKeepingTheFormsCharactersDrawTheFacesGlyphsUnseenElsewhere)
{
    for (const auto& [weight, italic] : {std::pair{FW_NORMAL, false}, {FW_BOLD, false}, {FW_NORMAL, true}}) {
        LOGFONTA lf = Font(u"@ＭＳ Ｐ明朝", -77, 2700);
        lf.lfWeight = weight;
        lf.lfItalic = italic;
        QtFont& font = QtFontEngine::Instance().Resolve(lf, 96);
        const vako::qt::QtGlyph& glyph = font.glyphs.WithVerticalForm(U'「');
        ASSERT_NE(glyph.verticalIndex, 0u);
        const int forms = font.glyphs.VerticalFormsWithText(glyph.rawFont);
        ASSERT_NE(forms, glyph.rawFont);
        const QRawFont& face = font.glyphs.RunOf(glyph.rawFont).rawFont();
        const QRawFont& mapped = font.glyphs.RunOf(forms).rawFont();
        EXPECT_EQ(mapped.pixelSize(), face.pixelSize());
        EXPECT_EQ(mapped.weight(), face.weight());
        EXPECT_EQ(mapped.style(), face.style());
        for (char16_t c : std::u16string_view(u"、。「」（）ーぁッ〜")) {
            const vako::qt::QtGlyph& g = font.glyphs.WithVerticalForm(c);
            ASSERT_NE(g.verticalIndex, 0u) << std::hex << unsigned(c);
            const QChar character(c);
            quint32 index = 0;
            int count = 1;
            ASSERT_TRUE(mapped.glyphIndexesForChars(&character, 1, &index, &count));
            EXPECT_EQ(index, g.verticalIndex) << std::hex << unsigned(c);
            EXPECT_EQ(mapped.pathForGlyph(g.verticalIndex), face.pathForGlyph(g.verticalIndex))
                << std::hex << unsigned(c);
            EXPECT_EQ(mapped.advancesForGlyphIndexes(QList<quint32>{g.verticalIndex}),
                      face.advancesForGlyphIndexes(QList<quint32>{g.verticalIndex}));
        }
    }
    for (BYTE charset : {BYTE(SHIFTJIS_CHARSET), BYTE(ANSI_CHARSET)}) {
        std::vector<EnumeratedFont> faces;
        QtFontEngine::Instance().Enumerate(charset, faces);
        for (const EnumeratedFont& face : faces)
            EXPECT_EQ(std::string(face.logFont.elfLogFont.lfFaceName).find("vako"), std::string::npos)
                << face.logFont.elfLogFont.lfFaceName;
    }
    // A Latin face lacks the full stop: it is drawn from a Japanese face.
    QtFont& latin = QtFontEngine::Instance().Resolve(Font(u"Times New Roman", -77, 0, ANSI_CHARSET), 96);
    const vako::qt::QtGlyph& stop = latin.glyphs.Shaped(U'。');
    ASSERT_NE(stop.rawFont, vako::qt::QtGlyph::kDrawnAsText);
    EXPECT_FALSE(vako::qt::QtVerticalFormFonts::IsOwnFamily(latin.glyphs.RunOf(stop.rawFont).rawFont().familyName()));
}

} // namespace qt_text_painter_tests

namespace qt_text_painter_tests {

// Upright characters of a vertical line advance by their vertical advances,
// a full cell for full-width ones, in proportional faces as in the others:
// as measured (what the layout and the caret go by) and as printed, each
// in a cell of its own.
TEST_F(QtTextPainterTest, UprightCharactersAdvanceAFullCellInProportionalFacesToo)
{
    const std::u16string_view line = u"ＡＢＣ１２３！？かな漢";
    constexpr LONG kEm = 100;
    const std::string path = VAKO_TEST_OUTPUT_DIR "/upright_cells.pdf";
    for (std::u16string_view face : {u"@ＭＳ Ｐ明朝", u"@ＭＳ Ｐゴシック", u"@ＭＳ 明朝"}) {
        SCOPED_TRACE(Utf16ToUtf8(face));
        QFile::remove(QString::fromStdString(path));
        {
            std::unique_ptr<CDC> printer = vako::qt::CreatePdfPrinterDC(path, 21000, 29700, 300);
            ASSERT_TRUE(printer);
            ASSERT_GT(printer->StartDoc("upright"), 0);
            ASSERT_GT(printer->StartPage(), 0);
            LOGFONTA lf = Font(face, -kEm, 2700);
            CFont font;
            font.CreateFontIndirect(&lf);
            CFont* previous = printer->SelectObject(&font);
            for (char16_t c : line) {
                SIZE extent{};
                printer->GetTextExtentPoint32W(&c, 1, &extent);
                EXPECT_EQ(extent.cx, kEm) << Utf16ToUtf8(std::u16string(1, c));
                ABC abc{};
                printer->GetCharABCWidthsW(c, c, &abc);
                EXPECT_EQ(abc.abcA + LONG(abc.abcB) + abc.abcC, kEm) << Utf16ToUtf8(std::u16string(1, c));
            }
            printer->SetBkMode(TRANSPARENT);
            printer->TextOutW(1200, 300, line.data(), int(line.size()));
            printer->SelectObject(previous);
            ASSERT_GT(printer->EndPage(), 0);
            ASSERT_GT(printer->EndDoc(), 0);
        }
        // Down the line: each character's box starts where the one before
        // ends, a cell (100 pixels at 300 dpi: 24 points) further.
        const std::string boxes = ShellOutput("pdftotext -bbox '" + path + "' - 2>/dev/null");
        std::vector<std::pair<double, double>> cells;  // top, bottom
        for (size_t at = boxes.find("<word "); at != std::string::npos; at = boxes.find("<word ", at + 1)) {
            double left = 0, top = 0, right = 0, bottom = 0;
            if (std::sscanf(boxes.c_str() + at, "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &left, &top,
                            &right, &bottom) == 4)
                cells.emplace_back(top, bottom);
        }
        std::sort(cells.begin(), cells.end());
        ASSERT_EQ(cells.size(), QString::fromStdU16String(std::u16string(line)).size()) << boxes;
        for (size_t i = 1; i < cells.size(); ++i) {
            EXPECT_GE(cells[i].first, cells[i - 1].second - 0.3) << "character " << i << " overlaps the one before";
            EXPECT_NEAR(cells[i].first - cells[i - 1].first, 24.0, 0.3) << "character " << i;
        }
    }
}

} // namespace qt_text_painter_tests
