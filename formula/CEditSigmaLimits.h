// Sums in display form: the summation sign with its limits centred below
// it (CEditSigmaUnder) or below and above it (CEditSigmaUnderover). The
// sign is that of the other sums (BigOperatorSign), twice the size of the
// summand that follows the construct; sign and limits are centred in a
// column, and the trim is free space right of it. A limit holding one
// stretch character takes the sign's width and is drawn as a glyph.
//
// Archive forms: the stretched flags (CEditSigmaUnderover: upper, then
// lower), the sign font after its count 60, the trim, the column width,
// the sign character, then the CEditContainer form.
#pragma once

#include "formula/BigOperatorSign.h"
#include "formula/CEditUnderOver.h"

class CEditSigmaLimits : public CEditStacked {
public:
    BOOL IsScriptArgument(int) const override { return TRUE; }
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;

    BigOperatorSign m_sign;
    LONG m_bUpperStretched = 0;
    LONG m_bLowerStretched = 0;
    LONG m_nColumnWidth = 0;

protected:
    CEditSigmaLimits(DWORD kind, BOOL upper);
    int ArgumentCount() const override { return m_bUpper ? 2 : 1; }
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
    BOOL GlyphSetOf(const CEditNode& child, stretch_rule::StretchSet& set) const override;
    void DrawBeforeChildren(CDC* dc, CEditMapper* mapper) override { m_sign.Draw(dc, mapper, *this); }

private:
    BOOL m_bUpper;
};

class CEditSigmaUnder : public CEditSigmaLimits {
    DECLARE_SERIAL(CEditSigmaUnder)
public:
    CEditSigmaUnder();
    ~CEditSigmaUnder() override;
};

class CEditSigmaUnderover : public CEditSigmaLimits {
    DECLARE_SERIAL(CEditSigmaUnderover)
public:
    CEditSigmaUnderover();
    ~CEditSigmaUnderover() override;
};
