#include "grid/CQVCell.h"
#include "grid/CQVMem.h"
#include "grid/CQVPtrList.h"
#include "grid/CQVRepaintList.h"
#include "platform/qt/GuiApplication.h"

#include <gtest/gtest.h>

namespace {

class GridStorage : public ::testing::Test {
protected:
    void SetUp() override { vako::qt::EnsureWidgetApplication(); }
};

TEST_F(GridStorage, GetBoolReadsTrueTextAndWholeNumbers)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {{"", 0},      {"true", 1}, {"T", 1},        {"t", 1},   {"false", 0}, {"1", 1},
                 {"0", 0},     {"0.5", 0},  {"12abc", 1},    {"-3", 1},  {"abc", 0},   {"1.000000", 1},
                 {"0.000000", 0}};
    for (const Case& c : cases) {
        CQVCell cell;
        cell.SetText(c.text);
        EXPECT_EQ(cell.GetBool(), c.expected) << c.text;
    }
    CQVCell empty;
    EXPECT_EQ(empty.GetBool(), 0);
}

TEST_F(GridStorage, SetNumberWritesSixDecimals)
{
    CQVCell cell;
    cell.SetNumber(1);
    EXPECT_STREQ(cell.GetText(), "1.000000");
    EXPECT_EQ(cell.GetMask(), QVCELL_TEXT | QVCELL_VALUEKIND);
    cell.SetNumber(0);
    EXPECT_STREQ(cell.GetText(), "0.000000");
    EXPECT_EQ(cell.GetNumber(), 0.0);
}

TEST_F(GridStorage, MergeAddsBitsAndNeverClearsThem)
{
    CFont font;
    CQVCell stored;
    stored.SetText("old");
    stored.SetAlignment(QVALIGN_RIGHT);
    stored.SetBackColor(RGB(1, 2, 3));

    CQVCell update;
    update.SetText("new");
    update.SetFont(&font);
    update.MergeInto(stored);
    EXPECT_STREQ(stored.GetText(), "new");
    EXPECT_EQ(stored.GetAlignment(), QVALIGN_RIGHT);
    EXPECT_EQ(stored.GetBackColor(), RGB(1, 2, 3));
    EXPECT_EQ(stored.GetFont(), &font);

    // Copying replaces the mask.
    CQVCell copy;
    copy.SetBorder(12);
    update.CopyTo(copy);
    EXPECT_EQ(copy.HasAttribute(QVCELL_BORDER), 0);
    EXPECT_EQ(copy.GetMask(), update.GetMask());
}

TEST_F(GridStorage, ClearedBitmapDoesNotClearTheStoredOne)
{
    CBitmap bitmap;
    CQVMem store;
    CQVCell cell;
    cell.SetBitmap(&bitmap);
    store.SetCell(0, 0, cell);
    cell.SetBitmap(nullptr);
    EXPECT_EQ(cell.GetBitmap(), nullptr);
    EXPECT_EQ(cell.GetBorder(), QVBORDER_RIGHT | QVBORDER_BOTTOM);
    store.SetCell(0, 0, cell);
    CQVCell read;
    ASSERT_EQ(store.GetCell(0, 0, read), 0);
    EXPECT_EQ(read.GetBitmap(), &bitmap);
}

TEST_F(GridStorage, SetCellTypeOneMakesATickBox)
{
    CQVCell cell;
    cell.SetCellType(1);
    EXPECT_EQ(cell.GetCellTypeIndex(), 1);
    EXPECT_EQ(cell.GetCellTypeParam(), DWORD(0x1100));
    EXPECT_EQ(cell.GetBorder(), 12);
    CQVCell normal;
    normal.SetCellType(0);
    EXPECT_EQ(normal.HasAttribute(QVCELL_CELLTYPEPARAM), 0);
}

TEST_F(GridStorage, StoreAddressesAnyIndexIncludingHeadings)
{
    CQVMem store;
    CQVCell cell;
    EXPECT_EQ(store.GetCell(0, 0, cell), 1);
    CQVCell a;
    a.SetText("a");
    store.SetCell(3, 5, a);
    EXPECT_EQ(store.GetCell(3, 5, cell), 0);
    EXPECT_STREQ(cell.GetText(), "a");
    EXPECT_EQ(store.GetCell(4, 5, cell), 1);
    EXPECT_EQ(store.GetCell(2, 5, cell), 1);

    CQVCell heading;
    heading.SetText("row 2");
    store.SetCell(0, 0, a);
    store.SetCell(-1, 2, heading);
    store.SetCell(-2, -1, heading);
    CQVCell read;
    ASSERT_EQ(store.GetCell(-1, 2, read), 0);
    EXPECT_STREQ(read.GetText(), "row 2");
    EXPECT_EQ(store.GetCell(-2, -1, read), 0);
    EXPECT_EQ(store.GetCell(-1, -1, read), 1);
    EXPECT_EQ(store.GetStoredCount(), 4);
}

TEST_F(GridStorage, PointerListGrowsByTen)
{
    CQVPtrList list;
    int items[21];
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(list.AddItem(&items[i], i), i);
    EXPECT_EQ(list.GetCapacity(), 20);
    EXPECT_EQ(list.AddItem(&items[20], 20), 20);
    EXPECT_EQ(list.GetCapacity(), 30);
    EXPECT_EQ(list.GetItem(20), &items[20]);
    EXPECT_EQ(list.GetItem(21), nullptr);
    EXPECT_EQ(list.GetItem(-1), nullptr);
}

TEST_F(GridStorage, RepaintListContainsWhatItsRangesCover)
{
    CQVRepaintList list;
    EXPECT_EQ(list.Contains(0, 0), 0);
    list.AddRange(2, 2, 3, 3);
    list.AddCell(10, 0);
    EXPECT_EQ(list.Contains(2, 3), 1);
    EXPECT_EQ(list.Contains(10, 0), 1);
    EXPECT_EQ(list.Contains(5, 2), 0);  // inside the box, in no range
    list.WidenFirst(0, 0, 5, 5);
    EXPECT_EQ(list.Contains(5, 2), 1);
    list.Clear();
    EXPECT_EQ(list.Contains(2, 2), 0);
}

} // namespace
