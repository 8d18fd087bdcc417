// Fonts of LOGFONTA records on the toolkit's font system: the face through
// the Windows face table, the height in GDI's sense (negative: character
// height, positive: cell height), text metrics, advances, ABC widths, text
// output with escapement and vertical faces, and the list of installed
// faces for the font enumeration.
#pragma once

#include "platform/CDCBackend.h"

#include <QFont>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;

namespace vako::qt {

struct QtFont {
    QFont font;
    int em = 0;                 // character height in device pixels
    bool vertical = false;      // "@" face
    bool externalCharacters = false;
    bool japanese = false;
    TEXTMETRICA metrics{};
    std::unordered_map<char32_t, int> advances;
};

class QtFontEngine {
public:
    static QtFontEngine& Instance();

    // The font for a LOGFONTA in device units; dpi only matters for a zero
    // height (the default size of 12 points).
    QtFont& Resolve(const LOGFONTA& font, int dpi);

    int Advance(QtFont& font, char32_t c);
    SIZE Extent(const LOGFONTA& font, int dpi, std::u16string_view text);
    ABC CharABCWidths(const LOGFONTA& font, int dpi, char16_t c);

    // Draws text as GDI does with the state's font, colour, background
    // mode and alignment; origin in the painter's coordinates.
    void DrawText(QPainter& painter, const DeviceDrawState& state, int dpi, POINT origin, std::u16string_view text);

    // Installed faces of a character set: the Windows faces whose families
    // are installed, then the installed families themselves; Japanese faces
    // come with their "@" faces.
    void Enumerate(BYTE charset, std::vector<EnumeratedFont>& fonts);

private:
    struct Glyph {
        char32_t c;
        QString text;
        int advance;
    };
    std::vector<Glyph> Shape(QtFont& font, std::u16string_view text);
    void DrawUpright(QPainter& painter, QtFont& font, const Glyph& glyph, double x, double baseline, bool shifted);

    std::map<std::string, QtFont> m_fonts;
};

} // namespace vako::qt
