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

// The kanbun area keeps two margins its owner passes in the layout record
// (m_nReserved12 along the lines, m_nReserved13 across them): room before
// the first block for an opening bracket that hangs out of it, and beside
// the first line for its kana.
class CEditEditKan : public CEditEdit {
    DECLARE_SERIAL(CEditEditKan)
public:
    CEditEditKan();
    ~CEditEditKan() override;

    // Lines shortened by the margin along them.
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // Content moved in by both margins.
    void Place(CEditLayoutParams* params, BOOL vertical) override;
};
