// The layout of the document root: measure passes over the paragraphs, the
// dealing of their boxes over columns and pages, one page laid out and
// drawn at its own origin, and what the root remembers of all that to lay
// out again only what changed (see "Incremental layout" in CEditPrint.h).
#include "model/CEditPrint.h"

#include "model/CEditKimeiran.h"
#include "model/ColumnRooms.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CEditSentence.h"
#include "elements/LoadedValueBounds.h"
#include "platform/Archive.h"

#include <algorithm>
#include <limits>

namespace {

// Children whose fields a measure pass reads are fetched this far ahead:
// a pass over an unchanged document is bound by memory latency.
constexpr int kLayoutPrefetchDistance = 12;

// The record's fields that carry the root's figures to its paragraphs:
// the fourth and seventh integers the body height, the sixth the column
// width and the eighth the column number.
void SetBodyFigures(CEditLayoutParams& record, LONG bodyHeight, LONG columnWidth, LONG column)
{
    record.m_nPassThrough = bodyHeight;
    record.m_nReserved6 = bodyHeight;
    record.m_nReserved5 = columnWidth;
    record.m_nReserved7 = column;
}

// The records now are the records before moved as a whole: every box keeps
// its width, column and body figures and moves by the same distance and
// the same number of pages.
template <typename Dealt>
BOOL IsMoveOf(const Dealt* before, const Dealt* now, int count)
{
    for (int b = 0; b < count; ++b) {
        const Dealt& was = before[b];
        const Dealt& is = now[b];
        if (was.child != is.child || was.box != is.box || was.availWidth != is.availWidth ||
            was.childAvailWidth != is.childAvailWidth || was.bodyHeight != is.bodyHeight ||
            was.columnWidth != is.columnWidth || was.column != is.column)
            return FALSE;
        if (is.penX - was.penX != now[0].penX - before[0].penX ||
            is.lineTop - was.lineTop != now[0].lineTop - before[0].lineTop ||
            is.page - was.page != now[0].page - before[0].page)
            return FALSE;
    }
    return TRUE;
}

BOOL IsVisiblePageBreak(const CEditNode* node)
{
    return node && node->m_nKind == kKindEditKaiPage && node->IsVisible();
}

bool IsAnswerPart(LONG partKind)
{
    return partKind >= CEditSentence::kPartAnswerField && partKind <= CEditSentence::kPartExplanation;
}

} // namespace

// Running state of Place and PlacePage.
struct CEditPrint::PlaceState : DealRunningPlace {

    // Figures of the page.
    LONG bodyWidth = 0;
    LONG bodyHeight = 0;
    LONG columns = 1;
    LONG columnWidth = 0;
    LONG columnGap = 0;

    // Takes the body size and the column figures of the root's page.
    void TakePageFigures(const CEditPrint& root)
    {
        const SIZE body = root.GetBodySize();
        bodyWidth = body.cx;
        bodyHeight = body.cy;
        columns = root.GetEffectiveColumnCount();
        columnWidth = root.GetColumnWidth();
        columnGap = root.m_nColumnGap;
    }

    // Leaves a column that has no room for the next box: starts the next
    // column of the page, or, on the last column, counts past it and answers
    // true (a new page must start) unless the box stands just below a name
    // box, where it stays.
    bool MoveToNextColumn(bool belowNameBox)
    {
        if (column + 1 < columns) {
            ++column;
            columnX += columnGap + columnWidth;
            StartColumn();
            return false;
        }
        if (belowNameBox)
            return false;
        ++column;
        return true;
    }

    void StartColumn()
    {
        runX = 0;
        previousBoxWidth = 0;
        rowHeight = 0;
        y = nameBoxReserve;
        nameBoxReserve = 0;
    }
    void StartPage()
    {
        column = 0;
        ++page;
        columnX = 0;
        runX = 0;
        previousBoxWidth = 0;
        y = 0;
        rowHeight = 0;
        nameBoxReserve = 0;
        breakPending = FALSE;
        pageHoldsText = FALSE;
    }
    // Whether a page break before the next box starts a new page: only at
    // a box that is no break itself (breaks in a row, or last, close one
    // page at most), and only when the page holds something besides page
    // breaks and its name box. A break that finds its page empty is used
    // up all the same.
    bool BreakStartsPage(bool boxIsBreak)
    {
        if (boxIsBreak)
            return false;
        const bool starts = breakPending && pageHoldsText;
        breakPending = FALSE;
        return starts;
    }
    // A box of width w either starts a new row or goes beside the previous
    // box of the row.
    void TakeRow(LONG w)
    {
        if (LONGLONG(w) + runX + previousBoxWidth > columnWidth) {
            y = loaded_bounds::ClampedSum(y, rowHeight);
            runX = 0;
            rowHeight = 0;
        } else {
            runX = loaded_bounds::ClampedSum(runX, previousBoxWidth);
        }
    }
};

// The columns after the one a child starts in, as a measure pass goes on
// into them (AdvanceOverChild): every column of a page that shows a name box
// starts below it.
class CEditPrint::LaterColumnRooms final : public ColumnRooms {
public:
    LaterColumnRooms(const CEditPrint& root, const PassInputs& inputs, LONG page, LONG column)
        : m_root(root), m_inputs(inputs), m_page(page), m_column(column)
    {
    }
    LONG RoomOfLaterColumn(int later) const override
    {
        const LONG columns = std::max<LONG>(m_inputs.columns, 1);
        const LONG page = m_page + (m_column - 1 + later) / columns;
        return m_inputs.bodyHeight - m_root.NameBoxReserveOf(page, m_inputs.nameBoxHeight);
    }

private:
    const CEditPrint& m_root;
    const PassInputs& m_inputs;
    LONG m_page;
    LONG m_column;
};

// ---------------------------------------------------------------- change marks

void CEditPrint::SetDirtyAll(BOOL flag)
{
    CEditNode::SetDirtyAll(flag); // the root and its children
    m_nameBoxLayer.SetDirtyAll(flag);
    m_pNameBox->SetDirtyAll(flag);
}

void CEditPrint::OnChildrenChanged()
{
    m_bChildrenChanged = TRUE;
    NoteQuestionsChanged();
    CEditContainer::OnChildrenChanged();
}

void CEditPrint::OnChangeNotedIn(CEditNode& child)
{
    // Past a few children the list costs more than reading every child.
    constexpr size_t kMostNotedChildren = 64;
    if (m_bEveryChildNoted)
        return;
    if (&child == this || m_notedChildren.size() >= kMostNotedChildren) {
        NoteEveryChildChanged();
        return;
    }
    if (std::find(m_notedChildren.begin(), m_notedChildren.end(), &child) == m_notedChildren.end())
        m_notedChildren.push_back(&child);
}

void CEditPrint::TakeNotedChildren(std::vector<int>& indices)
{
    indices.clear();
    for (const CEditNode* child : m_notedChildren) {
        // A node noted here that is no child (the name boxes) is not read by
        // the pass over the children.
        const int index = IndexOfChild(child);
        if (index >= 0)
            indices.push_back(index);
    }
    std::sort(indices.begin(), indices.end());
    m_notedChildren.clear();
}

void CEditPrint::ForgetRootLayout()
{
    m_bSlotsValid = FALSE;
    m_bDealValid = FALSE;
    m_bDealChanged = TRUE;
    m_nDealtAsBefore = 0;
    m_dealResumePoints.clear();
    m_pageChildRanges.clear();
    for (const int index : m_placeAgain) {
        if (static_cast<size_t>(index) < m_slots.size())
            m_slots[static_cast<size_t>(index)].placeAgain = FALSE;
    }
    m_placeAgain.clear();
    // The next dealing places every box again (or defers it anew).
    m_deferred.clear();
    ForgetUnplacedMoves();
}

// ---------------------------------------------------------------- measure

void CEditPrint::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams*)
{
    // What the root remembers stands only while its children are the same
    // and nothing laid a container out past it.
    const BOOL mayKeep = m_bSlotsValid && !m_bChildrenChanged && LayoutGeneration() == m_nSeenGeneration;
    try {
        if (MeasurePass(dc, mapper, mayKeep))
            MeasurePass(dc, mapper, TRUE); // a name box was shown again: once more
        m_bDirty = FALSE;
        ClearChangedBelow();
    } catch (...) {
        // What was measured stays; the next layout is a full one.
        ForgetRootLayout();
    }
    m_nSeenGeneration = LayoutGeneration();
}

void CEditPrint::MeasureNameBoxes(CDC* dc, CEditMapper* mapper, LONG& nameBoxHeight)
{
    const SIZE body = GetBodySize();
    CEditLayoutParams record;
    record.m_nAvailWidth = body.cx;
    record.m_nChildAvailWidth = body.cx;
    record.m_nPage = 1;
    SetBodyFigures(record, body.cy, body.cx, 1);
    record.m_nLineSpacing = m_nLineSpacing;
    record.m_nLetterSpacing = Format().m_nLetterSpacing;
    // The master is never placed or drawn, and nothing reads its measure;
    // it is measured beside its page copies. With no copy on any page its
    // text is nowhere on screen, and measuring it would read the outlines
    // of a face the window may not show at all (2 MiB of the Mincho file
    // for an empty worksheet).
    if (m_nameBoxLayer.GetChildCount() > 0) {
        CEditLayoutParams copy = record;
        m_pNameBox->Measure(dc, mapper, &copy);
    }
    // The height the pages' text makes room for is that of a box on show:
    // a box hidden because its page is not reached measures nothing, and
    // the boxes before it still stand on their pages. (A file read back
    // shows every box until its first layout, and must make the same room.)
    nameBoxHeight = 0;
    for (int i = 0; i < m_nameBoxLayer.GetChildCount(); ++i) {
        CEditNode* box = m_nameBoxLayer.GetEditChild(i);
        if (!box)
            continue;
        CEditLayoutParams copy = record;
        box->Measure(dc, mapper, &copy);
        if (!box->m_bHidden)
            nameBoxHeight = box->m_nHeight;
    }
}

