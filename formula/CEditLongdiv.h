// CEditLongdiv: the long division sign over its one argument, a closing
// half-ellipse on the left joined to a bar over the content. It sits on
// the enclosing line's baseline; the bar and the arc start at its own top.
//
// Archive form: the CEditContainer form.
#pragma once

#include "formula/CEditMathContainer.h"

class CEditLongdiv : public CEditMathContainer {
    DECLARE_SERIAL(CEditLongdiv)
public:
    CEditLongdiv();
    ~CEditLongdiv() override;

    int ArgumentCount() const override { return 1; }

    POINT m_ptBarStart{};
    POINT m_ptBarEnd{};
    POINT m_ptArcStart{};
    RECT m_rcArc{};

protected:
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    LONG ShapeTop(const CEditLayoutParams& params) const override { return BaselineTop(params); }
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
    BOOL HidesInHiddenNote() const override { return TRUE; }
    void DrawShape(CDC* dc, CEditMapper* mapper) override;
};
