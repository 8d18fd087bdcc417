// The grid control as a widget, offscreen, driven by toolkit input.
#include "grid/CQVCtrl.h"
#include "grid/CQVGrid.h"
#include "grid/CQVHeadings.h"
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CWnd.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CheckGrid : public CQVCtrl {
public:
    int needMoreRows = 0;
    void OnSetup() override
    {
        SetColCount(4, 1);
        SetRowCount(40, 1);
        for (int row = 0; row < 40; ++row) {
            CQVCell cell;
            cell.SetCellType(1);
            SetCell(1, row, cell);
            CQVCell text;
            text.SetText("cell");
            SetCell(0, row, text);
        }
    }
    void OnNeedMoreRows(int count, int missing, int reserved) override { ++needMoreRows; }
};

class GridWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        host = std::make_unique<QWidget>();
        host->resize(420, 320);
        host->show();
        ASSERT_TRUE(grid.CreateOnHost(WS_VISIBLE | WS_TABSTOP, RECT{0, 0, 400, 300}, host.get(), 1));
        vako::ui::ProcessPendingEvents();
        cells = grid.GetGridWnd()->GetWidget();
        ASSERT_NE(cells, nullptr);
    }
    void TearDown() override
    {
        grid.DestroyWindow();
        vako::ui::ProcessPendingEvents();
    }
    static void Mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
    RECT CellRect(int col, int row)
    {
        RECT rect{};
        EXPECT_TRUE(grid.GetGridWnd()->GetCellRect(col, row, &rect));
        return rect;
    }

    std::unique_ptr<QWidget> host;
    CheckGrid grid;
    QWidget* cells = nullptr;
};