CEditPrint::PassInputs CEditPrint::PassInputsOf(const CEditMapper* mapper, LONG nameBoxHeight) const
{
    PassInputs inputs;
    const SIZE body = GetBodySize();
    inputs.bodyWidth = body.cx;
    inputs.bodyHeight = body.cy;
    inputs.columns = GetEffectiveColumnCount();
    inputs.columnWidth = GetColumnWidth();
    inputs.lineSpacing = m_nLineSpacing;
    inputs.letterSpacing = Format().m_nLetterSpacing;
    inputs.vertical = mapper && mapper->IsVertical() ? 1 : 0;
    inputs.arrangementMode = m_nArrangementMode;
    inputs.nameBoxHeight = nameBoxHeight;
    inputs.rootVisible = IsVisible() ? 1 : 0;
    return inputs;
}

// A plain paragraph needs no measure when nothing of what its layout reads
// changed: not itself (dirty), nothing below it, not its hidden flag or
// question fields, not its place in the column. Answer parts also read the
// hanging indent of their question text; while question texts change they
// are measured.
BOOL CEditPrint::CanKeepChild(const ChildSlot& last, CEditNode& child, LONG page, LONG lineTop, LONG column,
                              BOOL recheckParts) const
{
    if (last.page != page || last.lineTop != lineTop || last.column != column)
        return FALSE;
    return IsUnchangedParagraph(last, child, recheckParts);
}

// A plain paragraph that only moved up or down its column keeps its lines
// and its one box when they stay above both ends of the column; nothing
// else of what CanKeepChild asks may have changed.
BOOL CEditPrint::CanMoveChild(const ChildSlot& last, CEditNode& child, LONG lineTop, LONG bodyHeight, LONG vertical,
                              BOOL recheckParts) const
{
    return last.boxCount == 1 && IsUnchangedParagraph(last, child, recheckParts) &&
           last.paragraph->KeepsLinesWhenMoved(bodyHeight - lineTop, bodyHeight, vertical);
}

// The paragraph, its subtree, its question fields and (while question texts
// change) the text its answer parts hang from are as the last pass saw them.
BOOL CEditPrint::IsUnchangedParagraph(const ChildSlot& last, CEditNode& child, BOOL recheckParts) const
{
    if (!last.paragraph || child.m_bDirty || child.IsChangedBelow())
        return FALSE;
    const CEditSentence& paragraph = *last.paragraph;
    if (paragraph.m_nMainQuestionNo != last.mainNo || paragraph.m_nSubQuestionNo != last.subNo ||
        paragraph.m_nPartKind != last.partKind)
        return FALSE;
    return !(recheckParts && IsAnswerPart(paragraph.m_nPartKind));
}

// Notes what a child measured to; it is placed again when it changed, and
// the boxes are dealt again when their figures did.
void CEditPrint::TakeMeasuredChild(ChildSlot& slot, const ChildSlot* last, std::vector<BoxFigures>& boxes)
{
    const CEditNode& child = *slot.node;
    slot.width = child.m_nWidth;
    slot.height = child.m_nHeight;
    slot.firstBox = static_cast<int>(boxes.size());
    if (slot.container) {
        for (int b = 0; b < slot.container->GetBoxCount(); ++b) {
            if (const CEditBox* box = slot.container->GetBox(b))
                boxes.push_back(BoxFigures{box->m_nHeight, box->m_nWidth});
            else
                m_bNullBoxes = TRUE; // dealt from the boxes themselves
        }
    }
    slot.boxCount = static_cast<int>(boxes.size()) - slot.firstBox;
    if (const CEditSentence* paragraph = slot.paragraph) {
        slot.mainNo = paragraph->m_nMainQuestionNo;
        slot.subNo = paragraph->m_nSubQuestionNo;
        slot.partKind = paragraph->m_nPartKind;
    }

    if (!slot.container || slot.container->ChangedInLastMeasure()) {
        slot.onlyMoved = FALSE;
        slot.movedUnplaced = FALSE;
        if (!slot.placeAgain) {
            slot.placeAgain = TRUE;
            m_placeAgain.push_back(static_cast<int>(&slot - m_slots.data()));
        }
    }
    bool sameBoxes = last && last->visible && last->boxCount == slot.boxCount && last->width == slot.width &&
                     last->height == slot.height;
    for (int b = 0; sameBoxes && b < slot.boxCount; ++b)
        sameBoxes = m_slotBoxes[static_cast<size_t>(last->firstBox + b)] ==
                    boxes[static_cast<size_t>(slot.firstBox + b)];
    if (!sameBoxes) {
        m_bDealChanged = TRUE;
        m_nDealtAsBefore = std::min(m_nDealtAsBefore, static_cast<int>(&slot - m_slots.data()));
    }
}

// Takes the running place of a measure pass past a child as a dealing
// would take it: every box goes on down the column, to the next column or
// page when it does not fit; after a page break the next box that is no
// break starts a new page when the page holds text.
void CEditPrint::AdvanceOverChild(const ChildSlot& slot, const std::vector<BoxFigures>& boxes,
                                  const PassInputs& inputs, PassPlace& at)
{
    if (slot.container) {
        // A page break's own line goes down the page like any box; the
        // page it closes ends before the next box that is no break, and
        // only when the page holds something besides breaks, as the
        // dealing places it.
        const bool pageBreak = slot.kind == kKindEditKaiPage;
        for (int b = 0; b < slot.boxCount; ++b) {
            const BoxFigures& box = boxes[static_cast<size_t>(slot.firstBox + b)];
            const LONG h = box.height;
            const LONG w = box.width;
            if (!pageBreak && at.breakPending) {
                at.breakPending = false;
                if (at.pageHoldsText) {
                    ++at.page;
                    at.column = 1;
                    at.y = NameBoxReserveOf(at.page, inputs.nameBoxHeight);
                    at.runWidth = 0;
                    at.rowY = at.y;
                    at.pageHoldsText = false;
                }
            }
            if (LONGLONG(at.y) + h > inputs.bodyHeight) {
                if (++at.column > inputs.columns) {
                    ++at.page;
                    at.column = 1;
                    at.pageHoldsText = false;
                }
                at.y = NameBoxReserveOf(at.page, inputs.nameBoxHeight);
            }
            if (!pageBreak)
                at.pageHoldsText = true;
            at.y = loaded_bounds::ClampedSum(at.y, h);
            if (LONGLONG(w) + at.runWidth > inputs.columnWidth) {
                at.runWidth = 0;
                at.rowY = at.y;
            } else if (at.runWidth > 0) {
                at.y = at.rowY;
            }
            at.runWidth = loaded_bounds::ClampedSum(at.runWidth, w);
        }
        if (pageBreak && slot.boxCount > 0)
            at.breakPending = true;
    }
    m_nWidth = std::max(m_nWidth, slot.width);
    m_nHeight = loaded_bounds::ClampedSum(m_nHeight, slot.height);
}

