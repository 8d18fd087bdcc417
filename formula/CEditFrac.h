// CEditFrac: a fraction, numerator over denominator with a bar on the
// construct's axis, or, bevelled, the numerator followed lower down by the
// denominator with a slanted stroke between them.
//
// Archive form: bevelled flag (int32), then the CEditContainer form.
#pragma once

#include "formula/CEditMathContainer.h"

class CEditFrac : public CEditMathContainer {
    DECLARE_SERIAL(CEditFrac)
public:
    // Side margin of a horizontal bar at 10.5 pt and above.
    static constexpr LONG kFullMargin = 371;

    CEditFrac();
    ~CEditFrac() override;

    int ArgumentCount() const override { return 2; }
    void Serialize(CArchive& ar) override;

    LONG m_bBevelled = 0;
    POINT m_ptStrokeStart{};
    POINT m_ptStrokeEnd{};

protected:
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
    BOOL HidesInHiddenNote() const override { return TRUE; }
    void DrawShape(CDC* dc, CEditMapper* mapper) override;
};
