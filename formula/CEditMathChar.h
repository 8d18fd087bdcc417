// CEditMathChar: a character of a formula, drawn in the formula letter
// font. Operators ("=+-/:<>") take a cell 1 mm wider than their glyph and
// stand in its middle; an ASCII character of a proportional font keeps its
// italic overhangs (the negative A and C widths) for the constructs that
// widen themselves over slanted glyphs. The stretchy flag only travels to
// and from MathML.
//
// CEditMathCR: the formula line end, an empty formula character that closes
// one argument line of a construct. Its container gives it its width and
// metrics when it breaks the lines; it carries a paragraph line block that
// formula layout does not read.
//
// Archive forms: CEditMathChar: stretchy flag (int32), then the CEditChar
// form. CEditMathCR: 16 + the line block, then the CEditMathChar form.
#pragma once

#include "model/CEditChar.h"
#include "elements/PropertyGroups.h"

class CEditMathChar : public CEditChar {
    DECLARE_SERIAL(CEditMathChar)
public:
    // Extra cell width of an operator; its glyph is drawn half of it right.
    static constexpr LONG kOperatorSpacing = 100;

    CEditMathChar();
    explicit CEditMathChar(WCHAR code);
    explicit CEditMathChar(const CStringW& text);
    ~CEditMathChar() override;

    // The default formula letter font, stretchy flag 0, marked changed.
    void ResetMathFont();
    // TRUE when the text holds one of the operator characters "=+-/:<>".
    BOOL IsSpacedOperator() const;

    // Takes the MathML element's format groups and, for mo, its stretchy
    // flag; StoreElementFormat gives them back.
    void ApplyElementFormat(const CQVXMLNode* element);
    void StoreElementFormat(CQVXMLNode* element);

    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;

    LONG m_bStretchy = 0;

protected:
    explicit CEditMathChar(WithKind kind);

private:
    void MeasureOverhangs(CDC* dc, CEditMapper* mapper);
};

class CEditMathCR : public CEditMathChar, public CBlockLineRelatedProperties {
    DECLARE_SERIAL(CEditMathCR)
public:
    CEditMathCR();
    ~CEditMathCR() override;

    void Serialize(CArchive& ar) override;
};
