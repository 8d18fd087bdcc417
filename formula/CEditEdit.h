// CEditEdit: the root of a small edit tree outside the document (its owner
// puts in whatever it edits); CEditEditKan: the root of the kunten dialog's
// small kanbun editor. Neither is a caret stop. A failure while laying out,
// drawing or hit testing the area leaves the area as it was rather than
// reaching the dialog.
//
// Archive form: the CEditContainer form.
#pragma once

#include "model/CEditContainer.h"

class CEditEdit : public CEditContainer {
    DECLARE_SERIAL(CEditEdit)
public:
    CEditEdit();
    ~CEditEdit() override;

    CEditNode* HitTest(int x, int y, int& side) override;
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // Place and Draw only when the area is shown and holds something.
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // The first child's first caret leaf.
    CEditNode* FirstCaretLeaf() override;
};

class CEditEditKan : public CEditEdit {
    DECLARE_SERIAL(CEditEditKan)
public:
    CEditEditKan();
    ~CEditEditKan() override;
};
