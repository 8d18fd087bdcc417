#include "LayoutTestSupport.h"

#include "model/CDrawingResources.h"
#include "model/CEditCaret.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CEditTable.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace table_tests {

using namespace layout_test;

namespace {

using Bytes = std::vector<BYTE>;

// Puts one ASCII character of the given advance in front of the cell's
// line end: on the recording back end an ASCII advance is half the em, so
// lfHeight -2w gives width w and a cell height of 2w + 2w / 10.
CEditChar* PutChar(CEditCell& cell, LONG width, int at = 0)
{
    auto* c = new CEditChar(u'a');
    c->ChangeFormat()->m_logFont.lfHeight = -2 * width;
    cell.InsertChildAt(at, c);
    return c;
}

// A rows x columns table whose cells each hold one character of the given
// width (row by row).
std::unique_ptr<CEditTable> MakeTable(LONG rows, LONG columns, std::vector<LONG> widths)
{
    auto table = std::make_unique<CEditTable>();
    table->CreateCells(rows, columns);
    for (LONG r = 0; r < rows; ++r) {
        for (LONG c = 0; c < columns; ++c)
            PutChar(*table->GetCell(r, c), widths[static_cast<size_t>(r * columns + c)]);
    }
    return table;
}

Bytes Store(CObject& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.Detach();
}

void Load(CObject& object, const Bytes& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

LONG IntAt(const Bytes& bytes, size_t offset)
{
    LONG v;
    std::memcpy(&v, &bytes[offset], 4);
    return v;
}

// Everything the layout leaves on a table and its cells, for comparing an
// incremental layout with a full one.
struct Snapshot {
    std::vector<LONG> values;
    std::vector<RECT> boxes;
    bool operator==(const Snapshot& other) const
    {
        if (values != other.values || boxes.size() != other.boxes.size())
            return false;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (!(boxes[i] == other.boxes[i]))
                return false;
        }
        return true;
    }
};

Snapshot SnapshotOf(const CEditTable& table)
{
    Snapshot s;
    s.values = {table.m_nWidth, table.m_nHeight, table.m_nAscent, table.m_nCentre};
    s.boxes.push_back(table.BoxRect());
    for (int i = 0; i < table.GetChildCount(); ++i) {
        const CEditNode* cell = table.GetEditChild(i);
        s.values.insert(s.values.end(), {cell->m_nWidth, cell->m_nHeight, cell->m_nAscent, cell->m_nCentre,
                                         cell->ColumnWidth(), cell->RowHeight()});
        s.boxes.push_back(cell->BoxRect());
        for (int k = 0; k < cell->GetChildCount(); ++k)
            s.boxes.push_back(cell->GetEditChild(k)->BoxRect());
    }
    return s;
}

class OpenTable : public CEditTable {
public:
    using CEditTable::ChangedInLastMeasure;
};

class TableLayout : public ::testing::Test {
protected:
    void SetUp() override { InitDrawingResources(); }

    void Lay(CEditNode& node, LONG x = 0, LONG y = 0)
    {
        layout.Measure(node, 10000);
        layout.Place(node, x, y);
    }

    edit_test::InstalledFonts fonts;
    LayoutDevice layout;
};

} // namespace

// ---------------------------------------------------------------- creation

TEST(CEditTable, CreateCellsSetsTheBorderAndMakesCellsWithALineEnd)
{
    struct Case {
        LONG rows, columns;
        LONG storedRows, storedColumns;
        int cells;
    } cases[] = {
        {0, 3, 0, 0, 0},
        {2, -1, 0, 0, 0},
        {2, 2, 2, 2, 4},
        {1, 3, 1, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns);
        CEditTable table;
        table.CreateCells(c.rows, c.columns);
        EXPECT_EQ(table.m_nKind, kKindEditTable);
        EXPECT_EQ(table.Format().m_nBorderKind, 1);
        EXPECT_EQ(table.Format().m_nBorderWidth, 18);
        EXPECT_EQ(table.m_nRows, c.storedRows);
        EXPECT_EQ(table.m_nColumns, c.storedColumns);
        ASSERT_EQ(table.GetChildCount(), c.cells);
        for (int i = 0; i < c.cells; ++i) {
            const auto* cell = dynamic_cast<const CEditCell*>(table.GetChildAt(i));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->m_nKind, kKindEditCell);
            EXPECT_EQ(cell->m_bCaretStop, 0);
            EXPECT_EQ(cell->Format().m_nBorderKind, 1);
            EXPECT_EQ(cell->Format().m_nBorderWidth, 18);
            ASSERT_EQ(cell->GetChildCount(), 1);
            EXPECT_EQ(cell->GetChildAt(0)->m_nKind, kKindEditCR);
        }
    }
}