// One measure of the whole document; TRUE when hidden name boxes were shown
// again, so that the caller measures once more. With mayKeep the children
// the last pass measured to the same effect are not measured again.
BOOL CEditPrint::MeasurePass(CDC* dc, CEditMapper* mapper, BOOL mayKeep)
{
    const SIZE body = GetBodySize();
    const LONG columnWidth = GetColumnWidth();
    // The root's extents as the last pass left them: a pass that stops
    // keeps them (the rest is laid out as before, or waits).
    const LONG widthBefore = m_nWidth;
    const LONG heightBefore = m_nHeight;
    m_nWidth = body.cx;
    m_nHeight = 0;

    LONG nameBoxHeight = 0;
    MeasureNameBoxes(dc, mapper, nameBoxHeight);

    const PassInputs inputs = PassInputsOf(mapper, nameBoxHeight);
    const int count = GetChildCount();
    const BOOL keep =
        mayKeep && m_bSlotsValid && inputs == m_lastPassInputs && m_slots.size() == static_cast<size_t>(count);
    // The tree's first layout (a file just opened) has no records past any
    // stop: what follows it is laid out for the first time when read.
    const BOOL firstLayout = m_slots.empty();
    m_nPassStop = -1;
    m_bPassStopFirst = FALSE;
    if (!keep) {
        ForgetRootLayout();
        m_bNullBoxes = FALSE;
    }
    // Until this pass is complete the records describe nothing.
    m_bSlotsValid = FALSE;
    // The plain paragraphs nothing was noted in are kept or moved from
    // their records, without reading them.
    const BOOL readEvery = !keep || m_bEveryChildNoted;
    std::vector<int>& noted = m_notedIndices;
    TakeNotedChildren(noted);
    m_bEveryChildNoted = FALSE;
    size_t nextNoted = 0;

    // The records are brought up to date in place: a paragraph kept or
    // moved from its record alone gets its new place and nothing else;
    // every other child's record is built anew beside a copy of its last.
    m_slots.resize(static_cast<size_t>(count));
    std::vector<BoxFigures>& boxes = m_lastSlotBoxes;
    boxes.clear();
    BOOL recheckParts = m_nPartRecheckPasses > 0;
    BOOL questionsChanged = FALSE;
    ChildSlot lastOfChild;

    PassPlace at;
    at.y = NameBoxReserveOf(1, nameBoxHeight);
    const LONG& page = at.page;
    const LONG& column = at.column;
    const LONG& y = at.y;
    for (int i = 0; i < count; ++i) {
        if (readEvery && keep && i + kLayoutPrefetchDistance < count) {
            const ChildSlot& ahead = m_slots[static_cast<size_t>(i + kLayoutPrefetchDistance)];
            if (ahead.node) {
                ahead.node->PrefetchChangeMarks();
                if (ahead.paragraph)
                    ahead.paragraph->PrefetchMoveState();
            }
        }
        if (firstLayout && MayStopPassAt(i, 0, at, FALSE, FALSE)) {
            m_nPassStop = i;
            m_bPassStopFirst = TRUE;
            break;
        }
        ChildSlot& slot = m_slots[static_cast<size_t>(i)];
        bool read = !keep || readEvery || !slot.paragraph || !slot.node;
        if (nextNoted < noted.size() && noted[nextNoted] == i) {
            read = true;
            ++nextNoted;
        }
        if (!read && MayStopPassAt(i, noted.size() - nextNoted, at, readEvery, recheckParts)) {
            m_nPassStop = i;
            KeepBoxesFrom(i, boxes);
            break;
        }
        if (!read) {
            // Nothing was noted in it: hidden it stays hidden, shown it is
            // kept or moved when its record says it may be.
            if (!slot.visible)
                continue;
            if (!(recheckParts && IsAnswerPart(slot.partKind)) &&
                ((slot.page == page && slot.lineTop == y && slot.column == column) ||
                 (slot.boxCount == 1 && slot.move.Keeps(body.cy - y)))) {
                slot.page = page;
                slot.lineTop = y;
                slot.column = column;
                const auto from = m_slotBoxes.begin() + slot.firstBox;
                slot.firstBox = static_cast<int>(boxes.size());
                boxes.insert(boxes.end(), from, from + slot.boxCount);
                AdvanceOverChild(slot, boxes, inputs, at);
                continue;
            }
        }
        const ChildSlot* last = nullptr;
        // (A child past the stop of the tree's first layout has no record.)
        if (keep && slot.node) {
            lastOfChild = slot;
            last = &lastOfChild;
        }
        slot = ChildSlot{};
        CEditNode* child = last ? last->node : GetEditChild(i);
        slot.node = child;
        if (last) {
            slot.placeAgain = last->placeAgain;
            slot.onlyMoved = last->onlyMoved;
            slot.movedUnplaced = last->movedUnplaced;
            slot.firstDealt = last->firstDealt;
            slot.dealtCount = last->dealtCount;
            slot.placedFirst = last->placedFirst;
            slot.placedLast = last->placedLast;
        }
        if (!child)
            continue;
        slot.container = last ? last->container : CEditContainer::FromNode(child);
        slot.kind = last ? last->kind : child->m_nKind;
        slot.paragraph = last ? last->paragraph
                              : (slot.kind == kKindEditSentence ? dynamic_cast<CEditSentence*>(child) : nullptr);
        slot.visible = inputs.rootVisible && !child->m_bHidden;
        if (!slot.visible) {
            if (!last || last->visible) {
                m_bDealChanged = TRUE;
                m_nDealtAsBefore = std::min(m_nDealtAsBefore, i);
            }
            continue;
        }

        const bool kept = last && last->visible && CanKeepChild(*last, *child, page, y, column, recheckParts);
        if (kept || (last && last->visible && CanMoveChild(*last, *child, y, body.cy, inputs.vertical, recheckParts))) {
            slot.move = slot.paragraph->MoveStateFor(body.cy, inputs.vertical);
            slot.page = page;
            slot.lineTop = y;
            slot.column = column;
            slot.mainNo = last->mainNo;
            slot.subNo = last->subNo;
            slot.partKind = last->partKind;
            slot.width = last->width;
            slot.height = last->height;
            slot.firstBox = static_cast<int>(boxes.size());
            slot.boxCount = last->boxCount;
            const auto from = m_slotBoxes.begin() + last->firstBox;
            boxes.insert(boxes.end(), from, from + last->boxCount);
        } else {
            CEditLayoutParams record;
            record.m_nAvailWidth = columnWidth;
            record.m_nChildAvailWidth = body.cx;
            record.m_nPage = page;
            record.m_nLineTop = y;
            SetBodyFigures(record, body.cy, columnWidth, column);
            record.m_nLineSpacing = m_nLineSpacing;
            record.m_nLetterSpacing = Format().m_nLetterSpacing;
            const LaterColumnRooms laterColumns(*this, inputs, page, column);
            record.m_pColumnRooms = &laterColumns;
            CEditSentence* paragraph = slot.paragraph;
            const LONG indentBefore = paragraph ? paragraph->m_nInheritedIndent : 0;
            child->Measure(dc, mapper, &record);
            slot.page = page;
            slot.lineTop = y;
            slot.column = column;
            TakeMeasuredChild(slot, last, boxes);
            if (paragraph)
                slot.move = paragraph->MoveStateFor(body.cy, inputs.vertical);
            // A child its measure left marked is read again next time.
            if (child->m_bDirty || child->IsChangedBelow())
                OnChangeNotedIn(*child);
            // A question text that changed its numbers or its hanging
            // indent changes what its answer parts inherit.
            if (paragraph && ((last && (slot.mainNo != last->mainNo || slot.subNo != last->subNo ||
                                        slot.partKind != last->partKind)) ||
                              (paragraph->m_nPartKind == CEditSentence::kPartQuestion &&
                               paragraph->m_nInheritedIndent != indentBefore))) {
                questionsChanged = TRUE;
                recheckParts = TRUE;
            }
        }

        AdvanceOverChild(slot, boxes, inputs, at);
    }

    m_slotBoxes.swap(boxes);
    m_lastPassInputs = inputs;
    m_bSlotsValid = TRUE;
    m_bChildrenChanged = FALSE;
    m_nPartRecheckPasses = questionsChanged ? 1 : std::max(0, m_nPartRecheckPasses - 1);
    if (m_nPassStop >= 0) {
        // The pages reached and the extents are those of the whole
        // document: they wait with the rest.
        m_nWidth = widthBefore;
        m_nHeight = heightBefore;
        return FALSE;
    }
    if (m_bDealChanged)
        m_pageChildRanges.clear();
    return UpdateNameBoxVisibility(page);
}

// A window's pass need not go on past the children a change was noted in
// and the page after the pages it shows: what follows waits until it is
// read (see SetLayoutResumer).
BOOL CEditPrint::MayStopPassAt(int i, size_t notedLeft, const PassPlace& at, BOOL readEvery,
                               BOOL recheckParts) const
{
    return m_resumeLayout && !m_bResuming && !readEvery && !recheckParts && notedLeft == 0 && !m_bNullBoxes &&
           i > 0 && m_nPlaceFirstPage > 0 && at.page > m_nPlaceLastPage + 1;
}

namespace {

// Appends the last pass's records of the children from first on (kept,
// from the first such child that has any) to the new pass's (records), and
// moves those children's first-record indices by what the prefix gained or
// lost.
template <typename Slot, typename Record, typename HasRecords>
void KeepRecordsFrom(std::vector<Slot>& slots, int first, const std::vector<Record>& kept, std::vector<Record>& records,
                     int Slot::*firstRecord, HasRecords hasRecords)
{
    const int count = static_cast<int>(slots.size());
    int from = first;
    while (from < count && !hasRecords(slots[static_cast<size_t>(from)]))
        ++from;
    if (from >= count)
        return;
    const size_t oldStart = static_cast<size_t>(slots[static_cast<size_t>(from)].*firstRecord);
    const int shift = static_cast<int>(records.size()) - static_cast<int>(oldStart);
    records.insert(records.end(), kept.begin() + static_cast<std::ptrdiff_t>(oldStart), kept.end());
    if (shift == 0)
        return;
    for (int i = first; i < count; ++i)
        slots[static_cast<size_t>(i)].*firstRecord += shift;
}

} // namespace

void CEditPrint::KeepBoxesFrom(int first, std::vector<BoxFigures>& boxes)
{
    // The records from first on are in child order in the last pass's
    // boxes, from the first shown child's on (a hidden child's index is
    // not read).
    KeepRecordsFrom(m_slots, first, m_slotBoxes, boxes, &ChildSlot::firstBox,
                    [](const ChildSlot& slot) { return slot.visible; });
}

void CEditPrint::KeepDealtFrom(int first, std::vector<DealtBox>& dealt)
{
    KeepRecordsFrom(m_slots, first, m_dealt, dealt, &ChildSlot::firstDealt,
                    [](const ChildSlot& slot) { return slot.dealtCount != 0; });
}

void CEditPrint::FinishPendingLayout()
{
    if (m_nPendingFrom < 0 || m_bResuming || !m_resumeLayout)
        return;
    m_bResuming = TRUE;
    try {
        m_resumeLayout();
    } catch (...) {
        m_bResuming = FALSE;
        throw;
    }
    m_bResuming = FALSE;
}

void CEditPrint::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        PlaceAllDeferred();
    CEditContainer::Serialize(ar);
}

LONG CEditPrint::GetPageCount() const
{
    // Reading the count is reading the whole layout.
    const_cast<CEditPrint*>(this)->FinishPendingLayout();
    return m_nPageCount;
}

