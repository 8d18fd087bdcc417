#include "model/CEditContainer.h"

#include "model/ArchiveBlocks.h"
#include "model/CDrawingResources.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CFloatSideRecord.h"
#include "elements/LoadedValueBounds.h"
#include "platform/Archive.h"
#include "platform/CDC.h"
#include "platform/Exceptions.h"
#include "platform/GdiObject.h"

#include <algorithm>
#include <limits>

IMPLEMENT_SERIAL(CEditBox, CObject, 1)
IMPLEMENT_SERIAL(CEditContainer, CEditNode, 1)

std::atomic<unsigned long> CEditContainer::s_layoutGeneration{0};

namespace {

constexpr COLORREF kContainerBlack = 0x000000;

LONG ContainerAbsLong(LONG v)
{
    if (v == std::numeric_limits<LONG>::min())
        return std::numeric_limits<LONG>::max();
    return v < 0 ? -v : v;
}

// Shading brush type of a background pattern.
int ShadingTypeOf(LONG pattern)
{
    return pattern >= 2 && pattern <= 6 ? static_cast<int>(pattern - 1) : 0;
}

// What a child's container reads of it when it breaks lines.
struct ChildExtents {
    LONG width, height, ascent, centre, aveCharWidth, cellHeight;
    bool operator==(const ChildExtents&) const = default;
};

} // namespace

// ---------------------------------------------------------------- fetching ahead

void CEditContainer::PrefetchChild(int index) const
{
    // A pass over the children touches most of each node's fields, and the
    // nodes are larger than anything the processor fetches ahead by itself.
    if (index < 0 || index >= GetChildCount())
        return;
    const auto* bytes = reinterpret_cast<const char*>(GetChildAt(index));
    for (size_t offset = 0; offset < sizeof(CEditNode); offset += 64)
        __builtin_prefetch(bytes + offset);
}

namespace {

ChildExtents ExtentsOf(const CEditNode& node)
{
    return ChildExtents{node.m_nWidth,  node.m_nHeight, node.m_nAscent, node.m_nCentre,
                        node.m_textMetric->tmAveCharWidth, node.m_textMetric->tmHeight};
}

} // namespace

// ================================================================ CEditLine

CEditLine::CEditLine()
{
    Reset();
}

void CEditLine::Reset()
{
    InitEditProperties();
    m_nFirstChild = -1;
    m_nLastChild = -1;
    m_nChildCount = 0;
    m_nContentCount = 0;
    m_nMaxAboveCentre = 0;
    m_nMaxBelowCentre = 0;
    m_nMaxBelowBaseline = 0;
    m_nStartX = 0;
    m_nBlankCount = 0;
    m_nFreeWidth = 0;
    m_bBrokenByWidth = 0;
    m_bMovedToWordBoundary = 0;
    m_nLineReserved = 0;
    m_nMaxFontHeight = 0;
    m_ptOrigin = POINT{};
}

void CEditLine::Store(CArchive& ar) const
{
    CEditProperties::Store(ar);
    ar << m_nFirstChild << m_nLastChild << m_nChildCount << m_nContentCount << m_nMaxAboveCentre
       << m_nMaxBelowCentre << m_nMaxBelowBaseline << m_nStartX << m_nBlankCount << m_nFreeWidth
       << m_bBrokenByWidth << m_bMovedToWordBoundary << m_nLineReserved << m_nMaxFontHeight;
}

void CEditLine::Load(CArchive& ar)
{
    CEditLine line;
    line.CEditProperties::Load(ar);
    ar >> line.m_nFirstChild >> line.m_nLastChild >> line.m_nChildCount >> line.m_nContentCount >>
        line.m_nMaxAboveCentre >> line.m_nMaxBelowCentre >> line.m_nMaxBelowBaseline >> line.m_nStartX >>
        line.m_nBlankCount >> line.m_nFreeWidth >> line.m_bBrokenByWidth >> line.m_bMovedToWordBoundary >>
        line.m_nLineReserved >> line.m_nMaxFontHeight;
    using loaded_bounds::IsExtent;
    using loaded_bounds::IsNumber;
    loaded_bounds::Require(IsNumber(line.m_nFirstChild) && IsNumber(line.m_nLastChild) &&
                           IsNumber(line.m_nChildCount) && IsNumber(line.m_nContentCount) &&
                           IsExtent(line.m_nMaxAboveCentre) && IsExtent(line.m_nMaxBelowCentre) &&
                           IsExtent(line.m_nMaxBelowBaseline) && IsExtent(line.m_nStartX) &&
                           IsNumber(line.m_nBlankCount) && IsExtent(line.m_nFreeWidth) &&
                           loaded_bounds::IsLength(line.m_nMaxFontHeight));
    *this = line;
}

void CEditLine::TrackChild(const CEditNode& child)
{
    m_nMaxFontHeight = std::max(m_nMaxFontHeight, ContainerAbsLong(child.Format().m_logFont.lfHeight));
    m_nAscent = std::max(m_nAscent, child.m_nAscent);
    m_nCentre = std::max(m_nCentre, child.m_nCentre);
    m_nMaxBelowCentre = std::max(m_nMaxBelowCentre, child.m_nHeight - child.m_nCentre);
    m_nMaxBelowBaseline = std::max(m_nMaxBelowBaseline, child.m_nHeight - child.m_nAscent);
    UpdateHeight();
}

