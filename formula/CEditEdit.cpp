#include "formula/CEditEdit.h"

#include "model/CEditLayoutParams.h"
#include "model/EditKinds.h"

#include <algorithm>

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

void CEditEditKan::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!params)
        return CEditEdit::Measure(dc, mapper, params);
    CEditLayoutParams inset = *params;
    inset.m_nAvailWidth = std::max<LONG>(params->m_nAvailWidth - params->m_nReserved12, 0);
    inset.m_nChildAvailWidth = std::max<LONG>(params->m_nChildAvailWidth - params->m_nReserved12, 0);
    CEditEdit::Measure(dc, mapper, &inset);
}

void CEditEditKan::Place(CEditLayoutParams* params, BOOL vertical)
{
    if (!params)
        return;
    CEditLayoutParams inset = *params;
    inset.m_nPenX += params->m_nReserved12;
    inset.m_nLineTop += params->m_nReserved13;
    CEditEdit::Place(&inset, vertical);
}
