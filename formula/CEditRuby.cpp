#include "formula/CEditRuby.h"

#include "formula/InlinePartLayout.h"
#include "model/CEditCR.h"
#include "model/CEditLayoutParams.h"
#include "model/EditKinds.h"

#include <memory>

IMPLEMENT_SERIAL(CEditRuby, CEditContainer, 1)
IMPLEMENT_SERIAL(CEditRubyBase, CEditContainer, 1)
IMPLEMENT_SERIAL(CEditRubyText, CEditContainer, 1)

namespace {

constexpr LONG kAlignCentre = 1;
constexpr LONG kAlignRight = 2;
void ClearExtents(CEditNode& node)
{
    node.m_nWidth = node.m_nHeight = node.m_nAscent = node.m_nCentre = 0;
}

} // namespace

CEditRuby::CEditRuby() : CEditContainer(kKindEditRuby) {}

CEditRuby::~CEditRuby() = default;

CEditContainer* CEditRuby::Part(int index) const
{
    if (GetChildCount() < 2)
        return nullptr;
    return FromNode(GetChildAt(index));
}

CEditNode* CEditRuby::GetBase() const
{
    return GetChildCount() >= 2 ? static_cast<CEditNode*>(GetChildAt(0)) : nullptr;
}

void CEditRuby::ApplyElementBorder(const CQVXMLNode* element)
{
    ApplyElementBorder(*this, element);
}

void CEditRuby::StoreElementBorder(CQVXMLNode* element) const
{
    StoreElementBorder(*this, element);
}

void CEditRuby::ApplyElementBorder(CEditNode& node, const CQVXMLNode* element)
{
    const auto* border = dynamic_cast<const CBorderPaddingBackgroundProperties*>(element);
    const auto* numbering = dynamic_cast<const CKasenRenbanProperties*>(element);
    if (!border && !numbering)
        return;
    EditFormat format = node.Format();
    if (border)
        static_cast<CBorderPaddingBackgroundProperties&>(format) = *border;
    if (numbering)
        static_cast<CKasenRenbanProperties&>(format) = *numbering;
    node.SetFormat(format);
}

void CEditRuby::StoreElementBorder(const CEditNode& node, CQVXMLNode* element)
{
    if (auto* border = dynamic_cast<CBorderPaddingBackgroundProperties*>(element))
        *border = node.Format();
    if (auto* numbering = dynamic_cast<CKasenRenbanProperties*>(element))
        *numbering = node.Format();
}

void CEditRuby::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    try {
        ClearExtents(*this);
        DeleteBoxes();
        if (!IsVisible())
            return;
        SetBoxAtGrow(0, new CEditBox);
        CEditContainer* base = Part(0);
        CEditContainer* text = Part(1);
        // The last measure widened the reading to its base: what the reading
        // kept from its own breaking no longer describes it, so it breaks
        // its lines again (a reading is a few characters).
        if (text)
            text->m_bDirty = TRUE;
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditLayoutParams record = inline_parts::MeasureRecord(params);
            if (CEditNode* child = EditChildAt(i))
                child->Measure(dc, mapper, &record);
        }
        if (!base || !text)
            return;
        if (base->m_nWidth > text->m_nWidth)
            text->m_nWidth = base->m_nWidth;
        m_nWidth = base->m_nWidth;
        m_nHeight = base->m_nHeight + text->m_nHeight;
        m_nAscent = base->m_nAscent + text->m_nHeight;
        m_nCentre = base->m_nCentre + text->m_nHeight;
        m_bDirty = 0;
    } catch (...) {
        // Partly set extents stay; the rest of the document lays out.
    }
}

