#include "model/CEditTable.h"

#include "model/CEditCR.h"
#include "model/CEditCaret.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "elements/LoadedValueBounds.h"
#include "platform/Archive.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

#include <algorithm>
#include <memory>

// The table's run-time class names the edit node as its base, although it
// is built as a container.
IMPLEMENT_SERIAL(CEditTable, CEditNode, 1)
IMPLEMENT_SERIAL(CEditCell, CEditContainer, 1)

namespace {

constexpr COLORREF kFrameColor = 0x000000;

// What a cell's content measures to, apart from the row values the table
// writes into the cell's ascent and centre.
struct CellExtents {
    LONG width, height, ascent, centre;
    bool operator==(const CellExtents&) const = default;
};

} // namespace

// ================================================================ CEditCell

CEditCell::CEditCell() : CEditContainer(kKindEditCell)
{
    m_bCaretStop = 0;
}

CEditCell::~CEditCell() = default;

void CEditCell::InitContent()
{
    EditFormat format = Format();
    format.m_nBorderKind = CEditTable::kBorderKind;
    format.m_nBorderWidth = CEditTable::kBorderWidth;
    SetFormat(format);
    auto lineEnd = std::make_unique<CEditCR>();
    if (AppendChild(lineEnd.get()) >= 0)
        lineEnd.release();
}

CEditTable* CEditCell::GetTable() const
{
    CQVXMLNode* parent = GetParent();
    if (!parent || parent->m_nKind != kKindEditTable)
        return nullptr;
    return dynamic_cast<CEditTable*>(parent);
}

// ---------------------------------------------------------------- measure

void CEditCell::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!IsVisible()) {
        m_nWidth = m_nHeight = m_nAscent = m_nCentre = 0;
        m_nContentAscent = m_nContentCentre = 0;
        DeleteBoxes();
        ForgetBreaking();
        return;
    }
    // A kept breaking keeps the extents of the last one: give the content
    // back its own ascent and centre in place of the row's.
    m_nAscent = m_nContentAscent;
    m_nCentre = m_nContentCentre;
    CEditLayoutParams record = params ? *params : CEditLayoutParams{};
    CEditContainer::Measure(dc, mapper, &record);
    m_nContentAscent = m_nAscent;
    m_nContentCentre = m_nCentre;
}

// ---------------------------------------------------------------- draw

void CEditCell::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!dc || m_bHidden)
        return;
    CEditContainer::Draw(dc, mapper, params);
    if (Format().m_nBorderKind == 1)
        DrawFrame(dc, mapper);
}

void CEditCell::DrawFrame(CDC* dc, CEditMapper* mapper) const
{
    SIZE width{Format().m_nBorderWidth, Format().m_nBorderWidth};
    RECT frame{BoxRect().left, BoxRect().top, BoxRect().left + ColumnWidth(), BoxRect().top + RowHeight()};
    if (mapper) {
        mapper->LSizeToDSize(&width);
        mapper->LRectToDRect(&frame);
    }
    CPen pen(PS_SOLID, width.cx, kFrameColor);
    HGDIOBJ previousPen = dc->SelectObject(static_cast<HGDIOBJ>(static_cast<HPEN>(pen)));
    CGdiObject* previousBrush = dc->SelectStockObject(NULL_BRUSH);
    // One pixel more to the right and bottom: neighbouring cells share
    // their edges.
    dc->Rectangle(frame.left, frame.top, frame.right + 1, frame.bottom + 1);
    if (previousBrush)
        dc->SelectObject(previousBrush);
    if (previousPen)
        dc->SelectObject(previousPen);
}

// ---------------------------------------------------------------- hit test

LONG CEditCell::FrameRight() const
{
    if (GetTable() && ColumnWidth() > 0)
        return BoxRect().left + ColumnWidth();
    return BoxRect().right;
}

