// The grid control offscreen: an 800 × 600 control holding 1,000 rows of
// 20 columns of text and check-box cells with a locked column. Reports the
// median of a full repaint of the cell area and of key presses handled as
// the user's would be (the move, the scroll of the picture, the strips
// painted and the events that follow processed): Down at the bottom edge
// (target: 2 ms), Page Down and Ctrl+End from the top (target: 5 ms).
#include "grid/CQVCtrl.h"
#include "grid/CQVGrid.h"
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CWnd.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

class BenchGrid : public CQVCtrl {
public:
    void OnSetup() override
    {
        SetColCount(20, 0);
        SetRowCount(1000, 0);
        LockColumns(1);
        char text[32];
        for (int row = 0; row < 1000; ++row) {
            for (int col = 0; col < 20; ++col) {
                CQVCell cell;
                if (col % 2 == 1) {
                    cell.SetCellType(1);
                    cell.SetNumber((row + col) % 2);
                } else {
                    std::snprintf(text, sizeof text, "row %d col %d", row, col);
                    cell.SetText(text);
                    cell.SetBorder(QVBORDER_RIGHT | QVBORDER_BOTTOM);
                }
                SetCell(col, row, cell);
            }
        }
    }
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Time(const std::function<void()>& prepare, const std::function<void()>& action, int runs)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QCoreApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        action();
        QCoreApplication::processEvents();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return Median(ms);
}

} // namespace

int main()
{
    vako::qt::EnsureWidgetApplication();
    QWidget host;
    host.resize(800, 600);
    BenchGrid grid;
    grid.CreateOnHost(WS_VISIBLE | WS_TABSTOP, RECT{0, 0, 800, 600}, &host, 1);
    host.show();
    QWidget* cells = grid.GetGridWnd()->GetWidget();
    grid.GetGridWnd()->SetFocus();
    vako::ui::ProcessPendingEvents();
    const int runs = 101;
    const int visibleRows = grid.GetSheetInfo()->m_nGridHeight / grid.GetSheetInfo()->m_nDefRowHeight;

    const double repaint = Time([] {}, [&] { cells->repaint(); }, runs);
    int row = 0;
    const double down = Time(
        [&] {
            // The current cell on the last row shown, the view at the top.
            if (row + visibleRows >= 990)
                row = 0;
            grid.SetTopRow(row);
            grid.GotoRow(row + visibleRows - 1);
        },
        [&] { QTest::keyClick(cells, Qt::Key_Down); row += 7; }, runs);
    const double pageDown = Time([&] { grid.GotoCell(1, 0); grid.SetTopRow(0); },
                                 [&] { QTest::keyClick(cells, Qt::Key_PageDown); }, runs);
    const double ctrlEnd = Time([&] { grid.GotoCell(1, 0); grid.SetTopRow(0); },
                                [&] { QTest::keyClick(cells, Qt::Key_End, Qt::ControlModifier); }, runs);

    std::printf("grid 800x600, 1000 rows x 20 columns (text and check boxes), 1 locked column; medians of %d\n",
                runs);
    std::printf("full repaint of the cell area   %8.3f ms (target 5 ms)\n", repaint);
    std::printf("Down at the bottom edge         %8.3f ms (target 2 ms)\n", down);
    std::printf("Page Down                       %8.3f ms (target 5 ms)\n", pageDown);
    std::printf("Ctrl+End from the top           %8.3f ms (target 5 ms)\n", ctrlEnd);
    return 0;
}
