// CEditTable and CEditCell: a grid of cells standing in a line of a
// paragraph like one large character. The table keeps its cells in one flat
// child list in row order (the cell of row r and column c is child
// r x columns + c); each cell is a small text flow with its own lines.
//
// Layout. The table measures every cell, makes all cells of a row as high as
// the row's highest cell and all cells of a column as wide as the column's
// widest cell (the cells carry these in their column-width and row-height
// fields), places the cells in that grid and lets each cell draw its frame.
// Every layout operation needs exactly rows x columns cells and does
// nothing otherwise: the table then keeps its previous extents, places and
// draws nothing.
//
// A name box's table keeps within the width of its line: where its cells'
// natural widths add up to more, the blanks of the cells give way, the
// column with the most blank room first; the words (labels) keep their
// width. Only when the words alone are wider do the cells break their
// lines at narrower widths. A cell that gives way keeps its measured
// line breaking and only places its blanks narrower.
//
// Incremental layout: a cell keeps its line breaking like any container;
// the table's grid is worked out anew at every Measure from the cells'
// own extents, which a cell keeps apart from the row values it is given.
//
// Archive forms:
//   CEditTable: rows (int32), columns (int32), then the CEditNode form,
//     which carries the cells as children; the container's own blocks and
//     boxes are not written. Its run-time class names CEditNode as base.
//   CEditCell: the CEditContainer form.
#pragma once

#include "model/CEditContainer.h"

#include <vector>

class CEditTable;
class NarrowedBlanks;

class CEditCell : public CEditContainer {
    DECLARE_SERIAL(CEditCell)
public:
    // Kind 0x20001008; not a caret stop itself (its children are).
    CEditCell();
    ~CEditCell() override;

    // Single border of 0.5 pt and one text line end as the only child.
    void InitContent();

    // The table that holds the cell, or null.
    CEditTable* GetTable() const;
    // Ascent and centre of the cell's own content, as last measured (the
    // node's ascent and centre are the row's once the table has measured).
    LONG GetContentAscent() const { return m_nContentAscent; }
    LONG GetContentCentre() const { return m_nContentCentre; }
    // TRUE when the last Measure broke the cell's lines again or something
    // inside was measured again.
    using CEditContainer::ChangedInLastMeasure;

    // A child's answer; else a point inside the cell's frame on one of its
    // lines finds the line's first node (side 0) when it lies before it, or
    // its last node (side 1) when it lies at or beyond that node's right.
    CEditNode* HitTest(int x, int y, int& side) override;
    // Extents 0; a visible cell then measures as a container.
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // As a container; lines wider than the given width stand with their
    // blanks narrowed (NarrowedBlanks), and so do the blanks before a
    // line's last word that would end within kInnerRoom of the frame's
    // right edge: words keep a room inside the frame as in a word
    // processor's table, where blanks can give it.
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    // The room a cell's words keep inside its frame at the line's end: 1 mm.
    static constexpr LONG kInnerRoom = 100;

    // ---- Giving way to a narrower line
    // The width of the cell's widest line without its blanks: what is left
    // when the blanks give way completely.
    LONG LabelWidth() const;
    // The width the cell's lines are placed within; 0 (the start) leaves
    // them at their natural width. TRUE when it changed: the cell is then
    // placed anew.
    BOOL SetGivenWidth(LONG width);
    LONG GivenWidth() const { return m_nGivenWidth; }
    // The width the cell's text stands in: its own, or the given width
    // where that is narrower.
    LONG LaidOutWidth() const { return m_nGivenWidth > 0 && m_nGivenWidth < m_nWidth ? m_nGivenWidth : m_nWidth; }
    // The content, then the frame (border kind 1 only) over the column
    // width and row height the table gave the cell.
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;