void CEditLine::UpdateHeight()
{
    m_nHeight = std::max(m_nCentre + m_nMaxBelowCentre, m_nAscent + m_nMaxBelowBaseline);
}

// ================================================================ CEditBox

CEditBox::CEditBox() = default;

CEditBox::~CEditBox() = default;

CEditLine* CEditBox::GetLine(int index)
{
    if (index < 0 || index >= GetLineCount())
        return nullptr;
    return &m_lines[static_cast<size_t>(index)];
}

const CEditLine* CEditBox::GetLine(int index) const
{
    return const_cast<CEditBox*>(this)->GetLine(index);
}

BOOL CEditBox::SetLine(int index, const CEditLine& line)
{
    CEditLine* target = GetLine(index);
    if (!target)
        return FALSE;
    *target = line;
    return TRUE;
}

void CEditBox::SetLineAtGrow(int index, const CEditLine& line)
{
    SetLineAtGrow(index, CEditLine(line));
}

// The line's placed position, with a record of its own far down the canvas,
// moves in with it.
void CEditBox::SetLineAtGrow(int index, CEditLine&& line)
{
    if (index < 0)
        throw CInvalidArgException();
    if (index == GetLineCount()) {
        m_lines.push_back(std::move(line));
        return;
    }
    if (index > GetLineCount())
        m_lines.resize(static_cast<size_t>(index) + 1);
    m_lines[static_cast<size_t>(index)] = std::move(line);
}

void CEditBox::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD>(m_lines.size()));
        for (const CEditLine& line : m_lines)
            line.Store(ar);
        return;
    }
    const DWORD count = ar.ReadCount();
    ar.CheckRemaining(count, CEditLine::kArchiveSize);
    std::vector<CEditLine> lines(count);
    for (CEditLine& line : lines)
        line.Load(ar);
    m_lines.swap(lines);
}

// ================================================================ CEditContainer

CEditContainer::CEditContainer() : CEditNode(0) {}

CEditContainer::CEditContainer(DWORD kind) : CEditNode(kind) {}

CEditContainer::~CEditContainer() = default;

// ---------------------------------------------------------------- boxes

void CEditContainer::DeleteBoxes()
{
    m_boxes.clear();
}

void CEditContainer::SetBoxAtGrow(int index, CEditBox* box)
{
    if (index < 0) {
        delete box;
        throw CInvalidArgException();
    }
    if (index >= GetBoxCount())
        m_boxes.resize(static_cast<size_t>(index) + 1);
    m_boxes[static_cast<size_t>(index)].reset(box);
}

// ---------------------------------------------------------------- queries

CEditContainer* CEditContainer::FromNode(CQVXMLNode* node)
{
    CEditNode* edit = AsEditNode(node);
    return edit ? edit->AsEditContainer() : nullptr;
}

const CEditContainer* CEditContainer::AsContainer(const CEditNode* node)
{
    return node ? node->AsEditContainer() : nullptr;
}

BOOL CEditContainer::IsShown() const
{
    for (const CQVXMLNode* node = this; node; node = node->GetParent()) {
        const CEditNode* edit = node->AsEditNode();
        if (!edit)
            return IsVisible();
        if (edit->m_bHidden)
            return FALSE;
    }
    return TRUE;
}

CEditNode* CEditContainer::EditChildAt(int index) const
{
    return AsEditNode(GetChildAt(index));
}

LONG CEditContainer::FloatSideOf(const CEditNode& node)
{
    const auto* record = dynamic_cast<const CFloatSideRecord*>(&node);
    return record ? record->m_nFloatSide : 0;
}

CEditNode* CEditContainer::FirstCaretLeaf()
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CQVXMLNode* child = GetChildAt(i);
        if (child && HasKindFlag(child->m_nKind, kKindFlagEditNode))
            return dynamic_cast<CEditNode*>(child);
    }
    return nullptr;
}

CEditNode* CEditContainer::LineEndOf(CEditNode* child)
{
    const int index = child ? IndexOfChild(child) : -1;
    if (index < 0)
        return nullptr;
    for (int i = index; i < GetChildCount(); ++i) {
        CQVXMLNode* node = GetChildAt(i);
        if (node && HasKindFlag(node->m_nKind, kKindFlagLineEnd))
            return dynamic_cast<CEditNode*>(node);
    }
    return nullptr;
}

CEditNode* CEditContainer::FirstLineEnd()
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CQVXMLNode* node = GetChildAt(i);
        if (node && HasKindFlag(node->m_nKind, kKindFlagLineEnd))
            return dynamic_cast<CEditNode*>(node);
    }
    return nullptr;
}

LONG CEditContainer::AlignmentOfLine(CEditNode* child)
{
    const auto* lineProps = dynamic_cast<const CBlockLineRelatedProperties*>(LineEndOf(child));
    return lineProps ? lineProps->m_nTextAlign : 0;
}

CEditNode* CEditContainer::HitTest(int x, int y, int& side)
{
    if (m_bHidden)
        return nullptr;
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = EditChildAt(i);
        if (!child || child->m_bHidden)
            continue;
        if (CEditNode* hit = child->HitTest(x, y, side))
            return hit;
    }
    return nullptr;
}

