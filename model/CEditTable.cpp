#include "model/CEditTable.h"

#include "model/CEditCR.h"
#include "model/CEditCaret.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/NarrowedBlanks.h"
#include "elements/LoadedValueBounds.h"
#include "platform/Archive.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

#include <algorithm>
#include <climits>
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

// Calls visit(child) for every node on line, floating blocks passed over.
template <typename Visit>
void ForEachOnLine(const CEditContainer& container, const CEditLine& line, Visit visit)
{
    int counted = 0;
    for (int i = std::max(line.m_nFirstChild, 0); i < container.GetChildCount() && counted < line.m_nChildCount;
         ++i) {
        CEditNode* child = container.GetEditChild(i);
        if (!child || CEditContainer::IsFloatingBlock(*child))
            continue;
        visit(*child);
        ++counted;
    }
}

// While it lives, the cell's lines wider than width stand with their
// blanks narrowed by the excess, and the cell as wide as width.
void NarrowLinesTo(CEditCell& cell, LONG width, NarrowedBlanks& narrowed)
{
    for (int b = 0; b < cell.GetBoxCount(); ++b) {
        CEditBox* box = cell.GetBox(b);
        for (int i = 0; box && i < box->GetLineCount(); ++i) {
            CEditLine& line = *box->GetLine(i);
            if (line.m_nWidth <= width)
                continue;
            std::vector<CEditNode*> blanks;
            ForEachOnLine(cell, line, [&](CEditNode& child) {
                if (CEditContainer::IsBlank(child))
                    blanks.push_back(&child);
            });
            narrowed.Narrow(line, blanks, line.m_nWidth - width);
        }
    }
    narrowed.Limit(cell, width);
}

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

// ---------------------------------------------------------------- giving way

LONG CEditCell::LabelWidth() const
{
    LONG widest = 0;
    for (int b = 0; b < GetBoxCount(); ++b) {
        const CEditBox* box = GetBox(b);
        for (int i = 0; box && i < box->GetLineCount(); ++i) {
            LONGLONG words = 0;
            ForEachOnLine(*this, *box->GetLine(i), [&](const CEditNode& child) {
                if (!IsBlank(child))
                    words += child.m_nWidth;
            });
            widest = std::max(widest, loaded_bounds::ClampedSum(words));
        }
    }
    return widest;
}

BOOL CEditCell::SetGivenWidth(LONG width)
{
    if (width == m_nGivenWidth)
        return FALSE;
    m_nGivenWidth = width;
    // The blanks stand elsewhere although nothing the cell measures
    // changed: its placing is not kept.
    ForgetPlacements();
    return TRUE;
}

// ---------------------------------------------------------------- place

void CEditCell::Place(CEditLayoutParams* params, BOOL vertical)
{
    // The words keep off the frame, which the column's width puts: a
    // column made wider or narrower places the cell anew.
    const LONG frameWidth = FrameWidth();
    if (frameWidth != m_nPlacedFrameWidth) {
        m_nPlacedFrameWidth = frameWidth;
        ForgetPlacements();
    }
    NarrowedBlanks narrowed;
    if (m_nGivenWidth > 0 && m_nWidth > m_nGivenWidth)
        NarrowLinesTo(*this, m_nGivenWidth, narrowed);
    KeepWordsOffTheFrame(frameWidth - kInnerRoom, narrowed);
    CEditContainer::Place(params, vertical);
}

// A line without blanks before its last word keeps its place: only blanks
// give the room, so that the words keep their widths.
void CEditCell::KeepWordsOffTheFrame(LONG limit, NarrowedBlanks& narrowed)
{
    for (int b = 0; b < GetBoxCount(); ++b) {
        CEditBox* box = GetBox(b);
        for (int i = 0; box && i < box->GetLineCount(); ++i) {
            CEditLine& line = *box->GetLine(i);
            if (line.m_nFirstChild < 0 || !StandsAtLeft(line))
                continue;
            LONGLONG reach = 0;
            LONGLONG wordEnd = 0;
            std::vector<CEditNode*> blanks;
            std::vector<CEditNode*> blanksBeforeWord;
            ForEachOnLine(*this, line, [&](CEditNode& child) {
                reach += child.m_nWidth;
                if (IsBlank(child)) {
                    blanks.push_back(&child);
                } else if (!IsLineEnd(child)) {
                    wordEnd = reach;
                    blanksBeforeWord = blanks;
                }
            });
            if (wordEnd > limit) {
                const LONGLONG excess = std::min<LONGLONG>(wordEnd - limit, LONG_MAX);
                narrowed.Narrow(line, blanksBeforeWord, static_cast<LONG>(excess));
            }
        }
    }
}