// Hides the page name boxes of pages beyond the pages reached (a box
// belongs to the page that flags it, not to the page of its index: with
// pages 1 and 3 flagged the second box is page 3's), or shows hidden ones
// again when the document reaches their pages; TRUE when one was shown
// again.
BOOL CEditPrint::UpdateNameBoxVisibility(LONG pagesReached)
{
    const int count = m_nameBoxLayer.GetChildCount();
    BOOL shown = FALSE;
    LONG page = 0;
    for (int i = 0; i < count; ++i) {
        // The page flagged next after the last box's.
        do
            ++page;
        while (page <= kMaxPages && !GetPageNameBoxFlag(page));
        CEditNode* box = m_nameBoxLayer.GetEditChild(i);
        if (!box)
            continue;
        if (page > pagesReached) {
            box->m_bHidden = 2;
        } else if (box->m_bHidden) {
            box->m_bHidden = 0;
            box->SetDirtyAll(TRUE);
            shown = TRUE;
        }
    }
    return shown;
}

// ---------------------------------------------------------------- place

void CEditPrint::Place(CEditLayoutParams*, BOOL vertical)
{
    m_lastPlaced.clear();
    m_bLastPlaceMovedAll = FALSE;
    try {
        PlaceAll(vertical);
    } catch (...) {
        // What was placed stays; the next layout deals every box again.
        m_bDealValid = FALSE;
        m_bLastPlaceMovedAll = TRUE;
    }
    m_nSeenGeneration = LayoutGeneration();
}

void CEditPrint::PlaceNode(PlaceState& state, CEditNode& node, LONG boxIndex, LONG availWidth, BOOL onPage,
                           BOOL vertical)
{
    CEditLayoutParams record;
    record.m_nAvailWidth = availWidth - state.runX;
    record.m_nChildAvailWidth = availWidth;
    SetBodyFigures(record, state.bodyHeight, state.columnWidth, state.column + 1);
    record.m_nPage = state.page;
    if (onPage) {
        record.m_nPenX = m_nMarginLeft + state.columnX + state.runX;
        record.m_nLineTop = m_nMarginTop + state.y;
    } else {
        record.m_nPenX = m_nHorizontalPageGap + m_nMarginLeft + state.columnX + state.runX;
        record.m_nLineTop =
            (state.page - 1) * m_nPageHeight + state.page * m_nVerticalPageGap + m_nMarginTop + state.y;
    }
    record.m_nLineSpacing = m_nLineSpacing;
    record.m_nLetterSpacing = Format().m_nLetterSpacing;
    record.m_nBoxIndex = boxIndex;
    node.Place(&record, vertical);
    node.m_nPage = state.page;
}

CEditPrint::DealInputs CEditPrint::DealInputsOf(BOOL vertical) const
{
    DealInputs inputs;
    const SIZE body = GetBodySize();
    inputs.vertical = vertical ? 1 : 0;
    inputs.marginLeft = m_nMarginLeft;
    inputs.marginTop = m_nMarginTop;
    inputs.pageHeight = m_nPageHeight;
    inputs.horizontalGap = m_nHorizontalPageGap;
    inputs.verticalGap = m_nVerticalPageGap;
    inputs.bodyWidth = body.cx;
    inputs.bodyHeight = body.cy;
    inputs.columns = GetEffectiveColumnCount();
    inputs.columnWidth = GetColumnWidth();
    inputs.columnGap = m_nColumnGap;
    inputs.lineSpacing = m_nLineSpacing;
    inputs.letterSpacing = Format().m_nLetterSpacing;
    return inputs;
}

std::vector<CEditPrint::NameBoxState> CEditPrint::NameBoxStates() const
{
    std::vector<NameBoxState> states;
    for (int i = 0; i < m_nameBoxLayer.GetChildCount(); ++i) {
        NameBoxState state;
        state.node = m_nameBoxLayer.GetEditChild(i);
        if (state.node) {
            state.hidden = state.node->IsVisible() ? 0 : 1;
            const CEditContainer* container = CEditContainer::FromNode(const_cast<CEditNode*>(state.node));
            if (const CEditBox* first = container ? container->GetBox(0) : nullptr) {
                state.hasBox = 1;
                state.height = first->m_nHeight;
                state.width = first->m_nWidth;
            }
        }
        states.push_back(state);
    }
    return states;
}

// The boxes stand as they were dealt when the last measure found every
// box as it was, the root's figures and page table are those of the last
// dealing, and nothing was laid out past the root since.
BOOL CEditPrint::CanKeepDealing(const DealInputs& inputs) const
{
    return m_bDealValid && m_bSlotsValid && !m_bDealChanged && !m_bChildrenChanged && inputs == m_lastDeal &&
           LayoutGeneration() == m_nSeenGeneration && m_dealtPageTable == m_pageTable &&
           NameBoxStates() == m_nameBoxStates;
}

void CEditPrint::PlaceAll(BOOL vertical)
{
    // Without a page range everything is placed: the children whose move
    // waits take it first, at the places the last dealing gave them.
    if (m_nPlaceFirstPage <= 0 && !m_movedUnplaced.empty())
        PlaceDeferredWhere([](const ChildSlot&) { return true; });
    const DealInputs inputs = DealInputsOf(vertical);
    // A pass that stopped found the dealing as it was up to its stop: the
    // rest stands as the last dealing (or what waits of it) left it. A pass
    // that did not stop must deal what waits.
    const BOOL sameRest =
        m_nPendingFrom < 0 ? TRUE : (m_nPassStop >= 0 && m_nPassStop <= m_nPendingFrom);
    if (sameRest && CanKeepDealing(inputs)) {
        PlaceAgainWhatChanged(vertical);
        return;
    }
    // Boxes placed as the last dealing recorded them need placing again only
    // where a new dealing gives them another record.
    const BOOL placedAsDealt = m_bDealValid && inputs == m_lastDeal && LayoutGeneration() == m_nSeenGeneration;
    m_bDealValid = FALSE;
    const BOOL fromSlots = m_bSlotsValid && !m_bNullBoxes && !m_bChildrenChanged &&
                           m_slots.size() == static_cast<size_t>(GetChildCount());
    BOOL recorded = TRUE;
    // Every child left for later is placed, or left again, by this dealing
    // (those past a stop stay as they are).
    m_deferred.clear();
    if (fromSlots) {
        // The dealing stops where the measure did, when the records past
        // the stop say where those children stand, or when those children
        // were never laid out.
        const int stop = placedAsDealt || m_bPassStopFirst ? m_nPassStop : -1;
        DealFromSlots(vertical, placedAsDealt, stop);
    } else {
        ForgetUnplacedMoves(); // every box is placed
        recorded = DealAll(vertical);
        m_bLastPlaceMovedAll = TRUE;
        m_nPendingFrom = -1;
    }
    m_lastDeal = inputs;
    m_dealtPageTable = m_pageTable;
    m_nameBoxStates = NameBoxStates();
    m_bDealChanged = FALSE;
    ClearPlaceAgainButDeferred();
    m_bDealValid = recorded;
}

// The children placed are done with; those left for later stay marked, so
// that the next dealing places them whatever their records say.
void CEditPrint::ClearPlaceAgainButDeferred()
{
    // The children past a stop were not dealt: they keep their mark.
    size_t kept = 0;
    for (const int index : m_placeAgain) {
        if (static_cast<size_t>(index) >= m_slots.size())
            continue;
        if (m_nPendingFrom >= 0 && index >= m_nPendingFrom && m_slots[static_cast<size_t>(index)].placeAgain)
            m_placeAgain[kept++] = index;
        else
            m_slots[static_cast<size_t>(index)].placeAgain = FALSE;
    }
    m_placeAgain.resize(kept);
    for (const int index : m_deferred) {
        m_slots[static_cast<size_t>(index)].placeAgain = TRUE;
        m_placeAgain.push_back(index);
    }
}

// Places a dealt box with the record the dealing gave it.
void CEditPrint::PlaceDealt(const DealtBox& dealt, BOOL vertical)
{
    CEditNode* node = dealt.child >= 0 ? m_slots[static_cast<size_t>(dealt.child)].node
                                       : m_nameBoxLayer.GetEditChild(-1 - dealt.child);
    if (!node)
        return;
    CEditLayoutParams record;
    record.m_nAvailWidth = dealt.availWidth;
    record.m_nChildAvailWidth = dealt.childAvailWidth;
    SetBodyFigures(record, dealt.bodyHeight, dealt.columnWidth, dealt.column);
    record.m_nPage = dealt.page;
    record.m_nPenX = dealt.penX;
    record.m_nLineTop = dealt.lineTop;
    record.m_nLineSpacing = m_nLineSpacing;
    record.m_nLetterSpacing = Format().m_nLetterSpacing;
    record.m_nBoxIndex = dealt.box;
    node->Place(&record, vertical);
    node->m_nPage = dealt.page;
    if (CEditContainer* container = CEditContainer::FromNode(node)) {
        if (CEditBox* box = container->GetBox(dealt.box))
            box->m_nPage = dealt.page;
    }
}

