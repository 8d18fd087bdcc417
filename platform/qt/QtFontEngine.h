// Fonts of LOGFONTA records on the toolkit's font system: the face through
// the Windows face table, the height in GDI's sense (negative: character
// height, positive: cell height), text metrics, advances, ABC widths, text
// output with escapement and vertical faces, and the list of installed
// faces for the font enumeration.
#pragma once

#include "platform/CDCBackend.h"
#include "platform/qt/QtGlyphCache.h"

#include <QFont>
#include <QPen>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;

namespace vako::qt {

class QtTextPainter;

struct QtFont {
    QFont font;
    int em = 0;                 // character height in device pixels
    bool vertical = false;      // "@" face
    bool externalCharacters = false;
    bool japanese = false;
    TEXTMETRICA metrics{};
    QtGlyphCache glyphs;
};

class QtFontEngine final : public FaceMetricsSource {
public:
    static QtFontEngine& Instance();
    QtFontEngine();
    ~QtFontEngine();

    // The font for a LOGFONTA in device units; dpi only matters for a zero
    // height (the default size of 12 points). Fonts are kept: the same
    // record (whatever its escapement) gives the same font again. The
    // reference holds until the next Resolve of a font not kept yet.
    QtFont& Resolve(const LOGFONTA& font, int dpi);

    int Advance(QtFont& font, char32_t c);
    SIZE Extent(const LOGFONTA& font, int dpi, std::u16string_view text);
    ABC CharABCWidths(const LOGFONTA& font, int dpi, char16_t c);

    // Draws text as GDI does with the state's font, colour, background
    // mode and alignment; origin in the painter's coordinates. The
    // painter's transformation is as before afterwards, and so are its pen
    // and font when restorePenAndFont is set; otherwise they stay set for
    // the next text.
    void DrawText(QPainter& painter, const DeviceDrawState& state, int dpi, POINT origin, std::u16string_view text,
                  bool restorePenAndFont);
    // The same, but the glyphs may wait to go to the painter with those of
    // owner's next text in the same font and clip (one glyph run for a
    // line drawn a character at a time). The owner ends its text with
    // EndText before it draws anything else, changes the painter's clip,
    // reads its pixels or goes; the text of another owner or font ends it
    // too. Until it ends, the painter's transformation may differ.
    void DrawPendingText(const void* owner, QPainter& painter, const DeviceDrawState& state, int dpi, POINT origin,
                         std::u16string_view text);
    void EndText(const void* owner);

    // Installed faces of a character set: the Windows faces whose families
    // are installed, then the installed families themselves; Japanese faces
    // come with their "@" faces.
    // With Metrics::WhenAsked each face's metrics wait for CompleteMetrics
    // (this engine as the entries' pendingMetrics).
    enum class Metrics { Now, WhenAsked };
    void Enumerate(BYTE charset, std::vector<EnumeratedFont>& fonts, Metrics metrics = Metrics::Now);
    void CompleteMetrics(EnumeratedFont& font) override;

private:
    // The LOGFONTA without escapement and orientation, its face name
    // cleared after the end, and the resolution for a zero height.
    struct FontKey {
        LOGFONTA font;
        int dpi;
        bool operator==(const FontKey& other) const;
    };
    struct FontKeyHash {
        size_t operator()(const FontKey& key) const;
    };
    static FontKey KeyOf(const LOGFONTA& font, int dpi);
    void Build(QtFont& font, const LOGFONTA& lf, int dpi);

    std::unordered_map<FontKey, QtFont, FontKeyHash> m_fonts;
    // The font resolved last: text is measured and drawn a character at a
    // time, mostly in one font.
    FontKey m_lastKey{};
    QtFont* m_last = nullptr;
    QPen m_textPen;  // the pen text was drawn with last
    // Text whose glyphs may still wait, and the back end it draws for.
    std::unique_ptr<QtTextPainter> m_pendingText;
    const void* m_pendingOwner = nullptr;
};

} // namespace vako::qt