TEST(CEditTable, FirstCaretLeafIsTheFirstChildOfTheFirstCell)
{
    CEditTable empty;
    EXPECT_EQ(empty.FirstCaretLeaf(), nullptr);

    auto table = MakeTable(1, 2, {10, 10});
    EXPECT_EQ(table->FirstCaretLeaf(), table->GetCell(0, 0)->GetChildAt(0));
    table->GetCell(0, 0)->DeleteAllChildren();
    EXPECT_EQ(table->FirstCaretLeaf(), nullptr);
}

// ---------------------------------------------------------------- layout

TEST_F(TableLayout, RowsTakeTheHighestCellAndColumnsTheWidest)
{
    // Widths 10, 30 / 20, 5; cell heights 22, 66 / 44, 11.
    auto table = MakeTable(2, 2, {10, 30, 20, 5});
    Lay(*table, 1000, 2000);

    EXPECT_EQ(table->m_nWidth, 50);
    EXPECT_EQ(table->m_nHeight, 66 + 44);
    EXPECT_EQ(table->m_nAscent, 53);  // the first row's, the greater
    EXPECT_EQ(table->m_nCentre, 55);  // half the height beats the row centres 33 and 22

    struct CellCase {
        LONG row, column;
        LONG columnWidth, rowHeight, ascent, centre;
        RECT box;
    } cells[] = {
        {0, 0, 20, 66, 53, 33, {1000, 2000, 1010, 2022}},
        {0, 1, 30, 66, 53, 33, {1020, 2000, 1050, 2066}},
        {1, 0, 20, 44, 36, 22, {1000, 2066, 1020, 2110}},
        {1, 1, 30, 44, 36, 22, {1020, 2066, 1025, 2077}},
    };
    for (const CellCase& c : cells) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        const CEditCell* cell = table->GetCell(c.row, c.column);
        EXPECT_EQ(cell->ColumnWidth(), c.columnWidth);
        EXPECT_EQ(cell->RowHeight(), c.rowHeight);
        EXPECT_EQ(cell->m_nAscent, c.ascent);
        EXPECT_EQ(cell->m_nCentre, c.centre);
        EXPECT_EQ(cell->BoxRect(), c.box);
        EXPECT_EQ(cell->PlacedPage(), 1);
    }
    EXPECT_EQ(table->BoxRect(), (RECT{1000, 2000, 1050, 2110}));
}

TEST_F(TableLayout, TableStandsOnTheBaselineOfItsLine)
{
    auto table = MakeTable(1, 1, {10});
    layout.Measure(*table, 10000);
    CEditLayoutParams record;
    record.m_nPenX = 300;
    record.m_nLineTop = 1000;
    record.m_nLineAscent = 100;
    table->Place(&record, FALSE);
    // top = line top + line ascent - table ascent (18).
    EXPECT_EQ(table->BoxRect(), (RECT{300, 1082, 310, 1104}));
}

TEST_F(TableLayout, EachCellDrawsItsContentAndAFrameSharingEdges)
{
    auto table = MakeTable(2, 2, {10, 30, 20, 5});
    Lay(*table, 1000, 2000);
    const auto calls = layout.Draw(*table);

    std::vector<std::string> ops;
    for (const RecordedDrawCall& call : calls)
        ops.push_back(call.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"TextOut", "Rectangle", "TextOut", "Rectangle", "TextOut", "Rectangle",
                                             "TextOut", "Rectangle"}));

    const auto frames = layout.CallsOf("Rectangle");
    const RECT expected[] = {
        {1000, 2000, 1021, 2067},
        {1020, 2000, 1051, 2067},
        {1000, 2066, 1021, 2111},
        {1020, 2066, 1051, 2111},
    };
    ASSERT_EQ(frames.size(), 4u);
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].rect, expected[i]);
        EXPECT_EQ(frames[i].state.pen.lopnStyle, static_cast<UINT>(PS_SOLID));
        EXPECT_EQ(frames[i].state.pen.lopnWidth.x, 18);
        EXPECT_EQ(frames[i].state.pen.lopnColor, 0x000000u);
        EXPECT_EQ(frames[i].brush.lbStyle, static_cast<UINT>(BS_NULL));
    }
    // The character of the first cell on its baseline: row top + its ascent.
    EXPECT_EQ(layout.CallsOf("TextOut")[0].points[0], (POINT{1000, 2018}));
}