CEditNode* CEditContainer::HitLineMargins(int x, int y, int& side) const
{
    for (int b = 0; b < GetBoxCount(); ++b) {
        const CEditBox* box = GetBox(b);
        for (int l = 0; box && l < box->GetLineCount(); ++l) {
            const CEditLine& line = *box->GetLine(l);
            if (line.m_nChildCount <= 0 || y < line.BoxRect().top || y > line.BoxRect().bottom)
                continue;
            CEditNode* first = EditChildAt(line.m_nFirstChild);
            CEditNode* last = EditChildAt(line.m_nFirstChild + line.m_nChildCount - 1);
            if (first && x >= line.BoxRect().left && x <= first->CanvasHit().left) {
                side = 0;
                return first;
            }
            if (last && x >= last->CanvasHit().right && x <= line.BoxRect().right) {
                side = 1;
                return last;
            }
        }
    }
    return nullptr;
}

CEditNode* CEditContainer::HitTestWithLineMargins(int x, int y, int& side)
{
    try {
        if (CEditNode* hit = CEditContainer::HitTest(x, y, side))
            return hit;
        return HitLineMargins(x, y, side);
    } catch (...) {
        return nullptr;
    }
}

// ---------------------------------------------------------------- incremental layout

CEditContainer::LayoutInputs CEditContainer::InputsOf(const CEditLayoutParams* params, const CEditMapper* mapper)
{
    LayoutInputs inputs;
    if (params) {
        inputs.availWidth = params->m_nAvailWidth;
        inputs.passThrough = params->m_nPassThrough;
        inputs.lineSpacing = params->m_nLineSpacing;
        inputs.letterSpacing = params->m_nLetterSpacing;
    }
    inputs.vertical = mapper && mapper->IsVertical() ? 1 : 0;
    return inputs;
}

BOOL CEditContainer::BeginIncrementalMeasure(const LayoutInputs& inputs)
{
    m_bMustBreak = !CanKeepBreaking(inputs);
    m_bChangedInMeasure = m_bMustBreak;
    return !m_bMustBreak;
}

void CEditContainer::MeasureTrackedChild(CEditNode* child, CDC* dc, CEditMapper* mapper, CEditLayoutParams* record)
{
    if (!child)
        return;
    // A text leaf measures itself only while it is dirty: a clean one has
    // nothing to do and nothing to report.
    if (IsTextLeaf(*child) && !child->m_bDirty)
        return;
    const BOOL wasDirty = child->m_bDirty;
    const ChildExtents before = ExtentsOf(*child);
    child->Measure(dc, mapper, record);
    if (wasDirty || !(ExtentsOf(*child) == before)) {
        m_bMustBreak = TRUE;
        m_bChangedInMeasure = TRUE;
        return;
    }
    const CEditContainer* container = AsContainer(child);
    if (container && container->ChangedInLastMeasure())
        m_bChangedInMeasure = TRUE;
}

BOOL CEditContainer::CanKeepBreaking(const LayoutInputs& inputs) const
{
    if (!m_bHasBreaking || m_bDirty || !(inputs == m_lastInputs))
        return FALSE;
    // Every change of the child array marks the container (OnChildrenChanged):
    // without the mark the children are those of the last breaking.
    if (!IsChangedBelow())
        return TRUE;
    return m_nChildArrayChanges == m_nChildArrayChangesBroken;
}

void CEditContainer::OnChildrenChanged()
{
    ++m_nChildArrayChanges;
    CEditNode::OnChildrenChanged();
}

void CEditContainer::KeepBreaking()
{
    // Something below was measured again: its children must be placed
    // again even where this container's lines stay.
    if (m_bChangedInMeasure)
        m_placeKeys.clear();
    ClearChangedBelow();
}

void CEditContainer::KeepBreakingFor(const LayoutInputs& inputs)
{
    m_lastInputs = inputs;
    KeepBreaking();
}

void CEditContainer::KeepBreakingForExtra(int n, LONG value)
{
    m_lastInputs.extra[n] = value;
    m_bChangedInMeasure = FALSE;
    KeepBreaking();
}

void CEditContainer::CommitBreaking(const LayoutInputs& inputs)
{
    const int count = GetChildCount();
    m_nChildArrayChangesBroken = m_nChildArrayChanges;
    m_nonLeafChildren.clear();
    for (int i = 0; i < count; ++i) {
        const CQVXMLNode* child = GetChildAt(i);
        if (child && !HasKindFlag(child->m_nKind, kKindFlagTextLeaf))
            m_nonLeafChildren.push_back(i);
    }
    CommitDealing(inputs);
}

void CEditContainer::CommitDealing(const LayoutInputs& inputs)
{
    m_bHasBreaking = TRUE;
    m_bChangedInMeasure = TRUE;
    m_bMustBreak = FALSE;
    m_lastInputs = inputs;
    m_placeKeys.clear();
    m_alignScan = AlignmentScan{};
    m_bDirty = 0;
    ClearChangedBelow();
    NoteLayoutWork();
}

void CEditContainer::ForgetBreaking()
{
    // The next measure visits every child: nothing below needs remembering.
    ClearChangedBelow();
    NoteLayoutWork();
    m_bHasBreaking = FALSE;
    m_bChangedInMeasure = TRUE;
    m_nonLeafChildren.clear();
    m_placeKeys.clear();
    m_alignScan = AlignmentScan{};
}