// The dealing stands: the children measured anew with a change and those
// placed at a page's origin since are placed again where they were dealt,
// and the page name boxes (which keep their placement when it is the same).
void CEditPrint::PlaceAgainWhatChanged(BOOL vertical)
{
    m_deferred.clear();
    std::vector<int> boxes;
    for (const int index : m_placeAgain) {
        if (static_cast<size_t>(index) >= m_slots.size())
            continue;
        const ChildSlot& slot = m_slots[static_cast<size_t>(index)];
        if (!slot.placeAgain)
            continue; // placed since it was left for later
        boxes.resize(static_cast<size_t>(slot.dealtCount));
        for (int d = 0; d < slot.dealtCount; ++d)
            boxes[static_cast<size_t>(d)] = d;
        // Dealt as before: a child that only moved still only moved.
        if (slot.dealtCount > 0)
            PlaceOrDefer(index, &m_dealt[static_cast<size_t>(slot.firstDealt)], slot.dealtCount, boxes,
                         slot.onlyMoved, vertical);
    }
    ClearPlaceAgainButDeferred();
    for (const DealtBox& dealt : m_dealtNameBoxPlaces)
        PlaceDealt(dealt, vertical);
}

// ---------------------------------------------------------------- placement left for later

void CEditPrint::DeferPlacementOutside(LONG firstPage, LONG lastPage)
{
    m_nPlaceFirstPage = firstPage;
    m_nPlaceLastPage = lastPage;
}

BOOL CEditPrint::DefersPlacementOn(LONG page) const
{
    return m_nPlaceFirstPage > 0 && (page < m_nPlaceFirstPage || page > m_nPlaceLastPage);
}

void CEditPrint::PlaceOrDefer(int childIndex, const DealtBox* records, int count, const std::vector<int>& needed,
                              BOOL onlyMoved, BOOL vertical)
{
    ChildSlot& slot = m_slots[static_cast<size_t>(childIndex)];
    if (needed.empty()) {
        // (A child whose move waits stands where it stood.)
        if (!slot.movedUnplaced) {
            slot.placedFirst = records[0].page;
            slot.placedLast = records[count - 1].page;
        }
        return;
    }
    // Its move no longer waits: it is placed now or left for later anew.
    slot.movedUnplaced = FALSE;
    // A child is placed at once when it goes to a page in the range or
    // stands on one now (its old place shows until it is placed).
    bool now = m_nPlaceFirstPage <= 0;
    for (int b = 0; b < count && !now; ++b)
        now = !DefersPlacementOn(records[b].page);
    if (!now) {
        const auto [first, last] = PlacedPagesOf(slot);
        slot.placedFirst = first;
        slot.placedLast = last;
        now = first <= 0 || (last >= m_nPlaceFirstPage && first <= m_nPlaceLastPage);
    }
    if (now) {
        for (const int b : needed)
            PlaceDealt(records[b], vertical);
        slot.placedFirst = records[0].page;
        slot.placedLast = records[count - 1].page;
        slot.onlyMoved = FALSE;
        m_lastPlaced.push_back(childIndex);
        return;
    }
    slot.onlyMoved = onlyMoved;
    if (!slot.placeAgain) {
        slot.placeAgain = TRUE;
        m_placeAgain.push_back(childIndex);
    }
    m_deferred.push_back(childIndex);
}

// The deferred records hold while the children are those they were dealt
// for; after a change of children the next layout places everything.
BOOL CEditPrint::CanPlaceDeferred() const
{
    return (!m_deferred.empty() || !m_movedUnplaced.empty()) && m_bSlotsValid && !m_bChildrenChanged &&
           m_slots.size() == static_cast<size_t>(GetChildCount());
}

void CEditPrint::PlaceDeferredChild(int childIndex)
{
    ChildSlot& slot = m_slots[static_cast<size_t>(childIndex)];
    for (int d = 0; d < slot.dealtCount; ++d)
        PlaceDealt(m_dealt[static_cast<size_t>(slot.firstDealt + d)], m_lastDeal.vertical);
    if (slot.dealtCount > 0) {
        slot.placedFirst = m_dealt[static_cast<size_t>(slot.firstDealt)].page;
        slot.placedLast = m_dealt[static_cast<size_t>(slot.firstDealt + slot.dealtCount - 1)].page;
    }
    slot.placeAgain = FALSE;
    slot.onlyMoved = FALSE;
    slot.movedUnplaced = FALSE;
}

std::pair<LONG, LONG> CEditPrint::PlacedPagesOf(const ChildSlot& slot) const
{
    if (slot.placedFirst > 0)
        return {slot.placedFirst, slot.placedLast};
    if (!slot.node)
        return {0, 0};
    LONG first = slot.node->m_nPage;
    LONG last = slot.node->m_nPage;
    if (slot.container) {
        for (int b = 0; b < slot.container->GetBoxCount(); ++b) {
            if (const CEditBox* box = slot.container->GetBox(b)) {
                first = std::min<LONG>(first, box->m_nPage);
                last = std::max<LONG>(last, box->m_nPage);
            }
        }
    }
    return {first, last};
}

// Places the deferred children picked() answers true for. Placing them is the
// root's own work: it does not count as a layout past the root.
template <typename Pick>
void CEditPrint::PlaceDeferredWhere(Pick picked, BOOL withMoved)
{
    if (!CanPlaceDeferred())
        return;
    const BOOL seen = LayoutGeneration() == m_nSeenGeneration;
    auto placeFrom = [&](std::vector<int>& list, bool moves) {
        size_t kept = 0;
        for (const int index : list) {
            const ChildSlot& slot = m_slots[static_cast<size_t>(index)];
            if (moves && !slot.movedUnplaced)
                continue; // placed or left for later since

            // A child changed since it was dealt waits for the next layout.
            // (The pick reads only the records: it goes first.)
            if (picked(slot) && slot.node && !slot.node->m_bDirty && !slot.node->IsChangedBelow())
                PlaceDeferredChild(index);
            else
                list[kept++] = index;
        }
        list.resize(kept);
    };
    try {
        placeFrom(m_deferred, false);
        if (withMoved)
            placeFrom(m_movedUnplaced, true);
    } catch (...) {
        // What was placed stays; the next layout deals every box again.
        m_bDealValid = FALSE;
        m_deferred.clear();
        ForgetUnplacedMoves();
    }
    if (seen)
        m_nSeenGeneration = LayoutGeneration();
}

void CEditPrint::PlaceDeferred(LONG firstPage, LONG lastPage)
{
    FinishPendingLayoutForPages(firstPage, lastPage);
    auto onPages = [&](const ChildSlot& slot) {
        for (int d = 0; d < slot.dealtCount; ++d) {
            const LONG page = m_dealt[static_cast<size_t>(slot.firstDealt + d)].page;
            if (page >= firstPage && page <= lastPage)
                return true;
        }
        return false;
    };
    PlaceDeferredWhere(onPages, FALSE);
    // The children whose move waits are looked for among those dealt on
    // the pages, not in their whole list: a paint costs what it shows.
    if (m_movedUnplaced.empty() || !CanPlaceDeferred() || firstPage > lastPage)
        return;
    const int from = ChildRangeOfPage(firstPage).first;
    const int to = ChildRangeOfPage(lastPage).second;
    const BOOL seen = LayoutGeneration() == m_nSeenGeneration;
    try {
        for (int i = std::max(from, 0); i <= to && static_cast<size_t>(i) < m_slots.size(); ++i) {
            const ChildSlot& slot = m_slots[static_cast<size_t>(i)];
            if (slot.movedUnplaced && slot.node && !slot.node->m_bDirty && !slot.node->IsChangedBelow() &&
                onPages(slot))
                PlaceDeferredChild(i);
        }
    } catch (...) {
        m_bDealValid = FALSE;
        ForgetUnplacedMoves();
    }
    if (seen)
        m_nSeenGeneration = LayoutGeneration();
}

void CEditPrint::PlaceDeferredHolding(const CEditNode* node)
{
    const CEditNode* top = node;
    while (top && top->GetEditParent() && top->GetEditParent() != this)
        top = top->GetEditParent();
    if (!top || top->GetEditParent() != this)
        return;
    // Nothing to look for when the child's slot says it is placed.
    const int index = top->GetIndexInParent();
    FinishPendingLayoutFor(index);
    if (CanPlaceDeferred() && index >= 0 && static_cast<size_t>(index) < m_slots.size()) {
        const ChildSlot& slot = m_slots[static_cast<size_t>(index)];
        if (slot.node == top && !slot.placeAgain && !slot.movedUnplaced)
            return;
    }
    PlaceDeferredWhere([top](const ChildSlot& slot) { return slot.node == top; });
}

void CEditPrint::PlaceDeferredNear(const CEditNode* node)
{
    const CEditNode* top = node;
    while (top && top->GetEditParent() && top->GetEditParent() != this)
        top = top->GetEditParent();
    if (!top || top->GetEditParent() != this || !CanPlaceDeferred())
        return;
    const int index = top->GetIndexInParent();
    const int count = GetChildCount();
    // Out to the nearest shown child the caret can stand in, on each side.
    auto reachesCaret = [this](int i) {
        CEditNode* child = GetEditChild(i);
        return child && child->IsVisible() && child->FirstCaretStop();
    };
    int from = index;
    while (from > 0 && !reachesCaret(--from)) {
    }
    int to = index;
    while (to + 1 < count && !reachesCaret(++to)) {
    }
    FinishPendingLayoutFor(to);
    const CEditPrint::ChildSlot* first = m_slots.data();
    PlaceDeferredWhere([first, from, to](const ChildSlot& slot) {
        const auto at = &slot - first;
        return at >= from && at <= to;
    });
}

void CEditPrint::PlaceAllDeferred()
{
    FinishPendingLayout();
    PlaceDeferredWhere([](const ChildSlot&) { return true; });
}

