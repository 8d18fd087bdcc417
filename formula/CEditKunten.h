// The parts of a kanbun block (CEditKan).
//
// CEditKunten holds a bracket, the kanji, punctuation or a return mark: its
// characters are packed tighter than text (each further character starts
// advance-percent of the previous one's width after it) and typing puts at
// most mark-kind characters into it (CKuntenMarkRecord, read by the common
// insert). CEditOkurigana holds kana beside the kanji and, when end-aligned,
// pushes them to the far end of its height so they hug the kanji. Both end
// with a CEditKanCR and are never caret stops themselves.
//
// Archive forms: CEditKunten: mark kind, advance percent (int32 each), then
// the CEditContainer form. CEditOkurigana: end-alignment flag (int32), then
// the CEditContainer form.
#pragma once

#include "model/CEditContainer.h"
#include "model/CKuntenMarkRecord.h"

class CEditKunten : public CEditContainer, public CKuntenMarkRecord {
    DECLARE_SERIAL(CEditKunten)
public:
    CEditKunten();
    ~CEditKunten() override;

    // Appends a kanbun line end at its default size.
    void AddLineEnd();

    CEditNode* HitTest(int x, int y, int& side) override;
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // The record gives the part's x and top directly.
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;

    // The node on the display line above (below) node, as a paragraph
    // finds it (CEditSentence::LineNodeAbove); above answers null before
    // the part is measured.
    virtual CEditNode* LineNodeAbove(CEditNode* node, BOOL trackX);
    virtual CEditNode* LineNodeBelow(CEditNode* node, BOOL trackX);

    LONG m_nAdvancePercent = 50;
};

class CEditOkurigana : public CEditContainer {
    DECLARE_SERIAL(CEditOkurigana)
public:
    CEditOkurigana();
    ~CEditOkurigana() override;

    void Place(CEditLayoutParams* params, BOOL vertical) override;
    // A click anywhere across the part's height finds the kana beside it.
    CEditNode* HitTest(int x, int y, int& side) override;
    void Serialize(CArchive& ar) override;

    LONG m_bEndAlign = 0;
};