CEditContainer::PlaceKey CEditContainer::PlaceKeyOf(const CEditLayoutParams* params, BOOL vertical)
{
    PlaceKey key{};
    key.penX = params->m_nPenX;
    key.lineTop = params->m_nLineTop;
    key.lineAscent = params->m_nLineAscent;
    key.lineCentre = params->m_nLineCentre;
    key.page = params->m_nPage;
    key.lineSpacing = params->m_nLineSpacing;
    key.letterSpacing = params->m_nLetterSpacing;
    key.vertical = vertical ? 1 : 0;
    return key;
}

BOOL CEditContainer::CanKeepPlacement(const CEditLayoutParams* params, BOOL vertical) const
{
    const LONG box = params ? params->m_nBoxIndex : -1;
    if (m_bHasBreaking && box >= 0 && static_cast<size_t>(box) < m_placeKeys.size()) {
        const PlacedBox& placed = m_placeKeys[static_cast<size_t>(box)];
        if (placed.valid && placed.key == PlaceKeyOf(params, vertical))
            return TRUE;
    }
    // The caller places the box anew.
    NoteLayoutWork();
    return FALSE;
}

BOOL CEditContainer::PlacementMovedBy(const CEditLayoutParams* params, BOOL vertical, LONG& dx, LONG& dy,
                                      LONG& page)
{
    const LONG box = params ? params->m_nBoxIndex : -1;
    if (!m_bHasBreaking || box < 0 || static_cast<size_t>(box) >= m_placeKeys.size())
        return FALSE;
    PlacedBox& placed = m_placeKeys[static_cast<size_t>(box)];
    PlaceKey moved = PlaceKeyOf(params, vertical);
    const PlaceKey now = moved;
    moved.penX = placed.key.penX;
    moved.lineTop = placed.key.lineTop;
    moved.page = placed.key.page;
    if (!placed.valid || !(moved == placed.key)) {
        placed.valid = false;
        return FALSE;
    }
    dx = now.penX - placed.key.penX;
    dy = now.lineTop - placed.key.lineTop;
    page = now.page == placed.key.page ? 0 : now.page;
    return TRUE;
}

BOOL CEditContainer::LastPlacementOf(int box, CEditLayoutParams& record, BOOL& vertical) const
{
    if (!m_bHasBreaking || box < 0 || static_cast<size_t>(box) >= m_placeKeys.size())
        return FALSE;
    const PlacedBox& placed = m_placeKeys[static_cast<size_t>(box)];
    if (!placed.valid)
        return FALSE;
    record.m_nPenX = placed.key.penX;
    record.m_nLineTop = placed.key.lineTop;
    record.m_nLineAscent = placed.key.lineAscent;
    record.m_nLineCentre = placed.key.lineCentre;
    record.m_nPage = placed.key.page;
    record.m_nLineSpacing = placed.key.lineSpacing;
    record.m_nLetterSpacing = placed.key.letterSpacing;
    vertical = placed.key.vertical;
    return TRUE;
}

void CEditContainer::CommitPlacement(const CEditLayoutParams* params, BOOL vertical)
{
    if (!params || params->m_nBoxIndex < 0 || !m_bHasBreaking)
        return;
    const size_t box = static_cast<size_t>(params->m_nBoxIndex);
    if (box >= m_placeKeys.size())
        m_placeKeys.resize(box + 1);
    m_placeKeys[box].key = PlaceKeyOf(params, vertical);
    m_placeKeys[box].valid = true;
}

// ---------------------------------------------------------------- measure

void CEditContainer::FitLineEnd(CEditNode& lineEnd, const CEditNode* previousOnLine, BOOL firstOnLine)
{
    lineEnd.m_nWidth = firstOnLine ? lineEnd.m_textMetric->tmAveCharWidth : 0;
    if (previousOnLine && IsTextLeaf(*previousOnLine)) {
        lineEnd.m_textMetric = previousOnLine->m_textMetric;
        lineEnd.m_nHeight = previousOnLine->m_nHeight;
        lineEnd.m_nAscent = previousOnLine->m_nAscent;
        lineEnd.m_nCentre = previousOnLine->m_nCentre;
    }
}

void CEditContainer::RemeasureLineEnds(CDC* dc, CEditMapper* mapper, const CEditLayoutParams& record)
{
    // The width of an empty line and the height of a line end left alone
    // are then those of a first layout.
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = EditChildAt(i);
        if (!child || !IsLineEnd(*child) || child->m_bDirty)
            continue;
        child->m_bDirty = 1;
        CEditLayoutParams childRecord = record;
        child->Measure(dc, mapper, &childRecord);
    }
}

CEditLayoutParams CEditContainer::ChildRecord(const LayoutInputs& inputs)
{
    CEditLayoutParams record;
    record.m_nAvailWidth = inputs.availWidth;
    record.m_nChildAvailWidth = inputs.availWidth;
    record.m_nPassThrough = inputs.passThrough;
    record.m_nLineSpacing = inputs.lineSpacing;
    record.m_nLetterSpacing = inputs.letterSpacing;
    return record;
}