void CEditRuby::Place(CEditLayoutParams* params, BOOL vertical)
{
    try {
        CEditContainer* base = Part(0);
        CEditContainer* text = Part(1);
        if (!params || !base || !text)
            return;
        const LONG x = params->m_nPenX;
        const LONG top = params->m_nLineTop + params->m_nLineAscent - m_nAscent;
        SetBoxRect(RECT{x, top, x + m_nWidth, top + m_nHeight});
        SetHitRect(BoxRect());
        m_nPage = params->m_nPage;
        LONG textX = x;
        if (text->m_nWidth > base->m_nWidth) {
            const auto* lineEnd = dynamic_cast<const CEditCR*>(text->FirstLineEnd());
            const LONG alignment = lineEnd ? lineEnd->m_nTextAlign : 0;
            if (alignment == kAlignRight)
                textX = x + base->m_nWidth - text->m_nWidth;
            else if (alignment == kAlignCentre)
                textX = x - (text->m_nWidth - base->m_nWidth) / 2;
        }
        CEditLayoutParams textRecord = inline_parts::PlacementRecord(*text, textX, top, params->m_nPage);
        text->Place(&textRecord, vertical);
        text->SetHitRect(RECT{textX, top, textX + text->m_nWidth, top + text->m_nHeight});
        const LONG baseTop = top + text->m_nHeight;
        CEditLayoutParams baseRecord = inline_parts::PlacementRecord(*base, x, baseTop, params->m_nPage);
        base->Place(&baseRecord, vertical);
        base->SetHitRect(RECT{x, baseTop, x + base->m_nWidth, baseTop + base->m_nHeight});
    } catch (...) {
    }
}

void CEditRuby::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    try {
        if (GetChildCount() >= 2)
            inline_parts::DrawParts(*this, dc, mapper);
    } catch (...) {
    }
}

CEditNode* CEditRuby::HitTest(int x, int y, int& side)
{
    try {
        return inline_parts::HitParts(*this, x, y, side);
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditRuby::FirstCaretLeaf()
{
    CEditNode* base = GetBase();
    return base ? base->FirstCaretLeaf() : nullptr;
}

CEditRubyPart::CEditRubyPart(DWORD kind) : CEditContainer(kind)
{
    m_bCaretStop = 0;
}

void CEditRubyPart::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    try {
        // The container measure clears the extents and boxes when it breaks
        // the lines anew, and keeps them while nothing changed.
        CEditLayoutParams record = params ? *params : CEditLayoutParams{};
        if (Format().m_nAreaWidth > 0)
            record.m_nAvailWidth = record.m_nChildAvailWidth = Format().m_nAreaWidth;
        CEditContainer::Measure(dc, mapper, &record);
        const CEditBox* box = GetBox(0);
        if (const CEditLine* first = box ? box->GetLine(0) : nullptr) {
            m_nAscent = first->m_nAscent;
            m_nCentre = first->m_nCentre;
        }
    } catch (...) {
    }
}

void CEditRubyPart::Place(CEditLayoutParams* params, BOOL vertical)
{
    if (IsVisible())
        CEditContainer::Place(params, vertical);
}

void CEditRubyPart::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (IsVisible())
        CEditContainer::Draw(dc, mapper, params);
}

CEditNode* CEditRubyPart::HitTest(int x, int y, int& side)
{
    try {
        if (!IsVisible())
            return nullptr;
        if (CEditNode* hit = CEditContainer::HitTest(x, y, side))
            return hit;
        const CEditBox* box = GetBox(0);
        return box ? inline_parts::HitBesideLines(*this, *box, x, y, side) : nullptr;
    } catch (...) {
    }
    return nullptr;
}

CEditRubyBase::CEditRubyBase() : CEditRubyPart(kKindEditRubyBase) {}

CEditRubyBase::~CEditRubyBase() = default;

CEditRubyText::CEditRubyText() : CEditRubyPart(kKindEditRubyText) {}

CEditRubyText::~CEditRubyText() = default;

CEditNode* CEditRubyPart::LineNodeAbove(CEditNode* node, BOOL trackX)
{
    return NodeOnNeighbourLine(node, trackX, -1);
}

CEditNode* CEditRubyPart::LineNodeBelow(CEditNode* node, BOOL trackX)
{
    return NodeOnNeighbourLine(node, trackX, 1);
}
