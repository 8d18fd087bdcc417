// CFontDefaults: the default character fonts that new text takes, one per
// text category: non-ASCII text, ASCII letters and signs, ASCII digits, each
// for horizontal and vertical writing, and formula letters, formula digits
// and formula operators. The record is a plain value: the font command
// copies it, changes entries and hands the copy to the nodes; the program
// keeps one record (GetFontDefaults) that the profile and the font-defaults
// dialog read and replace.
#pragma once

#include "platform/Gdi.h"

#include <cstdint>

struct FontDefaultEntry {
    LOGFONTA logFont;
    std::int32_t italic; // lfItalic that new text of the category takes
    std::int32_t size;   // hundredths of a millimetre
};
static_assert(sizeof(FontDefaultEntry) == 68);

class CFontDefaults {
public:
    enum Entry {
        kText = 0,
        kAscii = 1,
        kDigit = 2,
        kVerticalText = 3,
        kVerticalAscii = 4,
        kVerticalDigit = 5,
        kMathLetter = 6,
        kMathDigit = 7,
        kMathSymbol = 8,
        kEntryCount = 9,
    };

    // The built-in defaults: Mincho faces for text (the fixed-pitch "@" face
    // for vertical text, with escapement 2700), Times New Roman for ASCII,
    // 10.5 points.
    CFontDefaults();
    void Reset();

    // Each category's size is the one of its horizontal entry.
    LOGFONTA GetDefaultTextFont(BOOL vertical) const { return Font(vertical ? kVerticalText : kText); }
    void SetDefaultTextFont(const LOGFONTA& font, BOOL vertical) { SetFont(vertical ? kVerticalText : kText, font); }
    int GetDefaultTextItalic(BOOL vertical) const { return m_entries[vertical ? kVerticalText : kText].italic; }
    void SetDefaultTextItalic(int italic, BOOL vertical) { m_entries[vertical ? kVerticalText : kText].italic = italic; }
    int GetDefaultTextSize() const { return m_entries[kText].size; }
    void SetDefaultTextSize(int size) { m_entries[kText].size = size; }

    LOGFONTA GetDefaultAsciiFont(BOOL vertical) const { return Font(vertical ? kVerticalAscii : kAscii); }
    void SetDefaultAsciiFont(const LOGFONTA& font, BOOL vertical) { SetFont(vertical ? kVerticalAscii : kAscii, font); }
    int GetDefaultAsciiItalic(BOOL vertical) const { return m_entries[vertical ? kVerticalAscii : kAscii].italic; }
    void SetDefaultAsciiItalic(int italic, BOOL vertical) { m_entries[vertical ? kVerticalAscii : kAscii].italic = italic; }
    int GetDefaultAsciiSize() const { return m_entries[kAscii].size; }
    void SetDefaultAsciiSize(int size) { m_entries[kAscii].size = size; }

    LOGFONTA GetDefaultDigitFont(BOOL vertical) const { return Font(vertical ? kVerticalDigit : kDigit); }
    void SetDefaultDigitFont(const LOGFONTA& font, BOOL vertical) { SetFont(vertical ? kVerticalDigit : kDigit, font); }
    int GetDefaultDigitItalic(BOOL vertical) const { return m_entries[vertical ? kVerticalDigit : kDigit].italic; }
    void SetDefaultDigitItalic(int italic, BOOL vertical) { m_entries[vertical ? kVerticalDigit : kDigit].italic = italic; }
    int GetDefaultDigitSize() const { return m_entries[kDigit].size; }
    void SetDefaultDigitSize(int size) { m_entries[kDigit].size = size; }

    LOGFONTA GetDefaultMathLetterFont() const { return Font(kMathLetter); }
    void SetDefaultMathLetterFont(const LOGFONTA& font) { SetFont(kMathLetter, font); }
    int GetDefaultMathLetterItalic() const { return m_entries[kMathLetter].italic; }
    void SetDefaultMathLetterItalic(int italic) { m_entries[kMathLetter].italic = italic; }
    int GetDefaultMathLetterSize() const { return m_entries[kMathLetter].size; }
    void SetDefaultMathLetterSize(int size) { m_entries[kMathLetter].size = size; }

    LOGFONTA GetDefaultMathDigitFont() const { return Font(kMathDigit); }
    void SetDefaultMathDigitFont(const LOGFONTA& font) { SetFont(kMathDigit, font); }
    int GetDefaultMathDigitItalic() const { return m_entries[kMathDigit].italic; }
    void SetDefaultMathDigitItalic(int italic) { m_entries[kMathDigit].italic = italic; }
    int GetDefaultMathDigitSize() const { return m_entries[kMathDigit].size; }
    void SetDefaultMathDigitSize(int size) { m_entries[kMathDigit].size = size; }

    LOGFONTA GetDefaultMathSymbolFont() const { return Font(kMathSymbol); }
    void SetDefaultMathSymbolFont(const LOGFONTA& font) { SetFont(kMathSymbol, font); }
    int GetDefaultMathSymbolItalic() const { return m_entries[kMathSymbol].italic; }
    void SetDefaultMathSymbolItalic(int italic) { m_entries[kMathSymbol].italic = italic; }
    int GetDefaultMathSymbolSize() const { return m_entries[kMathSymbol].size; }
    void SetDefaultMathSymbolSize(int size) { m_entries[kMathSymbol].size = size; }

    const FontDefaultEntry& GetEntry(Entry entry) const { return m_entries[entry]; }
    FontDefaultEntry& GetEntry(Entry entry) { return m_entries[entry]; }

private:
    LOGFONTA Font(Entry entry) const { return m_entries[entry].logFont; }
    void SetFont(Entry entry, const LOGFONTA& font);

    FontDefaultEntry m_entries[kEntryCount];
};
static_assert(sizeof(CFontDefaults) == 9 * 68);

// The program's record.
CFontDefaults& GetFontDefaults();

// The program record's entries.
LOGFONTA GetDefaultTextFont(BOOL vertical);
int GetDefaultTextItalic(BOOL vertical);
int GetDefaultTextSize();
LOGFONTA GetDefaultAsciiFont(BOOL vertical);
int GetDefaultAsciiItalic(BOOL vertical);
int GetDefaultAsciiSize();
LOGFONTA GetDefaultDigitFont(BOOL vertical);
int GetDefaultDigitItalic(BOOL vertical);
int GetDefaultDigitSize();
LOGFONTA GetDefaultMathLetterFont();
int GetDefaultMathLetterItalic();
int GetDefaultMathLetterSize();
LOGFONTA GetDefaultMathDigitFont();
int GetDefaultMathDigitItalic();
int GetDefaultMathDigitSize();
LOGFONTA GetDefaultMathSymbolFont();
int GetDefaultMathSymbolItalic();
int GetDefaultMathSymbolSize();