CEditNode* CEditCell::HitLine(const CEditLine& line, int x, int& side)
{
    if (line.m_nFirstChild < 0 || line.m_nChildCount <= 0)
        return nullptr;
    // The line's nodes: its first child and the next ones up to its child
    // count, floating blocks not counted.
    CEditNode* first = nullptr;
    CEditNode* last = nullptr;
    int counted = 0;
    for (int i = line.m_nFirstChild; i < GetChildCount() && counted < line.m_nChildCount; ++i) {
        CEditNode* child = EditChildAt(i);
        if (!child || IsFloatingBlock(*child))
            continue;
        if (!first)
            first = child;
        last = child;
        ++counted;
    }
    if (!first)
        return nullptr;
    if (first->CanvasBox().left >= x) {
        side = 0;
        return first;
    }
    if (x >= last->CanvasBox().right) {
        side = 1;
        return last;
    }
    return nullptr;
}

CEditNode* CEditCell::HitTest(int x, int y, int& side)
{
    if (m_bHidden)
        return nullptr;
    if (CEditNode* hit = CEditContainer::HitTest(x, y, side))
        return hit;
    if (x < BoxRect().left || x >= FrameRight())
        return nullptr;
    for (int b = 0; b < GetBoxCount(); ++b) {
        const CEditBox* box = GetBox(b);
        for (int i = 0; box && i < box->GetLineCount(); ++i) {
            const CEditLine& line = *box->GetLine(i);
            if (y < line.BoxRect().top || y >= line.BoxRect().bottom)
                continue;
            if (CEditNode* hit = HitLine(line, x, side))
                return hit;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- caret

CEditNode* CEditCell::CaretTargetLeft() const
{
    CEditTable* table = GetTable();
    if (!table)
        return nullptr;
    const int index = table->IndexOfChild(this);
    if (index == 0)
        return table;
    const auto* previous = dynamic_cast<const CEditNode*>(table->GetChildAt(index - 1));
    if (!previous)
        return nullptr;
    return dynamic_cast<CEditNode*>(previous->GetLastChild());
}

CEditNode* CEditCell::CaretTargetRight() const
{
    CEditNode* parent = GetEditParent();
    if (!parent)
        return nullptr;
    const int index = parent->IndexOfChild(this);
    if (index < 0)
        return nullptr;
    for (int i = index + 1; i < parent->GetChildCount(); ++i) {
        CEditNode* next = parent->GetEditChild(i);
        if (!next || !next->IsVisible())
            continue;
        // The first visible cell decides; one without a caret leaf gives
        // nothing.
        CEditNode* target = HasKindFlag(next->m_nKind, kKindFlagContainer) ? next->FirstCaretLeaf() : next;
        if (target)
            return target;
        break;
    }
    if (parent->m_nKind != kKindEditTable)
        return nullptr;
    return dynamic_cast<CEditNode*>(parent->GetNextSibling());
}

CEditNode* CEditCell::CaretLeft(CEditCaret* caret, BOOL extend)
{
    try {
        if (!caret || !caret->GetNode())
            return nullptr;
        if (CEditNode* moved = CEditNode::CaretLeft(caret, extend))
            return moved;
        return caret->MoveTo(CaretTargetLeft(), extend, TRUE);
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditCell::CaretRight(CEditCaret* caret, BOOL extend)
{
    try {
        if (!caret || !caret->GetNode())
            return nullptr;
        if (CEditNode* moved = CEditNode::CaretRight(caret, extend))
            return moved;
        return caret->MoveTo(CaretTargetRight(), extend, TRUE);
    } catch (...) {
        return nullptr;
    }
}

// ================================================================ CEditTable

CEditTable::CEditTable() : CEditContainer(kKindEditTable) {}

CEditTable::~CEditTable() = default;

void CEditTable::CreateCells(LONG rows, LONG columns)
{
    EditFormat format = Format();
    format.m_nBorderKind = kBorderKind;
    format.m_nBorderWidth = kBorderWidth;
    SetFormat(format);
    if (rows <= 0 || columns <= 0)
        return;
    m_nRows = rows;
    m_nColumns = columns;
    m_bDirty = 1;
    const long long count = static_cast<long long>(rows) * columns;
    try {
        for (long long i = 0; i < count; ++i) {
            auto cell = std::make_unique<CEditCell>();
            cell->InitContent();
            if (AppendChild(cell.get()) < 0)
                return;
            cell.release();
        }
    } catch (...) {
        // The cells made so far stay.
    }
}

BOOL CEditTable::HasCompleteGrid() const
{
    if (m_nRows <= 0 || m_nColumns <= 0)
        return FALSE;
    return static_cast<long long>(m_nRows) * m_nColumns == GetChildCount();
}

CEditCell* CEditTable::GetCell(LONG row, LONG column) const
{
    if (row < 0 || column < 0 || row >= m_nRows || column >= m_nColumns)
        return nullptr;
    const long long index = static_cast<long long>(row) * m_nColumns + column;
    if (index >= GetChildCount())
        return nullptr;
    return dynamic_cast<CEditCell*>(GetChildAt(static_cast<int>(index)));
}

CEditNode* CEditTable::FirstCaretLeaf()
{
    const CQVXMLNode* firstCell = GetFirstChild();
    if (!firstCell)
        return nullptr;
    return dynamic_cast<CEditNode*>(firstCell->GetFirstChild());
}

// ---------------------------------------------------------------- archive

void CEditTable::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nRows << m_nColumns;
        CEditNode::Serialize(ar);
        return;
    }
    LONG rows;
    LONG columns;
    ar >> rows >> columns;
    loaded_bounds::Require(rows >= 0 && columns >= 0 && LONGLONG(rows) * columns <= loaded_bounds::kMaxNumber);
    CEditNode::Serialize(ar);
    m_nRows = rows;
    m_nColumns = columns;
    // The cells are new objects: nothing of an earlier layout stands.
    ForgetBreaking();
    m_bDirty = 1;
}

// ---------------------------------------------------------------- hit test

CEditNode* CEditTable::HitTest(int x, int y, int& side)
{
    if (m_bHidden)
        return nullptr;
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* cell = EditChildAt(i);
        if (!cell)
            continue;
        if (CEditNode* hit = cell->HitTest(x, y, side))
            return hit;
    }
    return nullptr;
}

// ---------------------------------------------------------------- measure

void CEditTable::Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params)
{
    if (!HasCompleteGrid())
        return;
    try {
        const LayoutInputs inputs = InputsOf(params, mapper);
        BeginIncrementalMeasure(inputs);
        const BOOL cellsChanged = MeasureCells(dc, mapper, params);
        SizeRows();
        SizeColumns();
        // The grid is worked out anew every time; what is remembered is
        // whether anything below changed, so that the line above places
        // the table again.
        if (MustBreak() || cellsChanged)
            CommitBreaking(inputs);
        else
            KeepBreaking();
        m_bDirty = 0;
    } catch (...) {
        ForgetBreaking();
    }
}

BOOL CEditTable::MeasureCells(CDC* dc, CEditMapper* mapper, const CEditLayoutParams* params)
{
    BOOL changed = FALSE;
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* cell = dynamic_cast<CEditCell*>(EditChildAt(i));
        CEditNode* node = cell ? cell : EditChildAt(i);
        if (!node)
            continue;
        CEditLayoutParams record;
        if (params) {
            record.m_nAvailWidth = params->m_nAvailWidth;
            record.m_nChildAvailWidth = params->m_nChildAvailWidth;
            record.m_nPassThrough = params->m_nPassThrough;
            record.m_nLineSpacing = params->m_nLineSpacing;
            record.m_nLetterSpacing = params->m_nLetterSpacing;
        }
        // The row values written into a cell are no change of the cell:
        // compare what its content measures to.
        auto contentOf = [&] {
            return cell ? CellExtents{cell->m_nWidth, cell->m_nHeight, cell->GetContentAscent(), cell->GetContentCentre()}
                        : CellExtents{node->m_nWidth, node->m_nHeight, node->m_nAscent, node->m_nCentre};
        };
        const BOOL wasDirty = node->m_bDirty;
        const CellExtents before = contentOf();
        node->Measure(dc, mapper, &record);
        if (wasDirty || !(contentOf() == before) || (cell && cell->ChangedInLastMeasure()))
            changed = TRUE;
    }
    return changed;
}