void CEditPrint::PlaceDeferredStandingOn(LONG firstPage, LONG lastPage)
{
    FinishPendingLayoutForPages(firstPage, lastPage);
    if (!CanPlaceDeferred())
        return;
    PlaceDeferredWhere([&](const ChildSlot& slot) {
        for (int d = 0; d < slot.dealtCount; ++d) {
            const LONG page = m_dealt[static_cast<size_t>(slot.firstDealt + d)].page;
            if (page >= firstPage && page <= lastPage)
                return true;
        }
        // Where its nodes stand now; not known: placed to be safe.
        const auto [from, to] = PlacedPagesOf(slot);
        return from <= 0 || (to >= firstPage && from <= lastPage);
    });
}

std::pair<int, int> CEditPrint::PlaceChildrenAroundHeight(LONG y)
{
    const int count = GetChildCount();
    const LONGLONG step = LONGLONG(m_nPageHeight) + m_nVerticalPageGap;
    if (step <= 0) {
        PlaceAllDeferred();
        return {0, count - 1};
    }
    // Page k spans the canvas heights from (k - 1) x step to k x step.
    const LONGLONG page = (y >= 0 ? LONGLONG(y) / step : -((-LONGLONG(y) + step - 1) / step)) + 1;
    const LONG first = static_cast<LONG>(std::clamp<LONGLONG>(page - 1, 1, kMaxPages));
    const LONG last = static_cast<LONG>(std::clamp<LONGLONG>(page + 1, 1, kMaxPages));
    PlaceDeferredStandingOn(first, last);
    int from = count;
    int to = -1;
    for (LONG p = first; p <= std::min(last, m_nPageCount); ++p) {
        const auto [pageFirst, pageLast] = ChildRangeOfPage(p);
        from = std::min(from, pageFirst);
        to = std::max(to, pageLast);
    }
    return {from, to};
}

void CEditPrint::PlaceDeferredButMoves()
{
    FinishPendingLayout();
    LeaveMovesWaiting();
    PlaceDeferredWhere([](const ChildSlot&) { return true; }, FALSE);
}

void CEditPrint::LeaveMovesWaiting()
{
    if (!CanPlaceDeferred())
        return;
    // Entries of children placed or dealt anew since are dropped first.
    std::erase_if(m_movedUnplaced, [this](int index) { return !m_slots[static_cast<size_t>(index)].movedUnplaced; });
    size_t kept = 0;
    for (const int index : m_deferred) {
        ChildSlot& slot = m_slots[static_cast<size_t>(index)];
        if (slot.onlyMoved && !slot.movedUnplaced) {
            // Its nodes wait for the move; it is no longer to be placed
            // again by the next Place unless its records change.
            slot.placeAgain = FALSE;
            slot.movedUnplaced = TRUE;
            m_movedUnplaced.push_back(index);
        } else if (!slot.movedUnplaced) {
            m_deferred[kept++] = index;
        }
    }
    m_deferred.resize(kept);
    std::erase_if(m_placeAgain, [this](int index) {
        return static_cast<size_t>(index) >= m_slots.size() || !m_slots[static_cast<size_t>(index)].placeAgain;
    });
}

void CEditPrint::ForgetUnplacedMoves()
{
    for (const int index : m_movedUnplaced) {
        if (static_cast<size_t>(index) < m_slots.size())
            m_slots[static_cast<size_t>(index)].movedUnplaced = FALSE;
    }
    m_movedUnplaced.clear();
}

// The record PlaceNode gives a box on the canvas, kept by the dealing.
CEditPrint::DealtBox CEditPrint::DealtBoxOf(const PlaceState& state, int child, LONG boxIndex, LONG availWidth) const
{
    DealtBox dealt;
    dealt.child = child;
    dealt.box = boxIndex;
    dealt.availWidth = availWidth - state.runX;
    dealt.childAvailWidth = availWidth;
    dealt.bodyHeight = state.bodyHeight;
    dealt.columnWidth = state.columnWidth;
    dealt.column = state.column + 1;
    dealt.page = state.page;
    dealt.penX = loaded_bounds::ClampedSum(LONGLONG(m_nHorizontalPageGap) + m_nMarginLeft + state.columnX + state.runX);
    dealt.lineTop = loaded_bounds::ClampedSum(LONGLONG(state.page - 1) * m_nPageHeight +
                                              LONGLONG(state.page) * m_nVerticalPageGap + m_nMarginTop + state.y);
    return dealt;
}

void CEditPrint::NoteDealt(const PlaceState& state, int child, LONG boxIndex, LONG availWidth)
{
    const DealtBox dealt = DealtBoxOf(state, child, boxIndex, availWidth);
    if (child >= 0) {
        if (static_cast<size_t>(child) < m_slots.size()) {
            ChildSlot& slot = m_slots[static_cast<size_t>(child)];
            if (slot.dealtCount == 0) {
                slot.firstDealt = static_cast<int>(m_dealt.size());
                slot.placedFirst = dealt.page;
            }
            ++slot.dealtCount;
            slot.placedLast = dealt.page;
        }
        m_dealt.push_back(dealt);
    } else {
        m_dealtNameBoxPlaces.push_back(dealt);
    }
}

// Deals every box over columns and pages and places it. TRUE when the
// dealing was recorded for the children of the last measure pass.
BOOL CEditPrint::DealAll(BOOL vertical)
{
    m_dealResumePoints.clear();
    m_nDealtAsBefore = 0;
    m_pageChildRanges.clear();
    m_dealt.clear();
    m_dealtNameBoxPlaces.clear();
    for (ChildSlot& slot : m_slots)
        slot.dealtCount = 0;
    // The records describe the children only while they did not change.
    const BOOL slotsFit =
        m_bSlotsValid && !m_bChildrenChanged && m_slots.size() == static_cast<size_t>(GetChildCount());
    PlaceState state;
    state.TakePageFigures(*this);

    // Places the name box of the page just started, when the page has one.
    // FALSE when the layer holds no name box for it: placing stops there.
    auto placeNameBoxOfPage = [&]() -> BOOL {
        if (!GetPageNameBoxFlag(state.page))
            return TRUE;
        const int layerIndex = state.nameBoxIndex++;
        CEditNode* box = m_nameBoxLayer.GetEditChild(layerIndex);
        if (!box)
            return FALSE;
        const CEditContainer* container = CEditContainer::FromNode(box);
        const CEditBox* first = container ? container->GetBox(0) : nullptr;
        if (!box->IsVisible() || !first)
            return TRUE; // a hidden name box is passed over
        NoteDealt(state, -1 - layerIndex, 0, state.bodyWidth);
        PlaceNode(state, *box, 0, state.bodyWidth, FALSE, vertical);
        if (CEditBox* placed = container->GetBox(0))
            placed->m_nPage = state.page;
        state.previousBoxWidth = first->m_nWidth;
        state.rowHeight = std::max(state.rowHeight, first->m_nHeight);
        state.nameBoxReserve = first->m_nHeight;
        return TRUE;
    };

    if (!placeNameBoxOfPage())
        return slotsFit;

    const CEditNode* previousChild = nullptr;
    const int count = GetChildCount();
    int childIndex = 0;
    LONG boxIndex = 0;
    bool resuming = false; // the current child goes on with box boxIndex
    bool moved = false;    // the current box was moved to a new column or page
    bool belowNameBox = false; // ... to a new page, under that page's name box
    while (childIndex < count) {
        CEditNode* node = GetEditChild(childIndex);
        if (!resuming) {
            boxIndex = 0;
            if (IsVisiblePageBreak(previousChild))
                state.breakPending = TRUE;
            previousChild = node;
            moved = false;
            belowNameBox = false;
        }
        resuming = false;
        CEditContainer* container = slotsFit ? m_slots[static_cast<size_t>(childIndex)].container
                                             : CEditContainer::FromNode(node);
        CEditBox* box = container ? container->GetBox(boxIndex) : nullptr;
        if (!node || !node->IsVisible() || !box) {
            ++childIndex;
            continue;
        }
        const LONG h = box->m_nHeight;
        const LONG w = box->m_nWidth;
        bool newPage = state.BreakStartsPage(node->m_nKind == kKindEditKaiPage);
        // A box is moved on at most once: one taller than the body stays
        // where the move put it.
        if (!moved && h + state.rowHeight + state.y > state.bodyHeight) {
            moved = true;
            if (state.MoveToNextColumn(belowNameBox))
                newPage = true;
        }
        if (newPage) {
            if (state.page >= kMaxPages) {
                // The page table ends here: nothing is laid out beyond it.
                m_nPageCount = kMaxPages;
                return slotsFit;
            }
            moved = true;
            state.StartPage();
            const int namedBefore = state.nameBoxIndex;
            if (!placeNameBoxOfPage())
                return slotsFit;
            if (state.nameBoxIndex != namedBefore && state.rowHeight > 0) {
                // The name box heads the page: the box is tried again below
                // it, and may still go on to the second column.
                moved = false;
                belowNameBox = true;
                resuming = true;
                continue;
            }
        }
        state.TakeRow(w);
        if (slotsFit)
            NoteDealt(state, childIndex, boxIndex, state.columnWidth);
        PlaceNode(state, *node, boxIndex, state.columnWidth, FALSE, vertical);
        box->m_nPage = state.page;
        NoteBoxOnPage(state.page, childIndex);
        if (node->m_nKind != kKindEditKaiPage)
            state.pageHoldsText = TRUE;
        state.previousBoxWidth = w;
        state.rowHeight = std::max(state.rowHeight, h);
        moved = false;
        belowNameBox = false;
        if (container->GetBox(boxIndex + 1)) {
            ++boxIndex;
            resuming = true;
        } else {
            ++childIndex;
        }
    }
    m_nPageCount = state.page;
    return slotsFit;
}