void CEditContainer::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    try {
        if (!IsShown()) {
            m_nWidth = m_nHeight = m_nAscent = m_nCentre = 0;
            DeleteBoxes();
            ForgetBreaking();
            return;
        }
        const LayoutInputs inputs = InputsOf(params, mapper);
        // Text leaves are visited only when something below changed.
        if (BeginIncrementalMeasure(inputs) && !IsChangedBelow())
            MeasureNonLeafChildren(dc, mapper, ChildRecord(inputs));
        else
            MeasureAllChildren(dc, mapper, inputs);
        if (!m_bMustBreak) {
            KeepBreaking();
            return;
        }
        RemeasureLineEnds(dc, mapper, ChildRecord(inputs));
        m_nWidth = m_nHeight = m_nAscent = m_nCentre = 0;
        BreakIntoLines(inputs);
        CommitBreaking(inputs);
    } catch (...) {
        // What was built stays; the next measure starts afresh.
        ForgetBreaking();
    }
}

void CEditContainer::MeasureAllChildren(CDC* dc, CEditMapper* mapper, const LayoutInputs& inputs)
{
    // Text leaves that measure themselves share one font object while
    // their fonts are the same.
    CFont sharedFont;
    const CEditNode* sharedFontOf = nullptr;
    const int count = GetChildCount();
    for (int i = 0; i < count; ++i) {
        PrefetchChild(i + kPrefetchDistance);
        CEditNode* child = EditChildAt(i);
        // A clean text leaf has nothing to measure.
        if (!child || (IsTextLeaf(*child) && !child->m_bDirty))
            continue;
        CEditLayoutParams record = ChildRecord(inputs);
        if (IsTextLeaf(*child)) {
            if (!sharedFontOf || !child->IsSameFont(*sharedFontOf)) {
                sharedFont.DeleteObject();
                sharedFontOf = child->CreateLayoutFont(&sharedFont, mapper) ? child : nullptr;
            }
            record.m_hReuseFont = sharedFontOf ? static_cast<HFONT>(sharedFont) : nullptr;
        }
        MeasureTrackedChild(child, dc, mapper, &record);
    }
}

void CEditContainer::MeasureNonLeafChildren(CDC* dc, CEditMapper* mapper, const CEditLayoutParams& record)
{
    for (const int index : m_nonLeafChildren) {
        CEditLayoutParams childRecord = record;
        MeasureTrackedChild(EditChildAt(index), dc, mapper, &childRecord);
    }
}

void CEditContainer::MarkLayoutDirty(CEditNode* node)
{
    if (node)
        node->MarkLayoutChanged();
}

void CEditContainer::CloseLine(CEditBox& box, CEditLine& line, int& lineNumber, LONG& totalHeight, LONG lineSpacing)
{
    if (lineSpacing > 0)
        line.m_nHeight = loaded_bounds::ClampedSum(line.m_nHeight, 2 * LONGLONG(lineSpacing));
    totalHeight = loaded_bounds::ClampedSum(totalHeight, line.m_nHeight);
    box.SetLineAtGrow(lineNumber, line);
    line.Reset();
    ++lineNumber;
}

void CEditContainer::BreakIntoLines(const LayoutInputs& inputs)
{
    const LONG avail = inputs.availWidth;
    // The boxes are rebuilt; box 0 keeps its line storage for the new lines.
    std::unique_ptr<CEditBox> reused;
    if (!m_boxes.empty())
        reused = std::move(m_boxes[0]);
    DeleteBoxes();
    CEditBox* box = reused ? reused.release() : new CEditBox;
    box->RemoveAllLines();
    SetBoxAtGrow(0, box);
    box->SetIndex(0);
    box->m_nWidth = avail;

    LONG totalHeight = 0;
    LONG floatWidth = 0;
    LONG floatBottom = 0;
    LONG greatestLineWidth = 0;
    LONG greatestAscent = 0;
    LONG greatestCentre = 0;
    int lineNumber = 0;
    CEditLine line;
    CEditNode* previousOnLine = nullptr;

    auto closeLine = [&] {
        greatestLineWidth = std::max(greatestLineWidth, line.m_nWidth);
        greatestAscent = std::max<LONG>(greatestAscent, line.m_nAscent);
        greatestCentre = std::max<LONG>(greatestCentre, line.m_nCentre);
        CloseLine(*box, line, lineNumber, totalHeight, inputs.lineSpacing);
        previousOnLine = nullptr;
    };

    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = EditChildAt(i);
        if (!child)
            continue;
        const BOOL lineEnd = IsLineEnd(*child);
        // A child that does not fit opens a new line only when the current
        // line already holds something: an empty line would gain nothing.
        // A line end always ends the line it stands on.
        if (line.m_nChildCount > 0) {
            BOOL newLine = previousOnLine && IsLineEnd(*previousOnLine);
            if (!newLine && !lineEnd) {
                const LONGLONG needed = LONGLONG(line.m_nWidth) + child->m_nWidth;
                newLine = needed > avail || (totalHeight < floatBottom && needed > avail - floatWidth);
            }
            if (newLine)
                closeLine();
        }

        if (lineEnd)
            FitLineEnd(*child, previousOnLine, line.m_nChildCount == 0);

        if (IsFloatingBlock(*child)) {
            const LONG side = FloatSideOf(*child);
            if (side == kFloatSideLeft || side == kFloatSideRight) {
                m_nWidth = std::max(m_nWidth, avail);
                floatWidth = child->m_nWidth;
                floatBottom = std::max(floatBottom, totalHeight + child->m_nHeight);
            }
            child->m_nBoxIndex = 0;
            continue;
        }

        if (line.m_nFirstChild < 0)
            line.m_nFirstChild = i;
        child->m_nBoxIndex = 0;
        child->SetStoredDisplayLine(lineNumber);
        child->SetIndexInLine(line.m_nChildCount);
        ++line.m_nChildCount;
        line.m_nWidth = loaded_bounds::ClampedSum(line.m_nWidth, child->m_nWidth);
        line.TrackChild(*child);
        previousOnLine = child;
    }
    if (line.m_nChildCount > 0)
        closeLine();

    box->m_nHeight = std::max(totalHeight, floatBottom);
    m_nWidth = std::max(m_nWidth, greatestLineWidth);
    m_nHeight = std::max(totalHeight, floatBottom);
    m_nAscent = greatestAscent;
    m_nCentre = std::max(greatestCentre, m_nHeight / 2);
    if (inputs.lineSpacing > 0) {
        m_nAscent = loaded_bounds::ClampedSum(m_nAscent, inputs.lineSpacing);
        m_nCentre = loaded_bounds::ClampedSum(m_nCentre, inputs.lineSpacing);
    }
}

