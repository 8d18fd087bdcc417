#include "model/CEditPrint.h"

#include "model/CEditFloat.h"
#include "model/CEditKimeiran.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditUndoHistory.h"
#include "model/CMondaiInfo.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

IMPLEMENT_SERIAL(CEditPrint, CEditContainer, 1)

namespace {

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

CEditContainer* ContainerOf(CQVXMLNode* node)
{
    return dynamic_cast<CEditContainer*>(node);
}

BOOL IsVisiblePageBreak(const CEditNode* node)
{
    return node && node->m_nKind == kKindEditKaiPage && node->IsVisible();
}

// The parts of a path as the framework's splitter gives them: a drive
// ("C:"), the directory with its trailing separator, the name and the
// extension with its dot. Both separators are understood.
void SplitPath(const std::string& path, std::string& drive, std::string& directory, std::string& name,
               std::string& extension)
{
    std::string rest = path;
    drive.clear();
    if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
        drive = rest.substr(0, 2);
        rest = rest.substr(2);
    }
    // Shift-JIS trail bytes may equal '\\': find separators on whole
    // characters only.
    size_t lastSeparator = std::string::npos;
    for (size_t i = 0; i < rest.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(rest[i]);
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            ++i;
            continue;
        }
        if (c == '\\' || c == '/')
            lastSeparator = i;
    }
    const size_t nameStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
    directory = rest.substr(0, nameStart);
    const std::string file = rest.substr(nameStart);
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        name = file;
        extension.clear();
    } else {
        name = file.substr(0, dot);
        extension = file.substr(dot);
    }
}

} // namespace

// Running state of Place and PlacePage.
struct CEditPrint::PlaceState {
    LONG page = 1;
    LONG column = 0;
    LONG columnX = 0;
    LONG runX = 0;
    LONG previousBoxWidth = 0;
    LONG rowHeight = 0;
    LONG y = 0;
    LONG nameBoxReserve = 0;
    int nameBoxIndex = 0;
    BOOL breakPending = FALSE;

    // Figures of the page.
    LONG bodyWidth = 0;
    LONG bodyHeight = 0;
    LONG columns = 1;
    LONG columnWidth = 0;
    LONG columnGap = 0;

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
    }
    // A box of width w either starts a new row or goes beside the previous
    // box of the row.
    void TakeRow(LONG w)
    {
        if (w + runX + previousBoxWidth > columnWidth) {
            y += rowHeight;
            runX = 0;
            rowHeight = 0;
        } else {
            runX += previousBoxWidth;
        }
    }
};

CEditPrint::CEditPrint() : CEditContainer(kKindEditPrint), m_nameBoxLayer(0), m_pNameBox(std::make_unique<CEditKimeiran>())
{
    m_bCaretStop = 0;
    m_nameBoxLayer.m_bCaretStop = 0;
}

CEditPrint::~CEditPrint()
{
    ClearQuestionIds();
    m_pQuestionTemplate.reset();
    m_loadedTempFiles.clear();
    m_savedSideFiles.clear();
    m_pNameBox.reset();
    m_nameBoxLayer.DeleteAllChildren();
}

// ---------------------------------------------------------------- geometry

SIZE CEditPrint::GetPageSize() const
{
    return SIZE{m_nPageWidth, m_nPageHeight};
}

void CEditPrint::SetPageSize(LONG width, LONG height)
{
    m_nPageWidth = width;
    m_nPageHeight = height;
}

RECT CEditPrint::GetMargins() const
{
    return RECT{m_nMarginLeft, m_nMarginTop, m_nMarginRight, m_nMarginBottom};
}

void CEditPrint::SetMargins(LONG left, LONG top, LONG right, LONG bottom)
{
    m_nMarginLeft = left;
    m_nMarginTop = top;
    m_nMarginRight = right;
    m_nMarginBottom = bottom;
}

void CEditPrint::SetColumns(LONG count, LONG gap)
{
    m_nColumnCount = count;
    m_nColumnGap = gap;
}

LONG CEditPrint::GetEffectiveColumnCount() const
{
    return std::max<LONG>(m_nColumnCount, 1);
}

SIZE CEditPrint::GetBodySize() const
{
    return SIZE{m_nPageWidth - m_nMarginLeft - m_nMarginRight, m_nPageHeight - m_nMarginTop - m_nMarginBottom};
}

LONG CEditPrint::GetColumnWidth() const
{
    const LONG bodyWidth = GetBodySize().cx;
    const LONG columns = GetEffectiveColumnCount();
    if (columns == 1)
        return bodyWidth;
    return (bodyWidth - (columns - 1) * m_nColumnGap) / columns;
}