BOOL CEditCell::StandsAtLeft(const CEditLine& line) const
{
    const LONG alignment = AlignmentFrom(line.m_nFirstChild);
    return alignment != 1 && alignment != 2;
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

LONG CEditCell::FrameWidth() const
{
    if (GetTable() && ColumnWidth() > 0)
        return ColumnWidth();
    return LaidOutWidth();
}

LONG CEditCell::FrameRight() const
{
    return BoxRect().left + FrameWidth();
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
        BOOL cellsChanged = MeasureCells(dc, mapper, params);
        const std::vector<LONG> given = WidthsWithinLine(dc, mapper, params, cellsChanged);
        SizeRows();
        SizeColumns();
        if (GiveColumnWidths(given))
            cellsChanged = TRUE;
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

BOOL CEditTable::MeasureCells(CDC* dc, CEditMapper* mapper, const CEditLayoutParams* params,
                              const std::vector<LONG>* columnWidths)
{
    BOOL changed = FALSE;
    for (int i = 0; i < GetChildCount(); ++i) {
        const size_t column = m_nColumns > 0 ? static_cast<size_t>(i % m_nColumns) : 0;
        const LONG narrower = columnWidths && column < columnWidths->size() ? (*columnWidths)[column] : 0;
        if (columnWidths && narrower <= 0)
            continue;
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
        if (narrower > 0)
            record.m_nAvailWidth = record.m_nChildAvailWidth = narrower;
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
    const std::vector<LONG> widths = NaturalColumnWidths();
    for (int i = 0; i < GetChildCount(); ++i) {
        if (CEditNode* cell = GetEditChild(i))
            cell->SetColumnWidth(widths[static_cast<size_t>(i % m_nColumns)]);
    }
    m_nWidth = 0;
    for (LONG width : widths)
        m_nWidth = loaded_bounds::ClampedSum(m_nWidth, width);
}

// ---------------------------------------------------------------- giving way

BOOL CEditTable::StandsInNameBox() const
{
    return FindAncestorByKind(kKindEditKimeiran, FALSE) != nullptr;
}

std::vector<LONG> CEditTable::WidthsWithinLine(CDC* dc, CEditMapper* mapper, const CEditLayoutParams* params,
                                               BOOL& cellsChanged)
{
    const LONG limit = params ? params->m_nAvailWidth : 0;
    if (limit <= 0 || !StandsInNameBox())
        return {};
    const std::vector<LONG> breaking = ColumnsBreakingWords(limit);
    if (!breaking.empty() && MeasureCells(dc, mapper, params, &breaking))
        cellsChanged = TRUE;
    return ColumnsGivingWay(limit);
}

std::vector<LONG> CEditTable::NaturalColumnWidths() const
{
    std::vector<LONG> widths(static_cast<size_t>(m_nColumns), 0);
    for (int i = 0; i < GetChildCount(); ++i) {
        if (const CEditNode* cell = GetEditChild(i))
            widths[static_cast<size_t>(i % m_nColumns)] = std::max(widths[static_cast<size_t>(i % m_nColumns)], cell->m_nWidth);
    }
    return widths;
}

std::vector<LONG> CEditTable::LabelColumnWidths() const
{
    std::vector<LONG> widths(static_cast<size_t>(m_nColumns), 0);
    for (int i = 0; i < GetChildCount(); ++i) {
        const auto* cell = dynamic_cast<const CEditCell*>(GetEditChild(i));
        // A node that is no cell has no blanks to give.
        const LONG words = cell ? cell->LabelWidth() : (GetEditChild(i) ? GetEditChild(i)->m_nWidth : 0);
        widths[static_cast<size_t>(i % m_nColumns)] = std::max(widths[static_cast<size_t>(i % m_nColumns)], words);
    }
    return widths;
}

std::vector<LONG> CEditTable::ColumnsGivingWay(LONG limit) const
{
    std::vector<LONG> widths = NaturalColumnWidths();
    LONGLONG excess = -LONGLONG(limit);
    for (LONG width : widths)
        excess += width;
    if (excess <= 0)
        return {};
    const std::vector<LONG> labels = LabelColumnWidths();
    std::vector<size_t> order(widths.size());
    for (size_t c = 0; c < order.size(); ++c)
        order[c] = c;
    // The column with the most blank room gives way first; equal rooms in
    // column order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return widths[a] - labels[a] > widths[b] - labels[b];
    });
    for (size_t c : order) {
        const LONGLONG room = std::max<LONGLONG>(LONGLONG(widths[c]) - labels[c], 0);
        const LONGLONG taken = std::min(room, excess);
        widths[c] = static_cast<LONG>(widths[c] - taken);
        excess -= taken;
    }
    return widths;
}

std::vector<LONG> CEditTable::ColumnsBreakingWords(LONG limit) const
{
    const std::vector<LONG> labels = LabelColumnWidths();
    LONGLONG excess = -LONGLONG(limit);
    for (LONG width : labels)
        excess += width;
    if (excess <= 0)
        return {};
    std::vector<size_t> order(labels.size());
    for (size_t c = 0; c < order.size(); ++c)
        order[c] = c;
    // The column with the widest words breaks them first; the others are
    // left as they are (0).
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return labels[a] > labels[b]; });
    std::vector<LONG> widths(labels.size(), 0);
    for (size_t c : order) {
        if (excess <= 0)
            break;
        const LONGLONG taken = std::min<LONGLONG>(excess, labels[c] - 1);
        if (taken <= 0)
            continue;
        widths[c] = static_cast<LONG>(labels[c] - taken);
        excess -= taken;
    }
    return widths;
}

BOOL CEditTable::GiveColumnWidths(const std::vector<LONG>& widths)
{
    BOOL changed = FALSE;
    for (int i = 0; i < GetChildCount(); ++i) {
        const size_t column = static_cast<size_t>(i % m_nColumns);
        const LONG width = column < widths.size() ? widths[column] : 0;
        if (auto* cell = dynamic_cast<CEditCell*>(GetEditChild(i)); cell && cell->SetGivenWidth(width))
            changed = TRUE;
        // The frames and the grid follow the narrower columns.
        CEditNode* node = GetEditChild(i);
        if (width > 0 && node)
            node->SetColumnWidth(width);
    }
    if (!widths.empty()) {
        m_nWidth = 0;
        for (LONG width : widths)
            m_nWidth = loaded_bounds::ClampedSum(m_nWidth, width);
    }
    return changed;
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
