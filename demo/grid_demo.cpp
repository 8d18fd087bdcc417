// Shows two grids and writes their screenshots: one laid out like the
// editor's answer-visibility grid (check boxes per question part, row
// headings of main and sub-questions) and a sheet of 1,000 rows with a
// locked column, scrolled and with a widened column.
//
//   vako-grid-demo [OUTDIR]
#include "grid/CQVCtrl.h"
#include "grid/CQVGrid.h"
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/WindowPicture.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct VisibilityRow {
    int main;
    int sub;
    int parts[3];  // 0 shown, 2 hidden
};

const VisibilityRow kRows[] = {
    {1, 0, {2, 2, 2}}, {1, 1, {0, 0, 2}}, {1, 2, {0, 0, 0}}, {2, 0, {0, 2, 2}}, {3, 0, {2, 2, 2}},
    {3, 1, {0, 0, 2}}, {3, 2, {0, 2, 2}}, {3, 3, {0, 0, 0}}, {4, 0, {0, 0, 2}}, {5, 0, {0, 0, 0}},
};

class VisibilityGrid : public CQVCtrl {
public:
    VisibilityGrid()
    {
        LOGFONTA lf{};
        lf.lfHeight = -12;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "ＭＳ Ｐゴシック");
        m_font.CreateFontIndirect(&lf);
    }
    void OnSetup() override
    {
        const int count = int(sizeof kRows / sizeof kRows[0]);
        SetDefFont(&m_font);
        SetSideHdgWidth(72);
        SetDefColWidth(48);
        SetRowCount(count, 1);
        SetColCount(3, 1);
        CQVCell corner;
        corner.SetText("問題");
        corner.SetFont(&m_font);
        SetCell(-1, -1, corner);
        const char* headings[] = {"解答欄", "解答", "解説"};
        for (int col = 0; col < 3; ++col) {
            CQVCell heading;
            heading.SetText(headings[col]);
            SetCell(col, -1, heading);
            SetColWidth(col, 48);
        }
        for (int row = 0; row < count; ++row) {
            char text[32];
            if (kRows[row].sub <= 0)
                std::snprintf(text, sizeof text, "  大問 %d", kRows[row].main);
            else
                std::snprintf(text, sizeof text, "    小問 %d", kRows[row].sub);
            CQVCell heading;
            GetCell(-1, row, heading);
            heading.SetAlignment(QVALIGN_LEFT | QVALIGN_VCENTER);
            heading.SetText(text);
            SetCell(-1, row, heading);
            for (int col = 0; col < 3; ++col) {
                CQVCell cell;
                GetCell(col, row, cell);
                cell.SetCellType(1);
                cell.SetText(kRows[row].parts[col] != 2 ? "1" : "0");
                SetCell(col, row, cell);
            }
        }
    }

private:
    CFont m_font;
};

class LargeSheet : public CQVCtrl {
public:
    void OnSetup() override
    {
        SetColCount(20, 0);
        SetRowCount(1000, 0);
        LockColumns(1);
        for (int col = 0; col < 20; ++col) {
            CQVCell heading;
            char text[16];
            std::snprintf(text, sizeof text, "列 %d", col + 1);
            heading.SetText(text);
            SetCell(col, -1, heading);
        }
        for (int row = 0; row < 1000; ++row) {
            CQVCell heading;
            char text[16];
            std::snprintf(text, sizeof text, "%d", row + 1);
            heading.SetText(text);
            SetCell(-1, row, heading);
            for (int col = 0; col < 20; ++col) {
                CQVCell cell;
                if (col % 4 == 3) {
                    cell.SetCellType(1);
                    cell.SetNumber((row + col) % 3 == 0 ? 1 : 0);
                } else {
                    std::snprintf(text, sizeof text, "R%dC%d", row + 1, col + 1);
                    cell.SetText(text);
                    cell.SetBorder(QVBORDER_RIGHT | QVBORDER_BOTTOM);
                    if (col == 0)
                        cell.SetBackColor(RGB(255, 255, 224));
                }
                SetCell(col, row, cell);
            }
        }
        RedrawAll();
    }
};

bool Save(CWnd* window, const std::filesystem::path& path)
{
    const bool saved = vako::ui::SaveWindowPicture(window, path.string().c_str());
    std::printf("%s %s\n", saved ? "wrote" : "could not write", path.string().c_str());
    return saved;
}

// A top-level window holding a grid.
bool OpenHost(CWnd& host, const char* title, int width, int height)
{
    if (!host.Create(nullptr, title, WS_OVERLAPPEDWINDOW, RECT{0, 0, width, height}, nullptr, 0))
        return false;
    host.ShowWindow(SW_SHOW);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path out = argc > 1 ? argv[1] : "out/grid";
    std::filesystem::create_directories(out);
    vako::qt::EnsureWidgetApplication();
    bool ok = true;

    CWnd visibilityHost;
    VisibilityGrid visibility;
    ok &= OpenHost(visibilityHost, "解答・解説　の表示・非表示", 203, 186);
    ok &= visibility.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{1, 1, 202, 185}, &visibilityHost, 1) != FALSE;
    ok &= Save(&visibilityHost, out / "answer-visibility.png");

    CWnd sheetHost;
    LargeSheet sheet;
    ok &= OpenHost(sheetHost, "1,000 rows", 800, 600);
    ok &= sheet.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{0, 0, 800, 600}, &sheetHost, 1) != FALSE;
    sheet.GetGridWnd()->SetFocus();
    ok &= Save(&sheetHost, out / "sheet-top.png");
    sheet.GotoCell(5, 500);
    sheet.SetColWidth(2, 140);
    sheet.AdjustLayout();
    ok &= Save(&sheetHost, out / "sheet-row-500.png");
    sheet.MoveCurrentRow(QVMOVE_LAST);
    ok &= Save(&sheetHost, out / "sheet-end.png");
    return ok ? 0 : 1;
}