// The dealing of DealAll done from the records of the last measure pass:
// the same columns and pages, but a box is placed only when it is new to
// the dealing, its record differs from the one it was placed with or its
// paragraph is to be placed again (placedAsDealt: the last dealing's
// records say where every box stands).
const CEditPrint::DealResumePoint* CEditPrint::DealResumeFor(BOOL placedAsDealt, int stopAt) const
{
    if (!placedAsDealt || m_dealResumePoints.empty() || m_dealtPageTable != m_pageTable ||
        NameBoxStates() != m_nameBoxStates)
        return nullptr;
    // A child placed again is placed (or left for later) by the dealing
    // that reaches it: the dealing starts at or before it.
    int before = stopAt >= 0 ? std::min(m_nDealtAsBefore, stopAt) : m_nDealtAsBefore;
    for (const int index : m_placeAgain) {
        if (index < before && static_cast<size_t>(index) < m_slots.size() &&
            m_slots[static_cast<size_t>(index)].placeAgain)
            before = index;
    }
    const auto after = std::upper_bound(m_dealResumePoints.begin(), m_dealResumePoints.end(), before,
                                        [](int child, const DealResumePoint& point) { return child < point.child; });
    if (after == m_dealResumePoints.begin())
        return nullptr;
    const DealResumePoint& point = *(after - 1);
    if (static_cast<size_t>(point.dealtBefore) > m_dealt.size() ||
        static_cast<size_t>(point.nameBoxPlacesBefore) > m_dealtNameBoxPlaces.size())
        return nullptr;
    return &point;
}

void CEditPrint::DealFromSlots(BOOL vertical, BOOL placedAsDealt, int stopAt)
{
    std::vector<DealtBox>& dealt = m_lastDealt;
    dealt.clear();
    PlaceState state;
    state.TakePageFigures(*this);
    // The pages before the first child that deals otherwise are dealt as
    // they were: their records, page name boxes and page ranges are kept
    // and the dealing starts at the page that child stands on.
    const DealResumePoint* resume = DealResumeFor(placedAsDealt, stopAt);
    if (resume) {
        dealt.assign(m_dealt.begin(), m_dealt.begin() + resume->dealtBefore);
        m_dealtNameBoxPlaces.resize(static_cast<size_t>(resume->nameBoxPlacesBefore));
        // A measure that found boxes changed forgot the pages' children:
        // those of the kept pages come from the kept records.
        if (m_pageChildRanges.size() < static_cast<size_t>(resume->place.page)) {
            m_pageChildRanges.clear();
            for (const DealtBox& record : dealt)
                NoteBoxOnPage(record.page, record.child);
        }
        m_pageChildRanges.resize(static_cast<size_t>(resume->place.page));
        static_cast<DealRunningPlace&>(state) = resume->place;
        const int from = resume->child;
        m_dealResumePoints.erase(std::lower_bound(m_dealResumePoints.begin(), m_dealResumePoints.end(), from,
                                                  [](const DealResumePoint& point, int child) {
                                                      return point.child < child;
                                                  }),
                                 m_dealResumePoints.end());
    } else {
        m_pageChildRanges.clear();
        m_dealtNameBoxPlaces.clear();
        m_dealResumePoints.clear();
    }
    auto notePageStart = [&](int child, const DealRunningPlace& at, size_t dealtBefore) {
        DealResumePoint point;
        point.child = child;
        point.dealtBefore = static_cast<int>(dealtBefore);
        point.nameBoxPlacesBefore = static_cast<int>(m_dealtNameBoxPlaces.size());
        point.place = at;
        m_dealResumePoints.push_back(point);
    };

    auto placeNameBoxOfPage = [&]() -> BOOL {
        if (!GetPageNameBoxFlag(state.page))
            return TRUE;
        const int layerIndex = state.nameBoxIndex++;
        CEditNode* box = m_nameBoxLayer.GetEditChild(layerIndex);
        if (!box)
            return FALSE;
        const CEditContainer* container = CEditContainer::FromNode(box);
        const CEditBox* first = container ? container->GetBox(0) : nullptr;
        if (!box->IsVisible() || !first)
            return TRUE;
        m_dealtNameBoxPlaces.push_back(DealtBoxOf(state, -1 - layerIndex, 0, state.bodyWidth));
        PlaceDealt(m_dealtNameBoxPlaces.back(), vertical);
        state.previousBoxWidth = first->m_nWidth;
        state.rowHeight = std::max(state.rowHeight, first->m_nHeight);
        state.nameBoxReserve = first->m_nHeight;
        return TRUE;
    };

    const int count = GetChildCount();
    int loaded = -1;       // the child whose dealt range is being rebuilt
    int oldFirst = 0;      // its range in the last dealing
    int oldCount = 0;
    auto load = [&](int index) {
        ChildSlot& slot = m_slots[static_cast<size_t>(index)];
        oldFirst = slot.firstDealt;
        oldCount = placedAsDealt ? slot.dealtCount : 0;
        slot.firstDealt = static_cast<int>(dealt.size());
        slot.dealtCount = 0;
        loaded = index;
    };

    // The boxes of the child being dealt whose placement changed; the child
    // is placed, or left for later, once all its boxes are dealt.
    int dealing = -1;
    int dealingOldFirst = 0;
    int dealingOldCount = 0;
    std::vector<int> needed;
    auto finishChild = [&]() {
        if (dealing < 0)
            return;
        const ChildSlot& slot = m_slots[static_cast<size_t>(dealing)];
        if (slot.dealtCount > 0) {
            const DealtBox* records = &dealt[static_cast<size_t>(slot.firstDealt)];
            // Its nodes stand where its last records put them (or where an
            // earlier move left them): the new records may be that place moved.
            const BOOL standsAsDealt = !slot.placeAgain || slot.onlyMoved;
            const BOOL onlyMoved = standsAsDealt && dealingOldCount == slot.dealtCount &&
                                   IsMoveOf(&m_dealt[static_cast<size_t>(dealingOldFirst)], records, slot.dealtCount);
            // A child whose move waits places all its boxes or none.
            if (slot.movedUnplaced && !needed.empty()) {
                needed.resize(static_cast<size_t>(slot.dealtCount));
                for (int b = 0; b < slot.dealtCount; ++b)
                    needed[static_cast<size_t>(b)] = b;
            }
            PlaceOrDefer(dealing, records, slot.dealtCount, needed, onlyMoved, vertical);
        }
        needed.clear();
        dealing = -1;
    };

    int childIndex = resume ? resume->child : 0;
    if (resume || placeNameBoxOfPage()) {
        const ChildSlot* previous = childIndex > 0 ? &m_slots[static_cast<size_t>(childIndex - 1)] : nullptr;
        LONG boxIndex = 0;
        bool resuming = false;
        bool moved = false;
        bool belowNameBox = false;
        // Where the child's first box was dealt from: only the running
        // place, not the page's figures, is kept for a resume point.
        DealRunningPlace atChildTop;
        size_t dealtAtChildTop = 0;
        while (childIndex < count) {
            if (childIndex == stopAt && !resuming)
                break;
            ChildSlot& slot = m_slots[static_cast<size_t>(childIndex)];
            if (loaded != childIndex)
                load(childIndex);
            if (!resuming) {
                atChildTop = state;
                dealtAtChildTop = dealt.size();
                boxIndex = 0;
                if (previous && previous->kind == kKindEditKaiPage && previous->visible)
                    state.breakPending = TRUE;
                previous = &slot;
                moved = false;
                belowNameBox = false;
            }
            resuming = false;
            if (!slot.node || !slot.visible || !slot.container || boxIndex >= slot.boxCount) {
                ++childIndex;
                continue;
            }
            const BoxFigures& box = m_slotBoxes[static_cast<size_t>(slot.firstBox + boxIndex)];
            const LONG h = box.height;
            const LONG w = box.width;
            bool newPage = state.BreakStartsPage(slot.kind == kKindEditKaiPage);
            if (!moved && h + state.rowHeight + state.y > state.bodyHeight) {
                moved = true;
                if (state.MoveToNextColumn(belowNameBox))
                    newPage = true;
            }
            if (newPage) {
                if (state.page >= kMaxPages) {
                    m_nPageCount = kMaxPages;
                    break;
                }
                // A page started by a child's first box: a later dealing
                // may start here.
                if (boxIndex == 0 && !belowNameBox)
                    notePageStart(childIndex, atChildTop, dealtAtChildTop);
                moved = true;
                state.StartPage();
                const int namedBefore = state.nameBoxIndex;
                if (!placeNameBoxOfPage())
                    break;
                if (state.nameBoxIndex != namedBefore && state.rowHeight > 0) {
                    moved = false;
                    belowNameBox = true;
                    resuming = true;
                    continue;
                }
            }
            state.TakeRow(w);
            const DealtBox record = DealtBoxOf(state, childIndex, boxIndex, state.columnWidth);
            const bool same = boxIndex < oldCount && m_dealt[static_cast<size_t>(oldFirst + boxIndex)] == record;
            if (dealing != childIndex) {
                finishChild();
                dealing = childIndex;
                dealingOldFirst = oldFirst;
                dealingOldCount = oldCount;
            }
            if (!same || slot.placeAgain)
                needed.push_back(static_cast<int>(boxIndex));
            dealt.push_back(record);
            ++slot.dealtCount;
            NoteBoxOnPage(state.page, childIndex);
            if (slot.kind != kKindEditKaiPage)
                state.pageHoldsText = TRUE;
            state.previousBoxWidth = w;
            state.rowHeight = std::max(state.rowHeight, h);
            moved = false;
            belowNameBox = false;
            if (boxIndex + 1 < slot.boxCount) {
                ++boxIndex;
                resuming = true;
            } else {
                ++childIndex;
            }
        }
        finishChild();
        if (childIndex >= count)
            m_nPageCount = state.page;
    }
    if (stopAt >= 0 && childIndex == stopAt) {
        NoteDealingStop(stopAt, state.page, dealt);
        // Nothing was dealt past the stop of the tree's first layout: the
        // pages so far are those dealt.
        if (m_bPassStopFirst)
            m_nPageCount = state.page;
    } else {
        m_nPendingFrom = -1;
        // Children the dealing did not reach have no boxes dealt.
        for (int i = loaded + 1; i < count; ++i)
            m_slots[static_cast<size_t>(i)].dealtCount = 0;
    }
    m_dealt.swap(dealt);
    m_nDealtAsBefore = std::numeric_limits<int>::max();
}