SIZE CEditPrint::GetCanvasSize() const
{
    return SIZE{m_nHorizontalPageGap + m_nPageWidth + 3000, (m_nVerticalPageGap + m_nPageHeight) * m_nPageCount + 3000};
}

RECT CEditPrint::GetPageRect(LONG page) const
{
    const LONG left = m_nHorizontalPageGap;
    const LONG top = (page - 1) * m_nPageHeight + page * m_nVerticalPageGap;
    return RECT{left, top, left + m_nPageWidth, top + m_nPageHeight};
}

// ---------------------------------------------------------------- page table

BOOL CEditPrint::GetPageNameBoxFlag(LONG page) const
{
    const PageEntry* entry = GetPageEntry(page);
    return entry && entry->nameBoxFlag != 0;
}

BOOL CEditPrint::SetPageNameBoxFlag(LONG page, BOOL flag)
{
    PageEntry* entry = GetPageEntry(page);
    if (!entry)
        return FALSE;
    entry->nameBoxFlag = flag ? 1 : 0;
    return TRUE;
}

CEditPrint::PageEntry* CEditPrint::GetPageEntry(LONG page)
{
    if (page < 1 || page > kMaxPages)
        return nullptr;
    return &m_pageTable[page - 1];
}

const CEditPrint::PageEntry* CEditPrint::GetPageEntry(LONG page) const
{
    if (page < 1 || page > kMaxPages)
        return nullptr;
    return &m_pageTable[page - 1];
}

CEditNode* CEditPrint::GetPageNameBox(int index) const
{
    return m_nameBoxLayer.GetEditChild(index);
}

LONG CEditPrint::NameBoxReserveOf(LONG page, LONG nameBoxHeight) const
{
    return GetPageNameBoxFlag(page) ? nameBoxHeight : 0;
}

// ---------------------------------------------------------------- dirty flags

void CEditPrint::SetDirtyAll(BOOL flag)
{
    CEditNode::SetDirtyAll(flag); // the root and its children
    m_nameBoxLayer.SetDirtyAll(flag);
    m_pNameBox->SetDirtyAll(flag);
}

// ---------------------------------------------------------------- measure

void CEditPrint::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    m_pageChildRanges.clear();
    try {
        if (MeasurePass(dc, mapper))
            MeasurePass(dc, mapper); // a name box was shown again: once more
        m_bDirty = FALSE;
    } catch (...) {
        // What was measured stays; the next full layout repairs it.
    }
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
    record.m_nLetterSpacing = m_nLetterSpacing;
    {
        CEditLayoutParams copy = record;
        m_pNameBox->Measure(dc, mapper, &copy);
    }
    nameBoxHeight = 0;
    for (int i = 0; i < m_nameBoxLayer.GetChildCount(); ++i) {
        CEditNode* box = m_nameBoxLayer.GetEditChild(i);
        if (!box)
            continue;
        CEditLayoutParams copy = record;
        box->Measure(dc, mapper, &copy);
        nameBoxHeight = box->m_nHeight;
    }
}

// One measure of the whole document; TRUE when hidden name boxes were shown
// again, so that the caller measures once more.
BOOL CEditPrint::MeasurePass(CDC* dc, CEditMapper* mapper)
{
    const SIZE body = GetBodySize();
    const LONG columns = GetEffectiveColumnCount();
    const LONG columnWidth = GetColumnWidth();
    m_nWidth = body.cx;
    m_nHeight = 0;

    LONG nameBoxHeight = 0;
    MeasureNameBoxes(dc, mapper, nameBoxHeight);

    LONG page = 1;
    LONG column = 1;
    LONG y = NameBoxReserveOf(1, nameBoxHeight);
    LONG runWidth = 0;
    LONG rowY = 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = GetEditChild(i);
        if (!child || !child->IsVisible())
            continue;
        CEditLayoutParams record;
        record.m_nAvailWidth = columnWidth;
        record.m_nChildAvailWidth = body.cx;
        record.m_nPage = page;
        record.m_nLineTop = y;
        SetBodyFigures(record, body.cy, columnWidth, column);
        record.m_nLineSpacing = m_nLineSpacing;
        record.m_nLetterSpacing = m_nLetterSpacing;
        child->Measure(dc, mapper, &record);

        const CEditContainer* container = ContainerOf(child);
        if (child->m_nKind == kKindEditKaiPage) {
            ++page;
            column = 1;
            const CEditBox* first = container ? container->GetBox(0) : nullptr;
            y = NameBoxReserveOf(page, nameBoxHeight) + (first ? first->m_nHeight : 0);
            runWidth = 0;
            rowY = y;
        } else if (container) {
            for (int b = 0; b < container->GetBoxCount(); ++b) {
                const CEditBox* box = container->GetBox(b);
                if (!box)
                    continue;
                const LONG h = box->m_nHeight;
                const LONG w = box->m_nWidth;
                if (y + h > body.cy) {
                    if (++column > columns) {
                        ++page;
                        column = 1;
                    }
                    y = NameBoxReserveOf(page, nameBoxHeight);
                }
                y += h;
                if (w + runWidth > columnWidth) {
                    runWidth = 0;
                    rowY = y;
                } else if (runWidth > 0) {
                    y = rowY;
                }
                runWidth += w;
            }
        }
        m_nWidth = std::max(m_nWidth, child->m_nWidth);
        m_nHeight += child->m_nHeight;
    }
    return UpdateNameBoxVisibility(page);
}