TEST_F(GridWidget, LayoutPlacesTheCellAreaBesideTheHeadings)
{
    const CQVGridInfo& info = *grid.GetSheetInfo();
    EXPECT_EQ(info.m_rcGrid.left, 40);
    EXPECT_EQ(info.m_rcGrid.top, 20);
    EXPECT_GT(info.m_nVScrollWidth, 0);
    // 40 rows of 20 do not fit in 280: the vertical bar shows; 4 × 75 fit.
    EXPECT_EQ(info.m_rcGrid.right, 400 - info.m_nVScrollWidth);
    EXPECT_EQ(info.m_rcGrid.bottom, 300);
    EXPECT_EQ(cells->geometry().left(), 40);
    // The heading column was widened to the band at the first redraw.
    EXPECT_EQ(info.SideHdgColWidth(-1), 40);
    EXPECT_TRUE(cells->testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(GridWidget, CheckBoxTogglesOnRelease)
{
    const RECT rect = CellRect(1, 2);
    const QPoint inBox(rect.left + 22, rect.top + 8);
    Mouse(cells, QEvent::MouseButtonPress, inBox, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(grid.GetCurrentCol(), 1);
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    CQVCell read;
    grid.GetCellWithDefaults(1, 2, read);
    EXPECT_EQ(read.GetBool(), 0);
    Mouse(cells, QEvent::MouseButtonRelease, inBox, Qt::LeftButton, Qt::NoButton);
    grid.GetCellWithDefaults(1, 2, read);
    EXPECT_EQ(read.GetBool(), 1);
    // A right click does not toggle.
    Mouse(cells, QEvent::MouseButtonPress, inBox, Qt::RightButton, Qt::RightButton);
    Mouse(cells, QEvent::MouseButtonRelease, inBox, Qt::RightButton, Qt::NoButton);
    grid.GetCellWithDefaults(1, 2, read);
    EXPECT_EQ(read.GetBool(), 1);
    // Space toggles the current cell.
    QTest::keyClick(cells, Qt::Key_Space);
    grid.GetCellWithDefaults(1, 2, read);
    EXPECT_EQ(read.GetBool(), 0);
}

TEST_F(GridWidget, KeysMoveTheCurrentCellAndScroll)
{
    QTest::keyClick(cells, Qt::Key_Down);
    EXPECT_EQ(grid.GetCurrentRow(), 1);
    QTest::keyClick(cells, Qt::Key_Right);
    EXPECT_EQ(grid.GetCurrentCol(), 1);
    QTest::keyClick(cells, Qt::Key_End);
    EXPECT_EQ(grid.GetCurrentCol(), 3);
    QTest::keyClick(cells, Qt::Key_Home);
    EXPECT_EQ(grid.GetCurrentCol(), 0);
    EXPECT_EQ(grid.GetCurrentRow(), 1);
    QTest::keyClick(cells, Qt::Key_PageDown);
    EXPECT_EQ(grid.GetCurrentRow(), 1 + 14);  // 280 pixels hold 14 rows
    QTest::keyClick(cells, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.GetCurrentRow(), 39);
    EXPECT_EQ(grid.GetTopRow(), grid.GetSheetInfo()->m_nLastTopRow);
    QTest::keyClick(cells, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    EXPECT_EQ(grid.GetTopRow(), 0);
}

TEST_F(GridWidget, WheelScrollsThreeRowsANotch)
{
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(50, 50), cells->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(cells, &event);
    };
    wheel(-120);
    EXPECT_EQ(grid.GetTopRow(), 3);
    wheel(60);
    EXPECT_EQ(grid.GetTopRow(), 3);
    wheel(120);
    EXPECT_EQ(grid.GetTopRow(), 0);
}

TEST_F(GridWidget, DraggingAColumnEdgeResizesIt)
{
    QWidget* top = grid.GetTopHdgWnd()->GetWidget();
    Mouse(top, QEvent::MouseMove, QPoint(75, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(grid.GetTopHdgWnd()->CanSize());
    Mouse(top, QEvent::MouseButtonPress, QPoint(75, 10), Qt::LeftButton, Qt::LeftButton);
    Mouse(top, QEvent::MouseMove, QPoint(110, 10), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(grid.GetColWidth(0), 110);
    Mouse(top, QEvent::MouseButtonRelease, QPoint(110, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.GetColWidth(0), 110);
    EXPECT_FALSE(grid.GetTopHdgWnd()->IsSizing());
    // Dragged left past the column's left edge the width stops at 0.
    Mouse(top, QEvent::MouseMove, QPoint(110, 10), Qt::NoButton, Qt::NoButton);
    Mouse(top, QEvent::MouseButtonPress, QPoint(110, 10), Qt::LeftButton, Qt::LeftButton);
    Mouse(top, QEvent::MouseMove, QPoint(-30, 10), Qt::NoButton, Qt::LeftButton);
    Mouse(top, QEvent::MouseButtonRelease, QPoint(-30, 10), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.GetColWidth(0), 0);
}

TEST_F(GridWidget, UniformRowsScaleTogetherWhenDragged)
{
    grid.SetUniformRowHeight(1);
    QWidget* side = grid.GetSideHdgWnd()->GetWidget();
    Mouse(side, QEvent::MouseMove, QPoint(20, 80), Qt::NoButton, Qt::NoButton);  // edge below row 3
    ASSERT_TRUE(grid.GetSideHdgWnd()->CanSize());
    Mouse(side, QEvent::MouseButtonPress, QPoint(20, 80), Qt::LeftButton, Qt::LeftButton);
    Mouse(side, QEvent::MouseMove, QPoint(20, 100), Qt::NoButton, Qt::LeftButton);
    Mouse(side, QEvent::MouseButtonRelease, QPoint(20, 100), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.GetRowHeight(0), 25);
    EXPECT_EQ(grid.GetRowHeight(39), 25);
}

TEST_F(GridWidget, HoldingTheButtonBelowTheCellsKeepsMovingOnATimer)
{
    const RECT rect = CellRect(0, 3);
    Mouse(cells, QEvent::MouseButtonPress, QPoint(rect.left + 5, rect.top + 5), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(grid.GetCurrentRow(), 3);
    Mouse(cells, QEvent::MouseMove, QPoint(rect.left + 5, cells->height() + 10), Qt::NoButton, Qt::LeftButton);
    const int afterMove = grid.GetCurrentRow();
    EXPECT_EQ(afterMove, 4);
    QTest::qWait(400);
    EXPECT_GT(grid.GetCurrentRow(), afterMove + 2);
    Mouse(cells, QEvent::MouseButtonRelease, QPoint(rect.left + 5, cells->height() + 10), Qt::LeftButton,
          Qt::NoButton);
    const int released = grid.GetCurrentRow();
    QTest::qWait(150);
    EXPECT_EQ(grid.GetCurrentRow(), released);
}

TEST_F(GridWidget, PaintingAShortSheetAsksForMoreRows)
{
    grid.SetRowCount(3, 1);
    grid.needMoreRows = 0;
    cells->repaint();
    EXPECT_GE(grid.needMoreRows, 1);
}

} // namespace