    // ---- Moving the caret across cells
    // The ordinary move first; when it finds nothing the caret leaves the
    // cell for the neighbouring cell or the table (CaretTargetLeft,
    // CaretTargetRight). An extending move takes the anchor along into
    // another parent, so a selection never spans two parents.
    CEditNode* CaretLeft(CEditCaret* caret, BOOL extend) override;
    CEditNode* CaretRight(CEditCaret* caret, BOOL extend) override;
    // Where the caret goes when it leaves the start of this cell to the
    // left: the table itself from the first cell (the caret stands before
    // the table), else the last child (the final line end) of the previous
    // cell; null when there is none.
    CEditNode* CaretTargetLeft() const;
    // Where it goes when it leaves the end of this cell to the right: the
    // first caret leaf of the next visible cell (the cell itself when it is
    // no container); when no cell follows, the node after the table.
    CEditNode* CaretTargetRight() const;

private:
    // The width of the cell's frame: the column width given by the table,
    // or the cell's own laid-out width outside one; and its right edge.
    LONG FrameWidth() const;
    LONG FrameRight() const;
    // The line stands from the cell's left (not centred or right-aligned).
    BOOL StandsAtLeft(const CEditLine& line) const;
    // While narrowed lives, the blanks before the last word of each line
    // that stands at the left and whose last word ends past limit give up
    // the excess (as far as they can).
    void KeepWordsOffTheFrame(LONG limit, NarrowedBlanks& narrowed);
    CEditNode* HitLine(const CEditLine& line, int x, int& side);
    void DrawFrame(CDC* dc, CEditMapper* mapper) const;

    // Ascent and centre of the cell's own content; the table overwrites the
    // node's with the row's.
    LONG m_nContentAscent = 0;
    LONG m_nContentCentre = 0;
    LONG m_nGivenWidth = 0;
    // The frame width the cell's placing kept its words off.
    LONG m_nPlacedFrameWidth = 0;
};

class CEditTable : public CEditContainer {
    DECLARE_SERIAL(CEditTable)
public:
    // Single border of 0.5 pt (PointsToUnits(0, 5)).
    static constexpr LONG kBorderKind = 1;
    static constexpr LONG kBorderWidth = 18;

    // Kind 0x1007, no rows, columns or cells.
    CEditTable();
    ~CEditTable() override;

    // Sets the table's border; when both counts are positive stores them
    // and appends rows x columns new cells, each with its initial content.
    // A failure to create a cell ends the loop; the cells made stay.
    void CreateCells(LONG rows, LONG columns);

    LONG GetRowCount() const { return m_nRows; }
    LONG GetColumnCount() const { return m_nColumns; }
    // TRUE when the child count is exactly rows x columns (and both are
    // positive): the condition of every layout operation.
    BOOL HasCompleteGrid() const;
    // The cell at (row, column); null outside the grid or for a child that
    // is no cell.
    CEditCell* GetCell(LONG row, LONG column) const;

    void Serialize(CArchive& ar) override;
    // The first cell that answers, in child order.
    CEditNode* HitTest(int x, int y, int& side) override;
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    // Each cell with a fresh record; the table draws nothing of its own.
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    // The first child of the first cell; null when there is none.
    CEditNode* FirstCaretLeaf() override;

    LONG m_nRows = 0;
    LONG m_nColumns = 0;

private:
    // Measures every cell; TRUE when one was dirty, measured to other
    // extents or changed inside.
    // Each cell's available width is the record's, or, for a column in
    // columnWidths, that width.
    BOOL MeasureCells(CDC* dc, CEditMapper* mapper, const CEditLayoutParams* params,
                      const std::vector<LONG>* columnWidths = nullptr);
    void SizeRows();
    void SizeColumns();
    // A name box's table keeps within its line (the record's width): the
    // widths its columns give way to, none when it fits. Where the words
    // alone are too wide, their cells are measured again at narrower widths
    // first (cellsChanged then becomes TRUE when they changed).
    std::vector<LONG> WidthsWithinLine(CDC* dc, CEditMapper* mapper, const CEditLayoutParams* params,
                                       BOOL& cellsChanged);
    BOOL StandsInNameBox() const;
    std::vector<LONG> NaturalColumnWidths() const;
    std::vector<LONG> LabelColumnWidths() const;
    // Narrows the columns by their blank room, the most first; a column
    // whose words alone are too wide is left at its label width.
    std::vector<LONG> ColumnsGivingWay(LONG limit) const;
    // Where the words alone are wider than limit: the widths the columns
    // with the widest words break their lines at (0 for the others).
    std::vector<LONG> ColumnsBreakingWords(LONG limit) const;
    // Gives every cell its column's width (0: natural); TRUE when one
    // changed.
    BOOL GiveColumnWidths(const std::vector<LONG>& widths);
};
