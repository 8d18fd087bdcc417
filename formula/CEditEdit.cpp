#include "formula/CEditEdit.h"

#include "model/EditKinds.h"

IMPLEMENT_SERIAL(CEditEdit, CEditContainer, 1)
IMPLEMENT_SERIAL(CEditEditKan, CEditEdit, 1)

CEditEdit::CEditEdit() : CEditContainer(kKindEditEdit)
{
    m_bCaretStop = 0;
}

CEditEdit::~CEditEdit() = default;

CEditNode* CEditEdit::HitTest(int x, int y, int& side)
{
    try {
        return CEditContainer::HitTest(x, y, side);
    } catch (...) {
        return nullptr;
    }
}

void CEditEdit::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    try {
        CEditContainer::Measure(dc, mapper, params);
    } catch (...) {
    }
}

void CEditEdit::Place(CEditLayoutParams* params, BOOL vertical)
{
    if (m_bHidden || GetChildCount() == 0)
        return;
    try {
        CEditContainer::Place(params, vertical);
    } catch (...) {
    }
}

void CEditEdit::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (m_bHidden || GetChildCount() == 0)
        return;
    try {
        CEditContainer::Draw(dc, mapper, params);
    } catch (...) {
    }
}

CEditNode* CEditEdit::FirstCaretLeaf()
{
    try {
        auto* first = static_cast<CEditNode*>(GetFirstChild());
        return first ? first->FirstCaretLeaf() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

CEditEditKan::CEditEditKan() = default;

CEditEditKan::~CEditEditKan() = default;
