// CEditMath: the root of a formula, standing inline in a paragraph like a
// character. It sits on the enclosing line's baseline, draws its empty
// arguments' markers whether or not it lies in a hidden note, and takes
// its italic overhangs from its children.
#pragma once

#include "formula/CEditMathContainer.h"

class CEditMath : public CEditMathContainer {
    DECLARE_SERIAL(CEditMath)
public:
    CEditMath();
    ~CEditMath() override;

    // Appends the formula's line end. With defaults its font becomes the
    // default formula letter font at the default formula size; otherwise
    // only its lfHeight becomes -371 (10.5 pt). FALSE when none was made.
    BOOL CreateDefaultLine(BOOL defaults);

    // The children only.
    CEditNode* HitTest(int x, int y, int& side) override;
    // Visible or not, the formula is measured.
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Place(CEditLayoutParams* params, BOOL vertical) override;
};