// ---------------------------------------------------------------- place

LONG CEditContainer::AlignedX(LONG left, LONG width, LONG lineWidth, LONG alignment)
{
    switch (alignment) {
    case 1:
        return left + (width - lineWidth) / 2;
    case 2:
        return left + width - lineWidth;
    default:
        return left;
    }
}

void CEditContainer::Place(CEditLayoutParams* params, BOOL vertical)
{
    if (!params || m_bHidden)
        return;
    SetBoxRect(RECT{params->m_nPenX, params->m_nLineTop, params->m_nPenX + m_nWidth, params->m_nLineTop + m_nHeight});
    SetHitRect(BoxRect());
    if (CanKeepPlacement(params, vertical))
        return;
    try {
        if (PlaceBox(params, vertical))
            CommitPlacement(params, vertical);
    } catch (...) {
        // What was placed stays.
    }
}

BOOL CEditContainer::PlaceBox(CEditLayoutParams* params, BOOL vertical)
{
    const LONG boxIndex = params->m_nBoxIndex;
    CEditBox* box = GetBox(boxIndex);
    if (GetChildCount() == 0 || !box)
        return TRUE;
    if (box->GetLineCount() == 0)
        return TRUE;

    const LONG left = params->m_nPenX;
    const LONG top = params->m_nLineTop;
    int lineNumber = 0;
    CEditLine* line = box->GetLine(0);
    LONG y = top;
    LONG floatWidth = 0;
    LONG floatBottom = 0;
    LONG floatSide = 0;
    int placedOnLine = 0;
    BOOL started = FALSE;
    LONG x = left;

    // Start of the current line: beside a left or right floating block the
    // line stands in the width the block leaves free (the measure broke it
    // to that width), so that no text is drawn over a block on the left.
    auto alignLine = [&](int fromChild) {
        const BOOL besideFloat = (y - top) < floatBottom;
        const LONG width = besideFloat ? m_nWidth - floatWidth : m_nWidth;
        const LONG start = besideFloat && floatSide == kFloatSideLeft ? left + floatWidth : left;
        x = AlignedX(start, width, line->m_nWidth, AlignmentFrom(fromChild));
    };
    auto nextLine = [&](int fromChild) -> BOOL {
        y += line->m_nHeight;
        line = box->GetLine(++lineNumber);
        if (!line)
            return FALSE;
        placedOnLine = 0;
        alignLine(fromChild);
        return TRUE;
    };

    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = EditChildAt(i);
        if (!child || child->BoxIndex() < boxIndex)
            continue;
        if (child->BoxIndex() > boxIndex)
            break;
        if (!started) {
            alignLine(i);
            started = TRUE;
        }

        if (IsFloatingBlock(*child)) {
            // A block after another child stands on the next line: after a
            // complete line the placing moves on to that line; inside a line,
            // or after the last one, the block alone goes below it and the
            // text stays where it is. The pen does not advance past the block.
            LONG floatY = y;
            if (i > 0 && placedOnLine > 0) {
                if (placedOnLine >= line->m_nChildCount && box->GetLine(lineNumber + 1)) {
                    nextLine(i);
                    floatY = y;
                } else {
                    floatY = y + line->m_nHeight;
                }
            }
            const LONG side = FloatSideOf(*child);
            LONG floatX = x;
            if (side == kFloatSideLeft)
                floatX = left;
            else if (side == kFloatSideRight)
                floatX = left + m_nWidth - child->m_nWidth;
            CEditLayoutParams record = LinePlacement(*params, floatX, floatY, *line);
            child->Place(&record, vertical);
            child->m_nPage = params->m_nPage;
            if (side == kFloatSideLeft || side == kFloatSideRight) {
                floatWidth = child->m_nWidth;
                floatBottom = std::max(floatBottom, (floatY - top) + child->m_nHeight);
                floatSide = side;
                if (placedOnLine == 0)
                    alignLine(i);
            }
            continue;
        }

        if (placedOnLine >= line->m_nChildCount && !nextLine(i))
            return FALSE;

        const LONG textTop = params->m_nLineSpacing > 0 ? y + params->m_nLineSpacing : y;
        PlaceChildOnLine(*child, *params, vertical, x, y, textTop, *line, lineNumber, placedOnLine);
        x += child->m_nWidth;
        ++placedOnLine;
    }
    return TRUE;
}