void CEditTable::SizeRows()
{
    m_nHeight = m_nAscent = m_nCentre = 0;
    for (LONG r = 0; r < m_nRows; ++r) {
        LONG rowHeight = 0;
        LONG rowAscent = 0;
        LONG rowCentre = 0;
        for (LONG c = 0; c < m_nColumns; ++c) {
            const CEditNode* cell = GetEditChild(static_cast<int>(r * m_nColumns + c));
            if (!cell)
                continue;
            const bool first = c == 0;
            rowHeight = first ? cell->m_nHeight : std::max(rowHeight, cell->m_nHeight);
            rowAscent = first ? cell->m_nAscent : std::max<LONG>(rowAscent, cell->m_nAscent);
            rowCentre = first ? cell->m_nCentre : std::max<LONG>(rowCentre, cell->m_nCentre);
        }
        for (LONG c = 0; c < m_nColumns; ++c) {
            CEditNode* cell = GetEditChild(static_cast<int>(r * m_nColumns + c));
            if (!cell)
                continue;
            cell->SetRowHeight(rowHeight);
            cell->m_nAscent = rowAscent;
            cell->m_nCentre = rowCentre;
        }
        m_nHeight = loaded_bounds::ClampedSum(m_nHeight, rowHeight);
        m_nAscent = std::max<LONG>(m_nAscent, rowAscent);
        m_nCentre = std::max<LONG>(m_nCentre, rowCentre);
    }
    m_nCentre = std::max<LONG>(m_nCentre, m_nHeight / 2);
}