// The dealing stopped before child stopAt on page: the children from there
// on keep their records and wait. The first page left waiting is the stop's,
// or an earlier one when one of them stands there now: a child left for
// later, or one whose move waits, stands where it was placed, and the
// others where the records say.
void CEditPrint::NoteDealingStop(int stopAt, LONG page, std::vector<DealtBox>& dealt)
{
    LONG waitsFrom = page;
    if (m_nPendingFrom >= 0)
        waitsFrom = std::min(waitsFrom, m_nPendingPage);
    KeepDealtFrom(stopAt, dealt);
    const int count = static_cast<int>(m_slots.size());
    for (int i = stopAt; i < count; ++i) {
        const ChildSlot& slot = m_slots[static_cast<size_t>(i)];
        if (slot.dealtCount > 0) {
            waitsFrom = std::min(waitsFrom, dealt[static_cast<size_t>(slot.firstDealt)].page);
            break;
        }
    }
    auto standing = [&](const std::vector<int>& list) {
        for (const int index : list) {
            if (index >= stopAt && static_cast<size_t>(index) < m_slots.size()) {
                const auto [from, to] = PlacedPagesOf(m_slots[static_cast<size_t>(index)]);
                waitsFrom = std::min(waitsFrom, from <= 0 ? LONG(1) : from);
            }
        }
    };
    standing(m_placeAgain);
    standing(m_movedUnplaced);
    m_nPendingFrom = stopAt;
    m_nPendingPage = std::max(waitsFrom, LONG(1));
}

// ---------------------------------------------------------------- one page

void CEditPrint::PlacePage(CEditLayoutParams* params, BOOL vertical)
{
    if (!params)
        return;
    FinishPendingLayout();
    // The page's paragraphs left for later stand where they were dealt
    // first: the page finds them by the pages their boxes were placed on.
    PlaceDeferred(params->m_nPage, params->m_nPage);
    try {
        PlaceOnePage(params->m_nPage, vertical);
    } catch (...) {
        // What was placed stays.
        m_bDealValid = FALSE;
    }
    m_nSeenGeneration = LayoutGeneration();
}

void CEditPrint::PlaceOnePage(LONG page, BOOL vertical)
{
    PlaceState state;
    state.page = page;
    state.TakePageFigures(*this);

    // Column test of a page: only when something stands in the row already.
    auto fitColumn = [&](LONG h) {
        if (state.rowHeight <= 0 || h + state.rowHeight + state.y <= state.bodyHeight)
            return;
        if (++state.column < state.columns) {
            state.columnX += state.columnGap + state.columnWidth;
            state.StartColumn();
        } else {
            state.columnX = 0;
        }
    };

    // Only the page's own box, where the layout dealt it.
    if (CEditNode* box = NameBoxOfPage(page); box && box->m_nPage == page && box->IsVisible()) {
        const CEditContainer* container = CEditContainer::FromNode(box);
        if (const CEditBox* first = container ? container->GetBox(0) : nullptr) {
            PlaceNode(state, *box, 0, state.bodyWidth, TRUE, vertical);
            state.previousBoxWidth = first->m_nWidth;
            state.rowHeight = std::max(state.rowHeight, first->m_nHeight);
            state.nameBoxReserve = first->m_nHeight;
        }
    }

    const BOOL slotsFit =
        m_bSlotsValid && !m_bChildrenChanged && m_slots.size() == static_cast<size_t>(GetChildCount());
    const auto [first, last] = ChildRangeOfPage(page);
    for (int i = first; i <= last; ++i) {
        CEditNode* node = GetEditChild(i);
        CEditContainer* container = CEditContainer::FromNode(node);
        if (!node || !container || !node->IsVisible())
            continue;
        for (int b = 0; b < container->GetBoxCount(); ++b) {
            CEditBox* box = container->GetBox(b);
            if (!box || box->m_nPage != page)
                continue;
            fitColumn(box->m_nHeight);
            state.TakeRow(box->m_nWidth);
            PlaceNode(state, *node, b, state.columnWidth, TRUE, vertical);
            state.previousBoxWidth = box->m_nWidth;
            state.rowHeight = std::max(state.rowHeight, box->m_nHeight);
            // The paragraph now stands at the page's origin: the next
            // Place puts it back on the canvas.
            if (slotsFit) {
                ChildSlot& slot = m_slots[static_cast<size_t>(i)];
                // At the page's origin it stands in the first page's place.
                slot.placedFirst = 1;
                slot.placedLast = std::max(slot.placedLast, LONG(1));
                slot.onlyMoved = FALSE;
                slot.movedUnplaced = FALSE;
                if (!slot.placeAgain) {
                    slot.placeAgain = TRUE;
                    m_placeAgain.push_back(i);
                }
            }
        }
    }
    if (!slotsFit)
        m_bDealValid = FALSE;
}

void CEditPrint::NoteBoxOnPage(LONG page, int childIndex)
{
    if (page < 1)
        return;
    const size_t slot = static_cast<size_t>(page - 1);
    if (m_pageChildRanges.size() <= slot)
        m_pageChildRanges.resize(slot + 1, {-1, -1});
    auto& range = m_pageChildRanges[slot];
    if (range.first < 0 || childIndex < range.first)
        range.first = childIndex;
    range.second = std::max(range.second, childIndex);
}

std::pair<int, int> CEditPrint::ChildRangeOfPage(LONG page) const
{
    const int count = GetChildCount();
    const std::pair<int, int> all{0, count - 1};
    if (page < 1 || static_cast<size_t>(page) > m_pageChildRanges.size())
        return all;
    const auto& range = m_pageChildRanges[static_cast<size_t>(page - 1)];
    if (range.first < 0)
        return all;
    return {std::min(range.first, count - 1), std::min(range.second, count - 1)};
}

// ---------------------------------------------------------------- draw

void CEditPrint::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    PlaceAllDeferred();
    try {
        const CEditLayoutParams incoming = params ? *params : CEditLayoutParams{};
        for (int i = 0; i < m_nameBoxLayer.GetChildCount(); ++i) {
            if (CEditNode* box = m_nameBoxLayer.GetEditChild(i)) {
                CEditLayoutParams copy = incoming;
                box->Draw(dc, mapper, &copy);
            }
        }
        for (int i = 0; i < GetChildCount(); ++i) {
            if (CEditNode* child = GetEditChild(i)) {
                CEditLayoutParams copy = incoming;
                child->Draw(dc, mapper, &copy);
            }
        }
    } catch (...) {
        // Drawing ends silently.
    }
}

void CEditPrint::DrawPage(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!params)
        return;
    FinishPendingLayout();
    const SIZE body = GetBodySize();
    params->m_nPenX = m_nMarginLeft;
    params->m_nLineTop = m_nMarginTop;
    params->m_nAvailWidth = body.cx;
    params->m_nChildAvailWidth = body.cx;
    params->m_nReserved6 = body.cy;
    try {
        DrawOnePage(dc, mapper, params->m_nPage);
    } catch (...) {
        // Drawing ends silently.
    }
}

void CEditPrint::DrawOnePage(CDC* dc, CEditMapper* mapper, LONG page)
{
    if (CEditNode* box = NameBoxOfPage(page); box && box->m_nPage == page) {
        CEditLayoutParams record;
        record.m_nPage = page;
        box->Draw(dc, mapper, &record);
    }
    const auto [first, last] = ChildRangeOfPage(page);
    for (int i = first; i <= last; ++i) {
        CEditNode* node = GetEditChild(i);
        CEditContainer* container = CEditContainer::FromNode(node);
        if (!container)
            continue;
        CEditNode* lastDrawn = nullptr;
        for (int c = 0; c < container->GetChildCount(); ++c) {
            CEditNode* inner = container->GetEditChild(c);
            if (inner && inner->PlacedPage() < page)
                lastDrawn = inner;
        }
        for (int b = 0; b < container->GetBoxCount(); ++b) {
            CEditBox* box = container->GetBox(b);
            if (!box || box->m_nPage != page)
                continue;
            CEditLayoutParams record;
            record.m_nPage = page;
            record.m_pBoxFilter = box;
            record.m_pLastDrawn = lastDrawn;
            container->Draw(dc, mapper, &record);
            lastDrawn = record.m_pLastDrawn;
        }
    }
}
