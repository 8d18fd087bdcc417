#include "model/CEditObject.h"

#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CTovikCntrItem.h"
#include "platform/Archive.h"
#include "platform/CDC.h"

#include <memory>

IMPLEMENT_SERIAL(CEditObject, CEditNode, 1)

CEditObject::CEditObject() : CEditNode(kKindEditObject) {}

CEditObject::~CEditObject()
{
    delete m_pClientItem;
}

CTovikCntrItem* CEditObject::SetClientItem(CTovikCntrItem* item)
{
    if (m_pClientItem && m_pClientItem != item)
        delete m_pClientItem;
    m_pClientItem = item;
    if (item)
        item->SetNode(this);
    return item;
}

void CEditObject::Measure(CDC*, CEditMapper*, CEditLayoutParams*)
{
    if (!m_pClientItem)
        return;
    m_nWidth = BoxRect().right - BoxRect().left;
    m_nHeight = BoxRect().bottom - BoxRect().top;
    m_nAscent = m_nHeight / 2;
    m_nCentre = m_nHeight / 2;
    m_bDirty = 0;
}

void CEditObject::Place(CEditLayoutParams* params, BOOL)
{
    if (!params)
        return;
    const LONG x = params->m_nPenX, top = params->m_nLineTop;
    SetBoxRect(RECT{x, top, x + m_nWidth, top + m_nHeight});
}

void CEditObject::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams*)
{
    if (!dc)
        return;
    const UINT previousAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
    try {
        if (m_pClientItem && mapper) {
            RECT rect = BoxRect();
            mapper->LRectToDRect(&rect);
            m_pClientItem->Draw(dc, rect, m_pClientItem->GetDrawAspect());
        }
    } catch (const std::exception&) {
        // An object that cannot be drawn leaves its place empty.
    }
    dc->SetTextAlign(previousAlign);
}

// ---------------------------------------------------------------- archive

void CEditObject::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreTo(ar);
    else
        LoadFrom(ar);
}

void CEditObject::StoreTo(CArchive& ar)
{
    ar << m_strSourcePath;
    if (m_pClientItem) {
        m_pClientItem->Serialize(ar);
    } else {
        CTovikCntrItem empty;
        empty.Serialize(ar);
    }
    CEditNode::Serialize(ar);
}

void CEditObject::LoadFrom(CArchive& ar)
{
    CString path;
    ar >> path;
    auto item = std::make_unique<CTovikCntrItem>();
    item->Serialize(ar);
    CEditNode::Serialize(ar);
    m_strSourcePath = path;
    SetClientItem(item->IsEmpty() ? nullptr : item.release());
}
