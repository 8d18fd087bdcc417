#include "platform/qt/QtGlyphCache.h"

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

void QtGlyphCache::Bind(const QFont& font, int uprightCell)
{
    m_font = font;
    m_uprightCell = uprightCell;
    m_metrics.emplace(font);
    m_glyphs.clear();
    m_rawFonts.clear();
    m_runs.clear();
    m_verticalForms.clear();
    m_formsWithText.clear();
}

QtGlyph& QtGlyphCache::Get(char32_t c)
{
    auto [it, added] = m_glyphs.try_emplace(c);
    if (added) {
        it->second.advance = QtGlyphCacheRound(m_metrics->horizontalAdvance(TextOf(c)));
        if (m_uprightCell > 0 && StandsUprightInVerticalLine(c))
            it->second.advance = std::max(it->second.advance, m_uprightCell);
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
    return glyph;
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
    m_formsWithText.push_back(kNotMadeYet);
    return int(m_rawFonts.size() - 1);
}

} // namespace vako::qt