CEditLayoutParams CEditContainer::LinePlacement(const CEditLayoutParams& params, LONG penX, LONG lineTop,
                                                const CEditLine& line)
{
    CEditLayoutParams record;
    record.m_nPenX = penX;
    record.m_nLineTop = lineTop;
    record.m_nLineAscent = line.m_nAscent;
    record.m_nLineCentre = line.m_nCentre;
    record.m_nPage = params.m_nPage;
    record.m_nLineSpacing = params.m_nLineSpacing;
    record.m_nLetterSpacing = params.m_nLetterSpacing;
    return record;
}

void CEditContainer::PlaceChildOnLine(CEditNode& child, const CEditLayoutParams& params, BOOL vertical, LONG x,
                                      LONG lineTop, LONG textTop, CEditLine& line, int lineNumber, int placedOnLine)
{
    CEditLayoutParams record = LinePlacement(params, x, textTop, line);
    child.Place(&record, vertical);
    child.m_nPage = params.m_nPage;
    child.SetHitRect(RECT{x, lineTop, x + child.m_nWidth, lineTop + line.m_nHeight});
    child.SetStoredDisplayLine(lineNumber);
    child.SetIndexInLine(placedOnLine);
    if (placedOnLine == 0)
        line.SetBoxRect(RECT{x, lineTop, x + line.m_nWidth, lineTop + line.m_nHeight});
}

LONG CEditContainer::AlignmentFrom(int childIndex) const
{
    const int count = GetChildCount();
    if (childIndex < 0 || childIndex >= count)
        return 0;
    // Lines are aligned one after the other: the line end found for one
    // line answers every later line up to it. The answer stands until the
    // lines are broken again, and only while the same node is at the
    // remembered index of an unchanged child count.
    const bool remembered = m_alignScan.count == count && childIndex >= m_alignScan.from &&
                            childIndex <= m_alignScan.found &&
                            (m_alignScan.found == count || GetChildAt(m_alignScan.found) == m_alignScan.lineEnd);
    if (!remembered) {
        int i = childIndex;
        while (i < count && !HasKindFlag(GetChildAt(i)->m_nKind, kKindFlagLineEnd)) {
            PrefetchChild(i + 2 * kPrefetchDistance);
            ++i;
        }
        const CQVXMLNode* lineEnd = i < count ? GetChildAt(i) : nullptr;
        m_alignScan = AlignmentScan{count, childIndex, i, lineEnd,
                                    dynamic_cast<const CBlockLineRelatedProperties*>(lineEnd)};
    }
    // The value itself is read every time: only the cast is remembered.
    return m_alignScan.lineProps ? m_alignScan.lineProps->m_nTextAlign : 0;
}

// ---------------------------------------------------------------- draw

BOOL CEditContainer::InFilter(const CEditNode& child, const CEditBox* filter)
{
    return !filter || child.BoxIndex() == filter->Index();
}

void CEditContainer::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!dc || m_bHidden)
        return;
    try {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextAlign(TA_BASELINE | TA_LEFT);
        if (GetChildCount() == 0)
            return;
        const CEditBox* filter = params ? params->m_pBoxFilter : nullptr;
        DrawBackgrounds(dc, mapper, filter);
        DrawChildren(dc, mapper, params, filter);
        DrawDecorations(dc, mapper, params, filter);
        if (filter && params) {
            CEditNode* last = nullptr;
            for (int i = 0; i < GetChildCount(); ++i) {
                CEditNode* child = EditChildAt(i);
                if (child && InFilter(*child, filter))
                    last = child;
            }
            params->m_pLastDrawn = last;
        }
    } catch (...) {
        // What was drawn stays.
    }
}

void CEditContainer::DrawBackgrounds(CDC* dc, CEditMapper* mapper, const CEditBox* filter)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = EditChildAt(i);
        if (!child || !IsTextLeaf(*child) || !InFilter(*child, filter) || child->Format().m_crBackground == kNoBackground)
            continue;
        RECT rect = child->CanvasBox();
        if (mapper)
            mapper->LRectToDRect(&rect);
        CGdiObject* previousBrush = dc->SelectObject(GetSolidBrush(child->Format().m_crBackground));
        CPen* previousPen = dc->SelectObject(GetSolidPen(child->Format().m_crBackground));
        const int previousRop = dc->SetROP2(R2_COPYPEN);
        dc->Rectangle(&rect);
        dc->SetROP2(previousRop);
        if (previousPen)
            dc->SelectObject(previousPen);
        if (previousBrush)
            dc->SelectObject(previousBrush);
    }
    dc->SetTextColor(kContainerBlack);
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = EditChildAt(i);
        if (!child || !IsTextLeaf(*child) || !InFilter(*child, filter) || child->Format().m_nBackgroundPattern <= 0)
            continue;
        RECT rect = child->CanvasBox();
        if (mapper)
            mapper->LRectToDRect(&rect);
        if (CBrush* brush = GetShadingPatternBrush(ShadingTypeOf(child->Format().m_nBackgroundPattern)))
            dc->FillRect(&rect, brush);
    }
}