// Hides the page name boxes beyond the pages reached, or shows hidden ones
// again when the document reaches them; TRUE when one was shown again.
BOOL CEditPrint::UpdateNameBoxVisibility(LONG pagesReached)
{
    const int count = m_nameBoxLayer.GetChildCount();
    if (pagesReached < count) {
        for (int i = static_cast<int>(pagesReached); i < count; ++i) {
            if (CEditNode* box = m_nameBoxLayer.GetEditChild(i))
                box->m_bHidden = 2;
        }
        return FALSE;
    }
    BOOL shown = FALSE;
    for (int i = 0; i < count; ++i) {
        CEditNode* box = m_nameBoxLayer.GetEditChild(i);
        if (box && box->m_bHidden) {
            box->m_bHidden = 0;
            box->SetDirtyAll(TRUE);
            shown = TRUE;
        }
    }
    return shown;
}

// ---------------------------------------------------------------- place

void CEditPrint::Place(CEditLayoutParams* params, BOOL vertical)
{
    try {
        PlaceAll(vertical);
    } catch (...) {
        // What was placed stays; the next full layout repairs it.
    }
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
    record.m_nLetterSpacing = m_nLetterSpacing;
    record.m_nBoxIndex = boxIndex;
    node.Place(&record, vertical);
    node.m_nPage = state.page;
}

