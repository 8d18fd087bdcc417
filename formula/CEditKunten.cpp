#include "formula/CEditKunten.h"

#include "formula/CEditKanChar.h"
#include "formula/InlinePartLayout.h"
#include "platform/Archive.h"
#include "model/CEditLayoutParams.h"
#include "model/EditKinds.h"
#include "platform/GdiObject.h"

#include <algorithm>
#include <memory>
#include <new>

IMPLEMENT_SERIAL(CEditKunten, CEditContainer, 1)
IMPLEMENT_SERIAL(CEditOkurigana, CEditContainer, 1)

namespace {

// The running maxima of one line of a kunten part.
struct KuntenLine {
    CEditLine record;
    LONG maxHeight = 0;
    LONG maxBelowBaseline = 0;
    LONG maxBelowCentre = 0;

    bool IsEmpty() const { return record.m_nChildCount == 0; }

    void Add(const CEditNode& child, int index, LONG advance)
    {
        if (record.m_nFirstChild < 0)
            record.m_nFirstChild = index;
        ++record.m_nChildCount;
        record.m_nWidth += advance;
        record.m_nAscent = std::max(record.m_nAscent, child.m_nAscent);
        record.m_nCentre = std::max(record.m_nCentre, child.m_nCentre);
        maxHeight = std::max(maxHeight, child.m_nHeight);
        maxBelowBaseline = std::max(maxBelowBaseline, child.m_nHeight - child.m_nAscent);
        maxBelowCentre = std::max(maxBelowCentre, child.m_nHeight - child.m_nCentre);
    }

    // The line's height from its maxima, with the spacing above and below.
    CEditLine Finish(LONG lineSpacing)
    {
        record.m_nHeight = std::max(record.m_nAscent + maxBelowBaseline, record.m_nCentre + maxBelowCentre);
        if (lineSpacing > 0)
            record.m_nHeight += 2 * lineSpacing;
        record.m_nMaxBelowBaseline = maxBelowBaseline;
        record.m_nMaxBelowCentre = maxBelowCentre;
        return record;
    }
};

} // namespace

CEditKunten::CEditKunten() : CEditContainer(kKindEditKunten)
{
    m_bCaretStop = 0;
}

CEditKunten::~CEditKunten() = default;

void CEditKunten::AddLineEnd()
{
    if (auto* lineEnd = new (std::nothrow) CEditKanCR)
        if (AppendChild(lineEnd) < 0)
            delete lineEnd;
}

void CEditKunten::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    try {
        m_nWidth = m_nHeight = m_nAscent = m_nCentre = 0;
        DeleteBoxes();
        if (!IsVisible())
            return;
        const CEditLayoutParams given = params ? *params : CEditLayoutParams{};
        const LONG available = Format().m_nAreaWidth > 0 ? Format().m_nAreaWidth : given.m_nAvailWidth;
        auto* box = new CEditBox;
        SetBoxAtGrow(0, box);
        int lineCount = 0;
        KuntenLine line;
        const CEditNode* previous = nullptr;
        // Characters of one font share one drawing font while measuring.
        CFont sharedFont;
        const CEditNode* sharedFontOf = nullptr;
        auto closeLine = [&] {
            box->SetLineAtGrow(lineCount++, line.Finish(given.m_nLineSpacing));
            line = KuntenLine{};
        };
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* child = EditChildAt(i);
            if (!child)
                continue;
            CEditLayoutParams record;
            record.m_nAvailWidth = record.m_nChildAvailWidth = available;
            record.m_nPassThrough = given.m_nPassThrough;
            record.m_nLetterSpacing = given.m_nLetterSpacing;
            if (IsTextLeaf(*child)) {
                if (!sharedFontOf || !child->IsSameFont(*sharedFontOf)) {
                    sharedFont.DeleteObject();
                    sharedFontOf = child->CreateLayoutFont(&sharedFont, mapper) ? child : nullptr;
                }
                record.m_hReuseFont = sharedFontOf ? static_cast<HFONT>(sharedFont) : nullptr;
            }
            child->Measure(dc, mapper, &record);
            // A child too wide for an empty line starts it all the same.
            const bool afterLineEnd = previous && IsLineEnd(*previous);
            if (!line.IsEmpty() && (line.record.m_nWidth + child->m_nWidth > available || afterLineEnd))
                closeLine();
            const bool first = line.IsEmpty();
            if (IsLineEnd(*child))
                FitLineEnd(*child, first ? nullptr : previous, first);
            const LONG advance = first ? child->m_nWidth : MulDiv(child->m_nWidth, m_nAdvancePercent, 100);
            line.Add(*child, i, advance);
            previous = child;
        }
        if (!line.IsEmpty())
            closeLine();
        for (int i = 0; i < box->GetLineCount(); ++i) {
            const CEditLine* record = box->GetLine(i);
            m_nWidth = std::max(m_nWidth, record->m_nWidth);
            m_nHeight += record->m_nHeight;
        }
        if (const CEditLine* first = box->GetLine(0)) {
            m_nAscent = first->m_nAscent;
            m_nCentre = first->m_nCentre;
        }
        m_bDirty = 0;
    } catch (...) {
        // Partly set extents stay; the block lays out the rest.
    }
}