// A text leaf whose box lies wholly before or after the shown stretch: a
// paragraph pages long draws only the lines in view. A text leaf with no
// box yet (measured, or put in, and not placed) stands nowhere in it
// either: drawn, it would land at the canvas origin, and a long paragraph
// waiting for its placing would draw every character it holds.
static bool OutsideShownArea(const CEditNode& child, const CEditLayoutParams* params)
{
    const RECT* area = params ? params->m_pShownArea : nullptr;
    if (!area || !CEditContainer::IsTextLeaf(child))
        return false;
    const RECT box = child.CanvasBox();
    if (box.right <= box.left && box.bottom <= box.top)
        return true;
    return box.bottom < area->top || box.top > area->bottom;
}

void CEditContainer::DrawChildren(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params, const CEditBox* filter)
{
    CFont font;
    HGDIOBJ previousFont = nullptr;
    BOOL fontSelected = FALSE;
    const CEditNode* lastLeaf = nullptr;
    auto releaseFont = [&] {
        if (fontSelected) {
            dc->SelectObject(previousFont);
            fontSelected = FALSE;
        }
        font.DeleteObject();
    };
    try {
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* child = EditChildAt(i);
            if (!child || !InFilter(*child, filter) || OutsideShownArea(*child, params))
                continue;
            if (IsTextLeaf(*child) && (!lastLeaf || !child->IsSameFont(*lastLeaf))) {
                releaseFont();
                if (child->CreateDrawFont(&font, mapper)) {
                    previousFont = dc->SelectObject(static_cast<HGDIOBJ>(static_cast<HFONT>(font)));
                    fontSelected = TRUE;
                }
                lastLeaf = child;
            }
            // The shared font is the font of the text leaves it was made
            // for; other children (numbers, labels, blocks) draw in their own.
            CEditLayoutParams record;
            if (fontSelected && IsTextLeaf(*child))
                record.m_hReuseFont = static_cast<HFONT>(font);
            child->Draw(dc, mapper, &record);
        }
    } catch (...) {
        releaseFont();
        throw;
    }
    releaseFont();
}

// ---------------------------------------------------------------- archive

void CEditContainer::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreContainer(ar);
    else
        LoadContainer(ar);
}

void CEditContainer::StoreContainer(CArchive& ar)
{
    StoreCountedBlock<CBlockMarginProperties>(ar, *this);
    StoreCountedBlock<CBlockLineRelatedProperties>(ar, *this);
    ar << static_cast<LONG>(GetBoxCount());
    for (const auto& box : m_boxes) {
        if (box) {
            box->Serialize(ar);
        } else {
            CEditBox empty;
            empty.Serialize(ar);
        }
    }
    CEditNode::Serialize(ar);
}

void CEditContainer::LoadContainer(CArchive& ar)
{
    CBlockMarginProperties margins;
    LoadCountedBlock(ar, margins);
    CBlockLineRelatedProperties lineProps;
    LoadCountedBlock(ar, lineProps);
    LONG boxCount = 0;
    ar >> boxCount;
    // Each box takes at least its two-byte line count.
    ar.CheckRemaining(boxCount, 2);
    std::vector<std::unique_ptr<CEditBox>> boxes;
    boxes.reserve(static_cast<size_t>(boxCount));
    for (LONG i = 0; i < boxCount; ++i) {
        auto box = std::make_unique<CEditBox>();
        box->SetIndex(i);
        box->Serialize(ar);
        boxes.push_back(std::move(box));
    }
    CEditNode::Serialize(ar);

    static_cast<CBlockMarginProperties&>(*this) = margins;
    static_cast<CBlockLineRelatedProperties&>(*this) = lineProps;
    m_boxes.swap(boxes);
    ForgetBreaking();
}

// ================================================================ line nodes

CEditNode* CEditContainer::NodeOnLine(const CEditLine& line, LONG targetX)
{
    // Paragraph lines know their last child; other lines hold no floating
    // block, so their count reaches it.
    const int last = line.m_nLastChild >= 0 ? line.m_nLastChild : line.m_nFirstChild + line.m_nChildCount - 1;
    CEditNode* found = nullptr;
    for (int k = line.m_nFirstChild; k >= 0 && k <= last; ++k) {
        CEditNode* child = EditChildAt(k);
        if (!child || IsFloatingBlock(*child))
            continue;
        if (targetX >= child->CanvasHit().left && targetX < child->CanvasHit().right)
            return child;
        found = child;
    }
    return found;
}

CEditNode* CEditContainer::NodeOnNeighbourLine(CEditNode* node, BOOL trackX, LONG step)
{
    if (!node)
        return nullptr;
    const CEditBox* box = GetBox(0);
    const LONG n = node->DisplayLine();
    const LONG target = n + step;
    if (!box || n < 0 || target < 0 || target >= box->GetLineCount())
        return node;
    CEditNode* found = NodeOnLine(*box->GetLine(target), trackX ? node->CanvasHit().left : -1);
    return found ? found : node;
}