void CEditPrint::PlaceAll(BOOL vertical)
{
    m_pageChildRanges.clear();
    PlaceState state;
    const SIZE body = GetBodySize();
    state.bodyWidth = body.cx;
    state.bodyHeight = body.cy;
    state.columns = GetEffectiveColumnCount();
    state.columnWidth = GetColumnWidth();
    state.columnGap = m_nColumnGap;

    // Places the name box of the page just started, when the page has one.
    // FALSE when the layer holds no name box for it: placing stops there.
    auto placeNameBoxOfPage = [&]() -> BOOL {
        if (!GetPageNameBoxFlag(state.page))
            return TRUE;
        CEditNode* box = m_nameBoxLayer.GetEditChild(state.nameBoxIndex++);
        if (!box)
            return FALSE;
        const CEditContainer* container = ContainerOf(box);
        const CEditBox* first = container ? container->GetBox(0) : nullptr;
        if (!box->IsVisible() || !first)
            return TRUE; // a hidden name box is passed over
        PlaceNode(state, *box, 0, state.bodyWidth, FALSE, vertical);
        if (CEditBox* placed = container->GetBox(0))
            placed->m_nPage = state.page;
        state.previousBoxWidth = first->m_nWidth;
        state.rowHeight = std::max(state.rowHeight, first->m_nHeight);
        state.nameBoxReserve = first->m_nHeight;
        return TRUE;
    };

    if (!placeNameBoxOfPage())
        return;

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
        CEditContainer* container = ContainerOf(node);
        CEditBox* box = container ? container->GetBox(boxIndex) : nullptr;
        if (!node || !node->IsVisible() || !box) {
            ++childIndex;
            continue;
        }
        const LONG h = box->m_nHeight;
        const LONG w = box->m_nWidth;
        bool newPage = state.breakPending;
        // A box is moved on at most once: one taller than the body stays
        // where the move put it.
        if (!moved && h + state.rowHeight + state.y > state.bodyHeight) {
            moved = true;
            if (state.column + 1 < state.columns) {
                ++state.column;
                state.columnX += state.columnGap + state.columnWidth;
                state.StartColumn();
            } else if (!belowNameBox) {
                ++state.column;
                newPage = true;
            }
        }
        if (newPage) {
            if (state.page >= kMaxPages) {
                // The page table ends here: nothing is laid out beyond it.
                m_nPageCount = kMaxPages;
                return;
            }
            moved = true;
            state.StartPage();
            const int namedBefore = state.nameBoxIndex;
            if (!placeNameBoxOfPage())
                return;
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
        PlaceNode(state, *node, boxIndex, state.columnWidth, FALSE, vertical);
        box->m_nPage = state.page;
        NoteBoxOnPage(state.page, childIndex);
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
}

// ---------------------------------------------------------------- one page

void CEditPrint::PlacePage(CEditLayoutParams* params, BOOL vertical)
{
    if (!params)
        return;
    try {
        PlaceOnePage(params->m_nPage, vertical);
    } catch (...) {
        // What was placed stays.
    }
}

void CEditPrint::PlaceOnePage(LONG page, BOOL vertical)
{
    PlaceState state;
    const SIZE body = GetBodySize();
    state.page = page;
    state.bodyWidth = body.cx;
    state.bodyHeight = body.cy;
    state.columns = GetEffectiveColumnCount();
    state.columnWidth = GetColumnWidth();
    state.columnGap = m_nColumnGap;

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

    if (GetPageNameBoxFlag(page)) {
        for (int i = 0; i < m_nameBoxLayer.GetChildCount(); ++i) {
            CEditNode* box = m_nameBoxLayer.GetEditChild(i);
            const CEditContainer* container = ContainerOf(box);
            const CEditBox* first = container ? container->GetBox(0) : nullptr;
            if (!box || box->m_nPage != page || !box->IsVisible() || !first)
                continue;
            PlaceNode(state, *box, 0, state.bodyWidth, TRUE, vertical);
            state.previousBoxWidth = first->m_nWidth;
            state.rowHeight = std::max(state.rowHeight, first->m_nHeight);
            state.nameBoxReserve = first->m_nHeight;
            break;
        }
    }

    const auto [first, last] = ChildRangeOfPage(page);
    for (int i = first; i <= last; ++i) {
        CEditNode* node = GetEditChild(i);
        CEditContainer* container = ContainerOf(node);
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
        }
    }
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
    if (GetPageNameBoxFlag(page)) {
        for (int i = 0; i < m_nameBoxLayer.GetChildCount(); ++i) {
            CEditNode* box = m_nameBoxLayer.GetEditChild(i);
            if (box && box->m_nPage == page) {
                CEditLayoutParams record;
                record.m_nPage = page;
                box->Draw(dc, mapper, &record);
            }
        }
    }
    const auto [first, last] = ChildRangeOfPage(page);
    for (int i = first; i <= last; ++i) {
        CEditNode* node = GetEditChild(i);
        CEditContainer* container = ContainerOf(node);
        if (!container)
            continue;
        CEditNode* lastDrawn = nullptr;
        for (int c = 0; c < container->GetChildCount(); ++c) {
            CEditNode* inner = container->GetEditChild(c);
            if (inner && inner->m_nPage < page)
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

// ---------------------------------------------------------------- hit tests

CEditNode* CEditPrint::HitTest(int x, int y, int& side)
{
    try {
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* child = GetEditChild(i);
            if (!child || !child->IsVisible())
                continue;
            if (CEditNode* hit = child->HitTest(x, y, side))
                return hit;
        }
        if (CEditNode* hit = HitTestLeftOfLine(x, y, side))
            return hit;
        return HitTestRightOfLine(x, y, side);
    } catch (...) {
        return nullptr;
    }
}

namespace {

BOOL BoxSpansY(const CEditBox* box, int y)
{
    return box && box->m_rcBox.top < y && y < box->m_rcBox.bottom;
}

} // namespace

// A click left of a line finds the line's first node: the first box (in
// child order) whose height holds y.
CEditNode* CEditPrint::HitTestLeftOfLine(int x, int y, int& side)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditContainer* container = ContainerOf(GetChildAt(i));
        if (!container || !container->IsVisible())
            continue;
        for (int b = 0; b < container->GetBoxCount(); ++b) {
            const CEditBox* box = container->GetBox(b);
            if (!BoxSpansY(box, y))
                continue;
            if (x < box->m_rcBox.left)
                return container->HitTest(box->m_rcBox.left + 1, y, side);
            return nullptr;
        }
    }
    return nullptr;
}

