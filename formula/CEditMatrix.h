// CEditMatrix: rows × columns cells inside a formula, each cell one
// argument line (row-major order), optionally ruled as a full grid (border
// kind 1). Cells of a row share one baseline and centre line; columns are
// as wide as their widest cell and set the column spacing apart; cells are
// aligned in their column by the container's line alignment (1 centre,
// 2 right, else left). After measuring, each cell's line record carries its
// column width and row height.
//
// Archive form: rows, columns, column spacing (int32 each), then the
// CEditContainer form. Negative rows or columns fail to load.
#pragma once

#include "formula/CEditMathContainer.h"

class CEditMatrix : public CEditMathContainer {
    DECLARE_SERIAL(CEditMatrix)
public:
    static constexpr LONG kDefaultSpacing = 100;
    // Half a point for the grid, by the points-to-units rule.
    static constexpr LONG kGridPen = 18;

    CEditMatrix();
    ~CEditMatrix() override;

    // Stores the size and appends rows × columns cells at the construct's
    // font height; nothing when either is below 1 or the product is too
    // large. FALSE when nothing was made.
    BOOL CreateDefaultLines(int rows, int columns);

    int ArgumentCount() const override;
    void Serialize(CArchive& ar) override;
    // The children only: a matrix has no line margins to hit.
    CEditNode* HitTest(int x, int y, int& side) override;

    LONG m_nRows = 0;
    LONG m_nColumns = 0;
    LONG m_nColumnSpacing = kDefaultSpacing;

protected:
    // rows and columns both at least 1 and their product the line count.
    BOOL LinesMatchArguments() const override;
    void MeasureShape(CDC* dc, CEditMapper* mapper) override;
    void PlaceShape(const CEditLayoutParams& params, BOOL vertical) override;
    void DrawShape(CDC* dc, CEditMapper* mapper) override;

private:
    CEditLine& Cell(int row, int column) const { return *ArgumentLine(row * m_nColumns + column); }
};