void CEditTable::SizeColumns()
{
    m_nWidth = 0;
    for (LONG c = 0; c < m_nColumns; ++c) {
        LONG columnWidth = 0;
        for (LONG r = 0; r < m_nRows; ++r) {
            const CEditNode* cell = GetEditChild(static_cast<int>(r * m_nColumns + c));
            if (cell)
                columnWidth = r == 0 ? cell->m_nWidth : std::max(columnWidth, cell->m_nWidth);
        }
        for (LONG r = 0; r < m_nRows; ++r) {
            if (CEditNode* cell = GetEditChild(static_cast<int>(r * m_nColumns + c)))
                cell->SetColumnWidth(columnWidth);
        }
        m_nWidth = loaded_bounds::ClampedSum(m_nWidth, columnWidth);
    }
}

// ---------------------------------------------------------------- place

void CEditTable::Place(CEditLayoutParams* params, BOOL vertical)
{
    if (!params || m_bHidden || !HasCompleteGrid())
        return;
    const LONG left = params->m_nPenX;
    const LONG top = params->m_nLineTop + params->m_nLineAscent - m_nAscent;
    SetBoxRect(RECT{left, top, left + m_nWidth, top + m_nHeight});
    if (CanKeepPlacement(params, vertical))
        return;
    try {
        LONG rowTop = top;
        for (LONG r = 0; r < m_nRows; ++r) {
            LONG x = left;
            LONG rowHeight = 0;
            for (LONG c = 0; c < m_nColumns; ++c) {
                CEditNode* cell = GetEditChild(static_cast<int>(r * m_nColumns + c));
                if (!cell)
                    continue;
                CEditLayoutParams record;
                record.m_nPenX = x;
                record.m_nLineTop = rowTop;
                record.m_nLineAscent = cell->m_nAscent;
                record.m_nLineCentre = cell->m_nCentre;
                record.m_nPage = params->m_nPage;
                record.m_nLineSpacing = params->m_nLineSpacing;
                record.m_nLetterSpacing = params->m_nLetterSpacing;
                cell->Place(&record, vertical);
                cell->m_nPage = params->m_nPage;
                x += cell->ColumnWidth();
                rowHeight = cell->RowHeight();
            }
            rowTop += rowHeight;
        }
        CommitPlacement(params, vertical);
    } catch (...) {
        // What was placed stays.
    }
}

// ---------------------------------------------------------------- draw

void CEditTable::Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams*)
{
    if (!dc || m_bHidden || !HasCompleteGrid())
        return;
    try {
        for (int i = 0; i < GetChildCount(); ++i) {
            CEditNode* cell = EditChildAt(i);
            if (!cell)
                continue;
            CEditLayoutParams record;
            cell->Draw(dc, mapper, &record);
        }
    } catch (...) {
        // A failure stops the drawing; what was drawn stays.
    }
}
