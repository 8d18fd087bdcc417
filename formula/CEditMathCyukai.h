// CEditMathCyukai: a note inside a formula, holding formula content. Laid
// out like a text note (its lines stacked, centred on the enclosing line's
// centre line, no line spacing of its own) and drawn only while the view
// shows notes; on screen its empty arguments carry the green marker.
//
// Archive form: the CEditContainer form.
#pragma once

#include "formula/CEditMathContainer.h"

class CEditCaret;

class CEditMathCyukai : public CEditMathContainer {
    DECLARE_SERIAL(CEditMathCyukai)
public:
    CEditMathCyukai();
    ~CEditMathCyukai() override;

    // Appends a formula line end; an allocation failure leaves it empty.
    void InitContent();

    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    CEditNode* CaretLeft(CEditCaret* caret, BOOL extend) override;
};