void CEditKunten::Place(CEditLayoutParams* params, BOOL vertical)
{
    try {
        if (!params || !IsVisible())
            return;
        const LONG x = params->m_nPenX;
        const LONG y = params->m_nLineTop;
        SetBoxRect(RECT{x, y, x + m_nWidth, y + m_nHeight});
        SetHitRect(BoxRect());
        m_nPage = params->m_nPage;
        CEditBox* box = GetBox(0);
        if (GetChildCount() == 0 || !box)
            return;
        LONG lineTop = y;
        for (int l = 0; l < box->GetLineCount(); ++l) {
            CEditLine* line = box->GetLine(l);
            LONG pen = x;
            for (int k = 0; k < line->m_nChildCount; ++k) {
                const int index = line->m_nFirstChild + k;
                CEditNode* child = EditChildAt(index);
                if (!child)
                    continue;
                const LONG top = lineTop + (params->m_nLineSpacing > 0 ? params->m_nLineSpacing : 0);
                PlaceChildOnLine(*child, *params, vertical, pen, top, top, *line, l, k);
                const CEditNode* next = EditChildAt(index + 1);
                const bool fullWidth = !next || IsLineEnd(*next);
                pen += fullWidth ? child->m_nWidth : MulDiv(child->m_nWidth, m_nAdvancePercent, 100);
            }
            lineTop += line->m_nHeight;
        }
    } catch (...) {
    }
}

void CEditKunten::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (IsVisible())
        CEditContainer::Draw(dc, mapper, params);
}

CEditNode* CEditKunten::HitTest(int x, int y, int& side)
{
    try {
        if (!IsVisible())
            return nullptr;
        if (CEditNode* hit = CEditContainer::HitTest(x, y, side))
            return hit;
        for (int b = 0; b < GetBoxCount(); ++b) {
            const CEditBox* box = GetBox(b);
            if (!box || box->GetLineCount() == 0)
                return nullptr;
            if (CEditNode* hit = inline_parts::HitBesideLines(*this, *box, x, y, side))
                return hit;
        }
        return inline_parts::HitAcrossLine(*this, x, y, side);
    } catch (...) {
    }
    return nullptr;
}

void CEditKunten::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nMarkKind << m_nAdvancePercent;
        CEditContainer::Serialize(ar);
        return;
    }
    LONG markKind = 0, advance = 0;
    ar >> markKind >> advance;
    CEditContainer::Serialize(ar);
    m_nMarkKind = markKind;
    m_nAdvancePercent = advance;
}

CEditNode* CEditKunten::LineNodeAbove(CEditNode* node, BOOL trackX)
{
    if (!GetBox(0))
        return nullptr;
    return NodeOnNeighbourLine(node, trackX, -1);
}

CEditNode* CEditKunten::LineNodeBelow(CEditNode* node, BOOL trackX)
{
    return NodeOnNeighbourLine(node, trackX, 1);
}

CEditOkurigana::CEditOkurigana() : CEditContainer(kKindEditOkurigana)
{
    m_bCaretStop = 0;
}

CEditOkurigana::~CEditOkurigana() = default;

void CEditOkurigana::Place(CEditLayoutParams* params, BOOL vertical)
{
    if (!params)
        return;
    // The block sets this part's height to the kanji's: its own lines may
    // be shorter.
    const LONG height = m_nHeight;
    CEditContainer::Place(params, vertical);
    const CEditBox* box = GetBox(0);
    if (!m_bEndAlign || !box)
        return;
    LONG linesHeight = 0;
    for (int i = 0; i < box->GetLineCount(); ++i)
        linesHeight += box->GetLine(i)->m_nHeight;
    const RECT placed{params->m_nPenX, params->m_nLineTop, params->m_nPenX + m_nWidth, params->m_nLineTop + height};
    CEditLayoutParams moved = *params;
    moved.m_nLineTop += height - linesHeight;
    CEditContainer::Place(&moved, vertical);
    m_nHeight = height;
    SetBoxRect(placed);
    SetHitRect(placed);
}

CEditNode* CEditOkurigana::HitTest(int x, int y, int& side)
{
    try {
        if (CEditNode* hit = CEditContainer::HitTest(x, y, side))
            return hit;
        return m_bHidden ? nullptr : inline_parts::HitAcrossLine(*this, x, y, side);
    } catch (...) {
        return nullptr;
    }
}

void CEditOkurigana::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_bEndAlign;
        CEditContainer::Serialize(ar);
        return;
    }
    LONG endAlign = 0;
    ar >> endAlign;
    CEditContainer::Serialize(ar);
    m_bEndAlign = endAlign;
}
