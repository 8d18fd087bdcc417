#include "platform/qt/QtGlyphCache.h"

#include "platform/FontFaceMap.h"
#include "platform/VerticalOrientation.h"
#include "platform/qt/QtVerticalFormFonts.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vako::qt {

namespace {

int QtGlyphCacheRound(double v)
{
    return int(std::lround(v));
}

QString TextOf(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

} // namespace

void QtGlyphCache::Bind(const QFont& font, bool vertical, int uprightCell)
{
    m_font = font;
    m_vertical = vertical;
    m_uprightCell = uprightCell;
    m_firstFamily = kNotMadeYet;
    m_metrics.emplace(font);
    m_glyphs.clear();
    m_rawFonts.clear();
    m_runs.clear();
    m_verticalForms.clear();
    m_verticalAdvances.clear();
    m_formsWithText.clear();
}

QtGlyph& QtGlyphCache::Get(char32_t c)
{
    auto [it, added] = m_glyphs.try_emplace(c);
    if (added) {
        QtGlyph& glyph = it->second;
        glyph.advance = glyph.width = QtGlyphCacheRound(m_metrics->horizontalAdvance(TextOf(c)));
        if (m_vertical) {
            if (const int along = UprightAdvance(c, glyph))
                glyph.advance = along;
        }
        if (m_uprightCell > 0 && StandsUprightInVerticalLine(c))
            glyph.advance = std::max(glyph.advance, m_uprightCell);
    }
    return it->second;
}

const QtGlyph& QtGlyphCache::Shaped(char32_t c)
{
    QtGlyph& glyph = Get(c);
    if (!glyph.shaped)
        Shape(c, glyph);
    return glyph;
}

const QtGlyph& QtGlyphCache::WithVerticalForm(char32_t c)
{
    QtGlyph& glyph = Get(c);
    if (!glyph.shaped)
        Shape(c, glyph);
    if (glyph.verticalFormKnown)
        return glyph;
    glyph.verticalFormKnown = true;
    if (glyph.rawFont == QtGlyph::kDrawnAsText)
        return glyph;
    glyph.verticalIndex = FormsOf(glyph.rawFont).FormOf(glyph.index);
    if (glyph.verticalIndex != 0) {
        const QList<QPointF> advances =
            m_rawFonts[size_t(glyph.rawFont)].advancesForGlyphIndexes(QList<quint32>{glyph.verticalIndex});
        glyph.verticalWidth = advances.isEmpty() ? glyph.width : QtGlyphCacheRound(advances.front().x());
    }
    return glyph;
}

int QtGlyphCache::UprightAdvance(char32_t c, QtGlyph& glyph)
{
    const bool upright = StandsUprightInVerticalLine(c);
    const bool takesForm = TakesVerticalForm(c);
    if (!upright && !takesForm)
        return 0;
    // The glyph drawn: the first family's where it has one (asked without
    // laying the character out), else the one text drawing finds.
    if (m_firstFamily == kNotMadeYet)
        m_firstFamily = RawFontIndex(QRawFont::fromFont(m_font));
    int rawFont = m_firstFamily;
    quint32 index = 0;
    const QString text = TextOf(c);
    int count = 1;
    if (!m_rawFonts[size_t(rawFont)].glyphIndexesForChars(text.constData(), int(text.size()), &index, &count) ||
        count != 1 || index == 0) {
        if (!glyph.shaped)
            Shape(c, glyph);
        rawFont = glyph.rawFont;
        index = glyph.index;
    }
    if (rawFont == QtGlyph::kDrawnAsText)
        return upright ? m_font.pixelSize() : 0;
    const QRawFont& font = m_rawFonts[size_t(rawFont)];
    const VerticalGlyphAdvances& advances = AdvancesOf(rawFont);
    // A font without vertical metrics: a cell as long as the font is high.
    if (!advances.Known() || font.unitsPerEm() <= 0)
        return upright ? m_font.pixelSize() : 0;
    const auto along = [&](quint32 g) {
        return QtGlyphCacheRound(advances.AdvanceOf(g) * font.pixelSize() / font.unitsPerEm());
    };
    // The vertical form's own advance where the face gives it a full cell
    // (the text painter draws forms only in full cells); else the
    // character's: its vertical advance upright, its width turned.
    if (const quint32 form = takesForm ? FormsOf(rawFont).FormOf(index) : 0) {
        if (along(form) + 1 >= m_font.pixelSize())
            return along(form);
    }
    return upright ? along(index) : 0;
}

int QtGlyphCache::VerticalFormsWithText(int rawFont)
{
    if (m_formsWithText[size_t(rawFont)] == kNotMadeYet) {
        m_formsWithText[size_t(rawFont)] = rawFont;
        const QRawFont font = QtVerticalFormFonts::Of(m_rawFonts[size_t(rawFont)], FormsOf(rawFont));
        if (font.isValid()) {
            const int index = RawFontIndex(font);
            m_formsWithText[size_t(rawFont)] = index;
        }
    }
    return m_formsWithText[size_t(rawFont)];
}

const VerticalGlyphAdvances& QtGlyphCache::AdvancesOf(int rawFont)
{
    std::unique_ptr<VerticalGlyphAdvances>& advances = m_verticalAdvances[size_t(rawFont)];
    if (!advances) {
        const QRawFont& font = m_rawFonts[size_t(rawFont)];
        const QByteArray vhea = font.fontTable("vhea");
        const QByteArray vmtx = font.fontTable("vmtx");
        advances = std::make_unique<VerticalGlyphAdvances>(std::string_view(vhea.constData(), size_t(vhea.size())),
                                                           std::string_view(vmtx.constData(), size_t(vmtx.size())));
    }
    return *advances;
}

const VerticalGlyphForms& QtGlyphCache::FormsOf(int rawFont)
{
    std::unique_ptr<VerticalGlyphForms>& forms = m_verticalForms[size_t(rawFont)];
    if (!forms) {
        const QByteArray gsub = m_rawFonts[size_t(rawFont)].fontTable("GSUB");
        forms = std::make_unique<VerticalGlyphForms>(std::string_view(gsub.constData(), size_t(gsub.size())));
    }
    return *forms;
}

const QtGlyph& QtGlyphCache::Bearings(char16_t unit)
{
    QtGlyph& glyph = Get(unit);
    if (!glyph.bearingsKnown) {
        glyph.leftBearing = QtGlyphCacheRound(m_metrics->leftBearing(QChar(unit)));
        glyph.rightBearing = QtGlyphCacheRound(m_metrics->rightBearing(QChar(unit)));
        glyph.bearingsKnown = true;
    }
    return glyph;
}

void QtGlyphCache::Shape(char32_t c, QtGlyph& glyph)
{
    glyph.shaped = true;
    const QString text = TextOf(c);
    glyph.ink = m_metrics->tightBoundingRect(text);
    // Lay the character out as text drawing does (left to right, font
    // fallback included) and keep the one glyph it gives.
    QTextLayout layout(text, m_font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.front().glyphIndexes().size() != 1 || !runs.front().rawFont().isValid())
        return;
    const QGlyphRun& run = runs.front();
    glyph.rawFont = RawFontIndex(run.rawFont());
    glyph.index = run.glyphIndexes().front();
    glyph.offset = run.positions().front() - QPointF(line.x(), line.y() + line.ascent());
}

int QtGlyphCache::RawFontIndex(const QRawFont& font)
{
    for (size_t i = 0; i < m_rawFonts.size(); ++i) {
        if (m_rawFonts[i] == font)
            return int(i);
    }
    m_rawFonts.push_back(font);
    m_runs.emplace_back().setRawFont(font);
    m_verticalForms.emplace_back();
    m_verticalAdvances.emplace_back();
    m_formsWithText.push_back(kNotMadeYet);
    return int(m_rawFonts.size() - 1);
}

} // namespace vako::qt
