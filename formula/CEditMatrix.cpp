#include "formula/CEditMatrix.h"

#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "platform/Archive.h"
#include "platform/CDC.h"
#include "platform/Exceptions.h"
#include "platform/GdiObject.h"

#include <algorithm>
#include <limits>
#include <vector>

IMPLEMENT_SERIAL(CEditMatrix, CEditMathContainer, 1)

namespace {

// rows × columns as an int when both are at least 1 and it fits; else 0.
int CellCount(LONG rows, LONG columns)
{
    if (rows < 1 || columns < 1)
        return 0;
    const long long product = static_cast<long long>(rows) * columns;
    return product <= std::numeric_limits<int>::max() ? static_cast<int>(product) : 0;
}

} // namespace

CEditMatrix::CEditMatrix() : CEditMathContainer(kKindEditMatrix)
{
    m_nTextAlign = 1;
}

CEditMatrix::~CEditMatrix() = default;

int CEditMatrix::ArgumentCount() const
{
    return CellCount(m_nRows, m_nColumns);
}

BOOL CEditMatrix::CreateDefaultLines(int rows, int columns)
{
    if (CellCount(rows, columns) == 0)
        return FALSE;
    m_nRows = rows;
    m_nColumns = columns;
    return CEditMathContainer::CreateDefaultLines();
}

void CEditMatrix::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nRows << m_nColumns << m_nColumnSpacing;
        CEditMathContainer::Serialize(ar);
        return;
    }
    LONG rows = 0, columns = 0, spacing = 0;
    ar >> rows >> columns >> spacing;
    if (rows < 0 || columns < 0)
        throw CArchiveException(CArchiveException::badIndex);
    CEditMathContainer::Serialize(ar);
    m_nRows = rows;
    m_nColumns = columns;
    m_nColumnSpacing = spacing;
}

CEditNode* CEditMatrix::HitTest(int x, int y, int& side)
{
    try {
        return CEditContainer::HitTest(x, y, side);
    } catch (...) {
        return nullptr;
    }
}

BOOL CEditMatrix::LinesMatchArguments() const
{
    const int cells = ArgumentCount();
    return cells > 0 && LineCount() == cells;
}

void CEditMatrix::MeasureShape(CDC*, CEditMapper*)
{
    LONG height = 0;
    LONG depth = 0;
    for (int r = 0; r < m_nRows; ++r) {
        LONG rowH = 0, rowA = 0, rowC = 0;
        for (int c = 0; c < m_nColumns; ++c) {
            const CEditLine& cell = Cell(r, c);
            rowH = std::max(rowH, cell.m_nHeight);
            rowA = std::max<LONG>(rowA, cell.m_nAscent);
            rowC = std::max<LONG>(rowC, cell.m_nCentre);
            depth = std::max(depth, rowA - rowC);
        }
        for (int c = 0; c < m_nColumns; ++c) {
            CEditLine& cell = Cell(r, c);
            cell.m_nAscent = rowA;
            cell.m_nCentre = rowC;
            cell.SetRowHeight(rowH);
        }
        height += rowH;
    }
    LONG width = 0;
    for (int c = 0; c < m_nColumns; ++c) {
        if (c > 0)
            width += m_nColumnSpacing;
        LONG colW = 0;
        for (int r = 0; r < m_nRows; ++r)
            colW = std::max(colW, Cell(r, c).m_nWidth);
        for (int r = 0; r < m_nRows; ++r)
            Cell(r, c).SetColumnWidth(colW);
        width += colW;
    }
    m_nWidth = width;
    m_nHeight = height;
    m_nCentre = height / 2;
    m_nAscent = height / 2 + depth;
}

void CEditMatrix::PlaceShape(const CEditLayoutParams& params, BOOL vertical)
{
    LONG rowTop = BoxRect().top;
    for (int r = 0; r < m_nRows; ++r) {
        LONG cellX = BoxRect().left;
        for (int c = 0; c < m_nColumns; ++c) {
            const CEditLine& cell = Cell(r, c);
            PlaceArgumentLine(r * m_nColumns + c, AlignedX(cellX, cell.ColumnWidth(), cell.m_nWidth, m_nTextAlign),
                              rowTop, params, vertical);
            cellX += cell.ColumnWidth() + m_nColumnSpacing;
        }
        rowTop += Cell(r, 0).RowHeight();
    }
}

void CEditMatrix::DrawShape(CDC* dc, CEditMapper* mapper)
{
    if (Format().m_nBorderKind != 1)
        return;
    // Inner rules in the middle of the gaps, outer ones on the box.
    const LONG half = m_nColumnSpacing / 2;
    std::vector<LONG> columns{BoxRect().left};
    for (int c = 0; c < m_nColumns; ++c) {
        LONG next = columns.back() + Cell(0, c).ColumnWidth();
        if (c > 0)
            next += half;
        if (c + 1 < m_nColumns)
            next += half;
        columns.push_back(next);
    }
    std::vector<LONG> rows{BoxRect().top};
    for (int r = 0; r < m_nRows; ++r)
        rows.push_back(rows.back() + Cell(r, 0).RowHeight());

    CPen pen(PS_SOLID, DevicePenWidth(mapper, kGridPen), 0x000000);
    CPen* previousPen = dc->SelectObject(&pen);
    CGdiObject* previousBrush = dc->SelectStockObject(NULL_BRUSH);
    auto rule = [&](POINT from, POINT to) {
        if (mapper) {
            mapper->LPtoDP(&from);
            mapper->LPtoDP(&to);
        }
        dc->MoveTo(from);
        dc->LineTo(to);
    };
    for (LONG x : columns)
        rule(POINT{x, BoxRect().top}, POINT{x, BoxRect().bottom});
    for (LONG y : rows)
        rule(POINT{BoxRect().left, y}, POINT{BoxRect().right, y});
    if (previousBrush)
        dc->SelectObject(previousBrush);
    if (previousPen)
        dc->SelectObject(previousPen);
}