TEST_F(TableLayout, CellWithoutSingleBorderDrawsNoFrame)
{
    auto table = MakeTable(1, 2, {10, 10});
    table->GetCell(0, 1)->ChangeFormat()->m_nBorderKind = 2;
    Lay(*table);
    layout.Draw(*table);
    EXPECT_EQ(layout.CallsOf("Rectangle").size(), 1u);
}

TEST_F(TableLayout, IncompleteGridKeepsItsExtentsPlacesAndDrawsNothing)
{
    auto table = MakeTable(2, 2, {10, 30, 20, 5});
    Lay(*table, 1000, 2000);
    const Snapshot before = SnapshotOf(*table);

    table->DeleteChildAt(3);
    PutChar(*table->GetCell(0, 0), 40); // would widen the table if measured
    layout.Measure(*table, 10000);
    layout.Place(*table, 5000, 5000);
    EXPECT_EQ(table->m_nWidth, 50);
    EXPECT_EQ(table->m_nHeight, 110);
    EXPECT_EQ(table->BoxRect(), (RECT{1000, 2000, 1050, 2110}));
    EXPECT_EQ(table->GetCell(0, 0)->BoxRect(), before.boxes[1]);
    EXPECT_TRUE(layout.Draw(*table).empty());
}

TEST_F(TableLayout, RemeasureKeepsResultsOfAFullLayout)
{
    auto table = std::unique_ptr<OpenTable>(new OpenTable);
    table->CreateCells(2, 2);
    const LONG widths[] = {10, 30, 20, 5};
    for (int i = 0; i < 4; ++i)
        PutChar(*table->GetCell(i / 2, i % 2), widths[i]);
    Lay(*table, 1000, 2000);
    const Snapshot first = SnapshotOf(*table);

    // Nothing changed: the cells keep their own ascent and centre, not the
    // row's, and the table reports no change.
    Lay(*table, 1000, 2000);
    EXPECT_FALSE(table->ChangedInLastMeasure());
    EXPECT_EQ(SnapshotOf(*table), first);

    // A character added in a cell: the same result as a table laid out
    // afresh with that content.
    PutChar(*table->GetCell(1, 1), 25, 1);
    Lay(*table, 1000, 2000);
    EXPECT_TRUE(table->ChangedInLastMeasure());
    auto fresh = MakeTable(2, 2, {10, 30, 20, 5});
    PutChar(*fresh->GetCell(1, 1), 25, 1);
    Lay(*fresh, 1000, 2000);
    EXPECT_EQ(SnapshotOf(*table), SnapshotOf(*fresh));
}

TEST_F(TableLayout, ChangeInsideACellIsPlacedAgainByTheLineAbove)
{
    // The paragraph's extents stay the same while a character moves inside
    // the first cell, which stays narrower than its column.
    OpenContainer paragraph;
    auto* table = MakeTable(2, 2, {10, 30, 20, 5}).release();
    paragraph.AppendChild(table);
    paragraph.AppendChild(new CEditCR);
    Lay(paragraph);
    const LONG paragraphWidth = paragraph.m_nWidth;
    CEditNode* moved = table->GetCell(0, 0)->GetEditChild(0);
    const LONG left = moved->BoxRect().left;

    PutChar(*table->GetCell(0, 0), 5);
    Lay(paragraph);
    EXPECT_EQ(paragraph.m_nWidth, paragraphWidth);
    EXPECT_EQ(moved->BoxRect().left, left + 5);
}

TEST_F(TableLayout, HiddenCellMeasuresToNothing)
{
    auto table = MakeTable(1, 2, {10, 30});
    table->GetCell(0, 1)->m_bHidden = 1;
    Lay(*table);
    EXPECT_EQ(table->GetCell(0, 1)->m_nWidth, 0);
    EXPECT_EQ(table->GetCell(0, 1)->GetBoxCount(), 0);
    EXPECT_EQ(table->m_nWidth, 10);
    layout.Draw(*table);
    EXPECT_EQ(layout.CallsOf("Rectangle").size(), 1u);
}

// ---------------------------------------------------------------- hit test

