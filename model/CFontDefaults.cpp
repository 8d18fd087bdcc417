#include "model/CFontDefaults.h"

#include "elements/Units.h"

#include <cstring>

namespace {

struct DefaultFace {
    const char* face;
    BYTE charset;
    int italic;
    LONG escapement;
};

// The nine categories in entry order.
const DefaultFace kDefaults[CFontDefaults::kEntryCount] = {
    {"ＭＳ Ｐ明朝", SHIFTJIS_CHARSET, 0, 0},
    {"Times New Roman", ANSI_CHARSET, 1, 0},
    {"Times New Roman", ANSI_CHARSET, 0, 0},
    {"@ＭＳ 明朝", SHIFTJIS_CHARSET, 0, 2700},
    {"Times New Roman", ANSI_CHARSET, 1, 0},
    {"Times New Roman", ANSI_CHARSET, 0, 0},
    {"Times New Roman", ANSI_CHARSET, 1, 0},
    {"Times New Roman", ANSI_CHARSET, 0, 0},
    {"ＭＳ Ｐ明朝", SHIFTJIS_CHARSET, 0, 0},
};

} // namespace

CFontDefaults::CFontDefaults()
{
    Reset();
}

void CFontDefaults::Reset()
{
    const int size = PointsToUnits(10, 5);
    for (int i = 0; i < kEntryCount; ++i) {
        FontDefaultEntry& e = m_entries[i];
        std::memset(&e, 0, sizeof e);
        LOGFONTA& lf = e.logFont;
        lf.lfHeight = -size;
        lf.lfWidth = 0;
        lf.lfEscapement = kDefaults[i].escapement;
        lf.lfOrientation = kDefaults[i].escapement;
        lf.lfWeight = FW_NORMAL;
        lf.lfItalic = BYTE(kDefaults[i].italic);
        lf.lfCharSet = kDefaults[i].charset;
        lf.lfOutPrecision = OUT_STROKE_PRECIS;
        lf.lfClipPrecision = CLIP_STROKE_PRECIS;
        lf.lfQuality = DRAFT_QUALITY;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
        std::strncpy(lf.lfFaceName, kDefaults[i].face, LF_FACESIZE - 1);
        e.italic = kDefaults[i].italic;
        e.size = size;
    }
}

void CFontDefaults::SetFont(Entry entry, const LOGFONTA& font)
{
    m_entries[entry].logFont = font;
}

CFontDefaults& GetFontDefaults()
{
    static CFontDefaults defaults;
    return defaults;
}

LOGFONTA GetDefaultTextFont(BOOL vertical) { return GetFontDefaults().GetDefaultTextFont(vertical); }
int GetDefaultTextItalic(BOOL vertical) { return GetFontDefaults().GetDefaultTextItalic(vertical); }
int GetDefaultTextSize() { return GetFontDefaults().GetDefaultTextSize(); }
LOGFONTA GetDefaultAsciiFont(BOOL vertical) { return GetFontDefaults().GetDefaultAsciiFont(vertical); }
int GetDefaultAsciiItalic(BOOL vertical) { return GetFontDefaults().GetDefaultAsciiItalic(vertical); }
int GetDefaultAsciiSize() { return GetFontDefaults().GetDefaultAsciiSize(); }
LOGFONTA GetDefaultDigitFont(BOOL vertical) { return GetFontDefaults().GetDefaultDigitFont(vertical); }
int GetDefaultDigitItalic(BOOL vertical) { return GetFontDefaults().GetDefaultDigitItalic(vertical); }
int GetDefaultDigitSize() { return GetFontDefaults().GetDefaultDigitSize(); }
LOGFONTA GetDefaultMathLetterFont() { return GetFontDefaults().GetDefaultMathLetterFont(); }
int GetDefaultMathLetterItalic() { return GetFontDefaults().GetDefaultMathLetterItalic(); }
int GetDefaultMathLetterSize() { return GetFontDefaults().GetDefaultMathLetterSize(); }
LOGFONTA GetDefaultMathDigitFont() { return GetFontDefaults().GetDefaultMathDigitFont(); }
int GetDefaultMathDigitItalic() { return GetFontDefaults().GetDefaultMathDigitItalic(); }
int GetDefaultMathDigitSize() { return GetFontDefaults().GetDefaultMathDigitSize(); }
LOGFONTA GetDefaultMathSymbolFont() { return GetFontDefaults().GetDefaultMathSymbolFont(); }
int GetDefaultMathSymbolItalic() { return GetFontDefaults().GetDefaultMathSymbolItalic(); }
int GetDefaultMathSymbolSize() { return GetFontDefaults().GetDefaultMathSymbolSize(); }