// A click right of a line finds the line's last node: the last box (from
// the last child back) whose height holds y.
CEditNode* CEditPrint::HitTestRightOfLine(int x, int y, int& side)
{
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        CEditContainer* container = ContainerOf(GetChildAt(i));
        if (!container || !container->IsVisible())
            continue;
        for (int b = container->GetBoxCount() - 1; b >= 0; --b) {
            const CEditBox* box = container->GetBox(b);
            if (!BoxSpansY(box, y))
                continue;
            if (box->m_rcBox.right < x)
                return container->HitTest(box->m_rcBox.right - 1, y, side);
            return nullptr;
        }
    }
    return nullptr;
}

CEditNode* CEditPrint::ChildFromPoint(int x, int y, int& side)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = GetEditChild(i);
        if (!child || !child->IsVisible())
            continue;
        const RECT& r = child->m_rcBox;
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
            side = x > r.left + (r.right - r.left) / 2 ? 1 : 0;
            return child;
        }
    }
    return nullptr;
}

CEditNode* CEditPrint::HitTestPageNameBoxes(int x, int y, int& side)
{
    for (int i = 0; i < m_nameBoxLayer.GetChildCount(); ++i) {
        CEditNode* box = m_nameBoxLayer.GetEditChild(i);
        if (box && box->HitTest(x, y, side))
            return box;
    }
    return nullptr;
}

CEditNode* CEditPrint::FindEmptyFloat()
{
    CEditNode* found = nullptr;
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* paragraph = GetEditChild(i);
        if (!paragraph || paragraph->m_nKind != kKindEditSentence)
            continue;
        for (int c = 0; c < paragraph->GetChildCount(); ++c) {
            CEditNode* node = paragraph->GetEditChild(c);
            if (node && node->m_nKind == kKindEditFloat && node->GetChildCount() <= 1) {
                found = node;
                break;
            }
        }
    }
    return found;
}

// ---------------------------------------------------------------- undo support

void CEditPrint::DiscardNode(CEditNode* node)
{
    if (!node)
        return;
    node->Detach();
    if (m_pUndoHistory)
        m_pUndoHistory->DeferNodeDeletion(node);
    else
        delete node;
}

CEditPrint* CEditPrint::RootOf(const CEditNode* node)
{
    for (CQVXMLNode* n = const_cast<CEditNode*>(node); n; n = n->GetParent()) {
        if (auto* root = dynamic_cast<CEditPrint*>(n))
            return root;
    }
    return nullptr;
}

// ---------------------------------------------------------------- files

void CEditPrint::SetFilePath(const CString& path)
{
    m_strPath = path;
    std::string drive, directory, name, extension;
    SplitPath(std::string(static_cast<const char*>(path)), drive, directory, name, extension);
    m_strDrive = CString(drive.c_str());
    m_strDirectory = CString(directory.c_str());
    m_strFileName = CString(name.c_str());
    m_strExtension = CString(extension.c_str());
}

void CEditPrint::AddLoadedTempFile(const CString& path)
{
    m_loadedTempFiles.push_back(path);
}

void CEditPrint::DeleteLoadedTempFiles()
{
    DeleteListedFiles(m_loadedTempFiles);
}

void CEditPrint::AddSavedSideFile(const CString& path)
{
    m_savedSideFiles.push_back(path);
}

void CEditPrint::ClearSavedSideFiles()
{
    m_savedSideFiles.clear();
}

void CEditPrint::DeleteSavedSideFiles()
{
    DeleteListedFiles(m_savedSideFiles);
}

void CEditPrint::DeleteListedFiles(const std::vector<CString>& files)
{
    for (const CString& file : files) {
        std::error_code error; // a file that cannot be deleted is passed over
        std::filesystem::remove(std::filesystem::path(AnsiToUtf8(static_cast<const char*>(file))), error);
    }
}

// ---------------------------------------------------------------- template, identities

void CEditPrint::SetQuestionTemplate(CQVXMLNode* templ)
{
    m_pQuestionTemplate.reset(templ);
}

void CEditPrint::AddQuestionId(CMondaiInfo* info)
{
    if (info)
        m_questionIds.emplace_back(info);
}

void CEditPrint::ClearQuestionIds()
{
    while (!m_questionIds.empty())
        m_questionIds.pop_back();
}

// ---------------------------------------------------------------- numbering styles

void CEditPrint::SetDmonnoStyle(LONG style)
{
    CEditDmonno::SetStyleAll(*this, style);
}

void CEditPrint::SetMonnoStyle(LONG style)
{
    CEditMonno::SetStyleAll(*this, style);
}

LONG CEditPrint::GetDmonnoStyle() const
{
    return CEditDmonno::GetStyleOfFirst(*this);
}

LONG CEditPrint::GetMonnoStyle() const
{
    return CEditMonno::GetStyleOfFirst(*this);
}