TEST_F(TableLayout, CellHitTestFindsTheLineEdgesInsideItsFrame)
{
    // Column 0 is 40 wide; the first cell's text is "a" of 10 and its line end.
    auto table = MakeTable(2, 1, {10, 40});
    Lay(*table, 1000, 2000);
    CEditCell* cell = table->GetCell(0, 0);
    CEditNode* a = cell->GetEditChild(0);
    CEditNode* lineEnd = cell->GetEditChild(1);

    struct Case {
        int x, y;
        CEditNode* node;
        int side;
    } cases[] = {
        {1002, 2005, a, 0},        // on the character itself
        {1008, 2005, a, 1},
        {1025, 2005, lineEnd, 1},  // right of the text, inside the frame
        {1039, 2005, lineEnd, 1},
        {1040, 2005, nullptr, 0},  // beyond the column
        {999, 2005, nullptr, 0},   // left of the cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        int side = -1;
        EXPECT_EQ(table->HitTest(c.x, c.y, side), c.node);
        if (c.node) {
            EXPECT_EQ(side, c.side);
        }
    }
    // The second row answers with its own cell.
    int side = -1;
    EXPECT_EQ(table->HitTest(1005, 2030, side), table->GetCell(1, 0)->GetEditChild(0));
    table->m_bHidden = 1;
    EXPECT_EQ(table->HitTest(1002, 2005, side), nullptr);
}

// ---------------------------------------------------------------- caret

namespace {

// A paragraph holding a one-row table of three cells and a line end after
// it; the last cell holds a character before its line end.
struct CaretFixture {
    CaretFixture()
    {
        table = new CEditTable;
        table->CreateCells(1, 3);
        paragraph.AppendChild(table);
        after = new CEditCR;
        paragraph.AppendChild(after);
        for (int i = 0; i < 3; ++i)
            cells[i] = table->GetCell(0, i);
        PutChar(*cells[2], 10);
    }
    CEditNode* FirstOf(int cell) const { return cells[cell]->GetEditChild(0); }
    CEditNode* LastOf(int cell) const { return cells[cell]->GetEditChild(cells[cell]->GetChildCount() - 1); }

    CEditSentence paragraph;
    CEditTable* table = nullptr;
    CEditCell* cells[3] = {};
    CEditNode* after = nullptr;
};

} // namespace

TEST(CEditCellCaret, LeftAndRightCrossCellsAndLeaveTheTable)
{
    CaretFixture f;
    struct Case {
        const char* name;
        int cell;
        CEditNode* from;
        bool right;
        CEditNode* expected;
    } cases[] = {
        {"left from the start of the first cell", 0, f.FirstOf(0), false, f.table},
        {"left from the start of the second cell", 1, f.FirstOf(1), false, f.LastOf(0)},
        {"right from the end of the first cell", 0, f.LastOf(0), true, f.FirstOf(1)},
        {"right from the end of the last cell", 2, f.LastOf(2), true, f.after},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditCaret caret;
        caret.PutBefore(c.from);
        CEditNode* moved = c.right ? f.cells[c.cell]->CaretRight(&caret, FALSE)
                                   : f.cells[c.cell]->CaretLeft(&caret, FALSE);
        EXPECT_EQ(moved, c.expected);
        EXPECT_EQ(caret.GetNode(), c.expected);
        EXPECT_FALSE(caret.HasSelection());
    }

    CEditCaret none;
    EXPECT_EQ(f.cells[1]->CaretLeft(&none, FALSE), nullptr);
    EXPECT_EQ(f.cells[1]->CaretRight(&none, FALSE), nullptr);
}

TEST(CEditCellCaret, TargetsOutsideTheCell)
{
    CaretFixture f;
    EXPECT_EQ(f.cells[0]->CaretTargetLeft(), f.table);
    EXPECT_EQ(f.cells[2]->CaretTargetLeft(), f.LastOf(1));
    EXPECT_EQ(f.cells[0]->CaretTargetRight(), f.FirstOf(1));
    EXPECT_EQ(f.cells[2]->CaretTargetRight(), f.after);

    // Hidden cells are passed over; a visible cell without a caret leaf
    // gives nothing, and the caret then leaves the table.
    f.cells[1]->m_bHidden = 1;
    EXPECT_EQ(f.cells[0]->CaretTargetRight(), f.FirstOf(2));
    f.cells[1]->m_bHidden = 0;
    f.cells[1]->DeleteAllChildren();
    EXPECT_EQ(f.cells[0]->CaretTargetRight(), f.after);
    EXPECT_EQ(f.cells[2]->CaretTargetLeft(), nullptr);

    CEditCell loose;
    EXPECT_EQ(loose.CaretTargetLeft(), nullptr);
    EXPECT_EQ(loose.CaretTargetRight(), nullptr);
}

