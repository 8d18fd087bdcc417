// What a font needs to measure and draw one character again and again
// without asking the toolkit to shape it each time: the advance (rounded to
// device pixels), the side bearings, the glyph that plain text drawing
// would pick for it (in the font itself or in a fallback font) and the ink
// box, and in vertical writing the glyph's vertical form. Entries are
// filled on first use, the drawing part only when the
// character is first drawn.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QRectF>

#include "platform/VerticalGlyphAdvances.h"
#include "platform/VerticalGlyphForms.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vako::qt {

struct QtGlyph {
    // Along the line. An upright character of a vertical face advances by
    // its glyph's vertical advance, a full cell for a full-width character
    // whatever its width.
    int advance = 0;
    int width = 0;  // the character's horizontal advance, across the line when upright
    // Drawing: filled by QtGlyphCache::Shaped.
    bool shaped = false;
    int rawFont = kDrawnAsText;  // which raw font of the cache has the glyph
    quint32 index = 0;           // glyph index in that raw font
    QPointF offset;              // from the pen position on the baseline
    QRectF ink;                  // tight ink box, pen position at the origin
    // Measuring: filled by QtGlyphCache::Bearings.
    bool bearingsKnown = false;
    int leftBearing = 0;
    int rightBearing = 0;
    // Vertical writing: filled by QtGlyphCache::WithVerticalForm.
    bool verticalFormKnown = false;
    quint32 verticalIndex = 0;  // the glyph's vertical form in its raw font; 0: none
    int verticalWidth = 0;      // the vertical form's horizontal advance

    // The character is not one plain glyph (control characters, clusters
    // of several glyphs): it is drawn as text.
    static constexpr int kDrawnAsText = -1;
};

class QtGlyphCache {
public:
    // The font whose glyphs are cached; the cache starts empty.
    // vertical: a vertical face, whose upright characters advance by their
    // vertical advances. uprightCell: in a vertical face of a Latin font,
    // the least length of the cell of a character that stands upright (its
    // glyph stands as high as the font); 0 otherwise.
    void Bind(const QFont& font, bool vertical = false, int uprightCell = 0);

    // The entry of a character with its advance.
    QtGlyph& Get(char32_t c);
    // The entry with its drawing part.
    const QtGlyph& Shaped(char32_t c);
    // The entry with its drawing part and its vertical form.
    const QtGlyph& WithVerticalForm(char32_t c);
    // The entry with its side bearings (of a UTF-16 unit, as measured).
    const QtGlyph& Bearings(char16_t unit);

    // The raw font of this cache that draws the vertical forms of a raw
    // font's glyphs into documents with their characters (by the same glyph
    // numbers, QtVerticalFormFonts); the raw font itself when none can be
    // made of it.
    int VerticalFormsWithText(int rawFont);

    // A glyph run of a raw font of this cache (QtGlyph::rawFont), kept to
    // be filled and drawn again and again.
    QGlyphRun& RunOf(int rawFont) { return m_runs[size_t(rawFont)]; }

private:
    void Shape(char32_t c, QtGlyph& glyph);
    int RawFontIndex(const QRawFont& font);
    const VerticalGlyphForms& FormsOf(int rawFont);
    const VerticalGlyphAdvances& AdvancesOf(int rawFont);
    // The advance down a vertical line of a character that stands upright
    // there (in its vertical form or as it is); 0 for one lying turned.
    int UprightAdvance(char32_t c, QtGlyph& glyph);

    static constexpr int kNotMadeYet = -2;

    QFont m_font;
    bool m_vertical = false;
    int m_uprightCell = 0;
    int m_firstFamily = kNotMadeYet;  // the raw font of the font's first family
    std::optional<QFontMetricsF> m_metrics;
    std::unordered_map<char32_t, QtGlyph> m_glyphs;
    std::vector<QRawFont> m_rawFonts;
    std::vector<QGlyphRun> m_runs;  // one per raw font
    std::vector<std::unique_ptr<VerticalGlyphForms>> m_verticalForms;  // one per raw font, read on first use
    std::vector<std::unique_ptr<VerticalGlyphAdvances>> m_verticalAdvances;  // one per raw font, read on first use
    std::vector<int> m_formsWithText;  // one per raw font: VerticalFormsWithText, made on first use
};

} // namespace vako::qt
