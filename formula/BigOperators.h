// Summation and integral signs: the leaves CEditSigma ("Σ") and
// CEditIntegral ("∫"), and the constructs with limits to the right of the
// sign, CEditSigmaSub and CEditIntegralSub (a lower limit) and
// CEditSigmaSubsup and CEditIntegralSubsup (upper and lower). Every one
// carries the big-operator bit: in a formula line it takes the size of
// the node after it (its summand or integrand) and draws the sign at
// twice that size. They have no baseline and stand on the line's centre.
// The limits are script lines; the lower limit's baseline lies on the
// sign's bottom edge. A construct's box covers every limit it places.
//
// Archive forms (the sign font after its count 60):
//   CEditSigma: sign font, trim, then the CEditMathChar form.
//   CEditIntegral: sign font, the sign character, then its own
//     CEditMathChar form.
//   CEditSigmaSub, CEditSigmaSubsup: sign font, trim, the sign character,
//     then the CEditContainer form.
//   CEditIntegralSub, CEditIntegralSubsup: sign font, the sign character,
//     then the CEditContainer form.
#pragma once

#include "formula/BigOperatorSign.h"
#include "formula/CEditMathContainer.h"

class CEditSigma : public CEditMathChar {
    DECLARE_SERIAL(CEditSigma)
public:
    CEditSigma();
    ~CEditSigma() override;

    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;

    LOGFONTA m_signFont{};
    LONG m_nTrim = 0;
};

class CEditIntegral : public CEditMathChar {
    DECLARE_SERIAL(CEditIntegral)
public:
    CEditIntegral();
    ~CEditIntegral() override;

    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;

    BigOperatorSign m_sign;
};

// A construct with a sign and limit lines.
class CEditBigOperator : public CEditMathContainer {
public:
    BOOL IsScriptArgument(int) const override { return TRUE; }
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;

    BigOperatorSign m_sign;

protected:
    CEditBigOperator(DWORD kind, BigOperatorSign::Kind signKind);
    // The archive holds the trim (sums) and the sign character.
    virtual BOOL StoresTrim() const { return m_sign.m_kind == BigOperatorSign::Kind::kSummation; }
    // The sign's top below the construct's top.
    LONG SignOffset() const { return m_nCentre - m_sign.m_nCentre; }
};

// Limits to the right of the sign: the lower limit alone, or the upper
// and the lower limit.
class CEditSignWithLimits : public CEditBigOperator {
protected:
    CEditSignWithLimits(DWORD kind, BigOperatorSign::Kind signKind, BOOL upper)
        : CEditBigOperator(kind, signKind), m_bUpper(upper)
    {
    }
    int ArgumentCount() const override { return m_bUpper ? 2 : 1; }
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;

private:
    BOOL IsIntegral() const { return m_sign.m_kind == BigOperatorSign::Kind::kIntegral; }
    BOOL m_bUpper;
};

class CEditSigmaSub : public CEditSignWithLimits {
    DECLARE_SERIAL(CEditSigmaSub)
public:
    CEditSigmaSub();
    ~CEditSigmaSub() override;
};

class CEditSigmaSubsup : public CEditSignWithLimits {
    DECLARE_SERIAL(CEditSigmaSubsup)
public:
    CEditSigmaSubsup();
    ~CEditSigmaSubsup() override;
};

class CEditIntegralSub : public CEditSignWithLimits {
    DECLARE_SERIAL(CEditIntegralSub)
public:
    CEditIntegralSub();
    ~CEditIntegralSub() override;
};

class CEditIntegralSubsup : public CEditSignWithLimits {
    DECLARE_SERIAL(CEditIntegralSubsup)
public:
    CEditIntegralSubsup();
    ~CEditIntegralSubsup() override;
};