TEST(CEditCellCaret, ExtendingAcrossCellsTakesTheAnchorAlong)
{
    CaretFixture f;
    CEditCaret caret;
    caret.PutBefore(f.FirstOf(1));
    EXPECT_EQ(f.cells[1]->CaretLeft(&caret, TRUE), f.LastOf(0));
    EXPECT_EQ(caret.GetNode(), f.LastOf(0));
    EXPECT_EQ(caret.m_pAnchor, f.LastOf(0));
}

// ---------------------------------------------------------------- archive

TEST(CEditTableArchive, WritesCountsThenTheNodeFormWithTheCells)
{
    auto table = MakeTable(1, 2, {10, 20});
    const Bytes bytes = Store(*table);
    EXPECT_EQ(IntAt(bytes, 0), 1);
    EXPECT_EQ(IntAt(bytes, 4), 2);
    // The edit-node form follows at once, with no container blocks.
    EXPECT_EQ(IntAt(bytes, 8), 272);

    CEditTable loaded;
    Load(loaded, bytes);
    EXPECT_EQ(loaded.m_nRows, 1);
    EXPECT_EQ(loaded.m_nColumns, 2);
    ASSERT_EQ(loaded.GetChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const CEditCell* cell = loaded.GetCell(0, i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetChildCount(), 2);
        EXPECT_EQ(cell->Format().m_nBorderKind, 1);
    }
    EXPECT_EQ(Store(loaded), bytes);
    EXPECT_EQ(std::string(CEditTable::classCEditTable.m_pBaseClass->m_lpszClassName), "CEditNode");
}

TEST(CEditTableArchive, TruncatedFormLeavesTheTableAsItWas)
{
    auto source = MakeTable(1, 2, {10, 20});
    Bytes bytes = Store(*source);
    for (size_t cut : {size_t{6}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        CEditTable target;
        target.CreateCells(3, 1);
        EXPECT_THROW(Load(target, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(cut))), CArchiveException);
        EXPECT_EQ(target.m_nRows, 3);
        EXPECT_EQ(target.m_nColumns, 1);
        EXPECT_EQ(target.GetChildCount(), 3);
    }
}

// ---------------------------------------------------------------- root

TEST(CEditPrintTables, FindsVisibleTablesWiderThanAColumn)
{
    // Body 19000 wide: two columns of 9250, three of 6000.
    CEditPrint root;
    root.SetMargins(1000, 1000, 1000, 1000);
    auto* paragraph = new CEditSentence;
    root.AppendChild(paragraph);
    auto* table = new CEditTable;
    table->CreateCells(1, 1);
    paragraph->AppendChild(table);
    auto setWidth = [](CEditNode& node, LONG width) { node.SetBoxRect(RECT{500, 0, 500 + width, 100}); };

    struct Case {
        const char* name;
        LONG tableWidth;
        LONG columns;
        bool hideTable, hideParagraph;
        BOOL expected;
    } cases[] = {
        {"one column never", 50000, 1, false, false, 0},
        {"no columns never", 50000, 0, false, false, 0},
        {"one unit wider", 9251, 2, false, false, 1},
        {"exactly the column", 9250, 2, false, false, 0},
        {"three columns", 6001, 3, false, false, 1},
        {"hidden table", 9251, 2, true, false, 0},
        {"hidden paragraph", 9251, 2, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setWidth(*table, c.tableWidth);
        table->m_bHidden = c.hideTable;
        paragraph->m_bHidden = c.hideParagraph;
        EXPECT_EQ(root.HasTableWiderThanColumn(c.columns), c.expected);
    }

    // A wide table inside a narrow one's cell is not looked at.
    table->m_bHidden = 0;
    paragraph->m_bHidden = 0;
    setWidth(*table, 100);
    auto* inner = new CEditTable;
    inner->CreateCells(1, 1);
    table->GetCell(0, 0)->InsertChildAt(0, inner);
    setWidth(*inner, 20000);
    EXPECT_EQ(root.HasTableWiderThanColumn(2), 0);
}

} // namespace table_tests
