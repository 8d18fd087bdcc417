// The sign of a sum or an integral, drawn at twice the size of what
// follows it: a character held by value by its owner (never a child, never
// hit), the font that names its face ("ＭＳ Ｐ明朝" for "Σ", the
// external-character face "Korvane Gaiji" for the integral's U+FF66), and
// for sums the trim, how far the glyph is drawn left of the box it is
// measured into.
//
// After Measure: width, height, ascent and centre of the sign (G.w, G.h,
// G.a, G.c). Sums take the glyph's height without its descent and
// leadings and its width less one average character; integrals their
// height without the leadings and their whole width.
#pragma once

#include "formula/CEditMathChar.h"

class CArchive;

class BigOperatorSign {
public:
    enum class Kind { kSummation, kIntegral };
    static constexpr WCHAR kSigma = 0x03A3;
    static constexpr WCHAR kIntegralCode = 0xFF66; // the integral of the external-character face

    // The sign font from the owner's font, completed for the sign's face.
    BigOperatorSign(Kind kind, const LOGFONTA& ownerFont);

    // The sign font's face, character set, precisions, quality, pitch and
    // family, italic off and twice the height.
    void ApplyFont(LOGFONTA& target, LONG height) const { ApplySignFont(m_font, target, height); }
    static void ApplySignFont(const LOGFONTA& signFont, LOGFONTA& target, LONG height);
    // The sign font of a face for an owner's font.
    static LOGFONTA SignFontFor(Kind kind, const LOGFONTA& ownerFont);
    // Draws text with font (logical size) at the logical top-left anchor,
    // red when owner lies in a note, else in color.
    static void DrawSignText(CDC* dc, CEditMapper* mapper, CFont& font, POINT anchor, const CStringW& text,
                             const CEditNode& owner, COLORREF color);
    // Measures the sign at twice height.
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params, LONG height);
    // Places the sign with its top at gt: sums by the character placement,
    // integrals into (x, gt, x + boxWidth, gt + boxHeight).
    void Place(LONG x, LONG gt, LONG boxWidth, LONG boxHeight);
    // Draws the sign's character at its box's top-left corner (less the
    // trim), red when owner lies in a note.
    void Draw(CDC* dc, CEditMapper* mapper, const CEditNode& owner);

    // Archive pieces: 60 + the sign font; the character's formula form.
    void StoreFont(CArchive& ar) const;
    static LOGFONTA LoadFont(CArchive& ar);

    // (((w - average width) / 2) × 2) / 3.
    static LONG TrimOf(LONG narrowedWidth);

    Kind m_kind;
    LOGFONTA m_font{};
    CEditMathChar m_char;
    LONG m_nTrim = 0;
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
    LONG m_nAscent = 0;
    LONG m_nCentre = 0;
};
