#include "model/CEditFloat.h"

#include "model/ArchiveBlocks.h"
#include "model/CEditCaret.h"
#include "model/CEditCyukai.h"
#include "elements/CFoNode.h"
#include "elements/ElementVocabulary.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CEditFloat, CEditContainer, 1)

CEditFloat::CEditFloat() : CEditContainer(kKindEditFloat) {}

CEditFloat::CEditFloat(LONG side) : CEditFloat()
{
    m_nFloatSide = side;
}

CEditFloat::~CEditFloat() = default;

void CEditFloat::LoadFloatProperties(const CQVXMLNode* element)
{
    const auto* floatElement = dynamic_cast<const CFoFloat*>(element);
    if (!floatElement || element->m_nKind != ElementKind::FoFloat)
        return;
    m_nFloatSide = floatElement->m_nFloatSide;
    m_bDirty = TRUE;
}

void CEditFloat::StoreFloatProperties(CQVXMLNode* element) const
{
    auto* floatElement = dynamic_cast<CFoFloat*>(element);
    if (!floatElement || element->m_nKind != ElementKind::FoFloat)
        return;
    floatElement->m_nFloatSide = m_nFloatSide;
}

CEditNode* CEditFloat::HitTest(int x, int y, int& side)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = GetEditChild(i);
        if (!child)
            continue;
        if (CEditNode* hit = child->HitTest(x, y, side))
            return hit;
    }
    return nullptr;
}

CEditNode* CEditFloat::CaretLeft(CEditCaret* caret, BOOL extend)
{
    return CaretLeftOutOfBlock(*this, caret, extend);
}

void CEditFloat::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreBlockCount(ar, CFloatSideRecord::kArchiveSize);
        ar << m_nFloatReserved << m_nFloatSide;
        CEditContainer::Serialize(ar);
        return;
    }
    LoadBlockCount(ar, CFloatSideRecord::kArchiveSize);
    LONG reserved = 0;
    LONG side = 0;
    ar >> reserved >> side;
    CEditContainer::Serialize(ar);
    m_nFloatReserved = reserved;
    m_nFloatSide = side;
}
