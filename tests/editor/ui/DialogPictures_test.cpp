// Every dialog and sheet page of the editor as a window, horizontal and
// vertical where they differ. Under a real display, VAKO_DIALOG_PICTURES
// names a folder that receives a picture of each (the real-window check
// sets it under its virtual display); without it the windows are only
// checked to have their size.
#include "DialogFixture.h"

#include "editor/CAboutDlg.h"
#include "editor/ui/CAnswerVisibilityDlg.h"
#include "editor/ui/CFontDefaultSheet.h"
#include "editor/ui/CGridSizeDlg.h"
#include "editor/ui/CHaitenDisplayDlg.h"
#include "editor/ui/CNameFieldDlg.h"
#include "editor/ui/CPageSetupSheet.h"
#include "editor/ui/CQuestionNumberFormatDlg.h"
#include "editor/ui/CSpacingDlg.h"
#include "editor/ui/CSplashDlg.h"
#include "editor/ui/CTableFormatDlg.h"
#include "editor/ui/CUnderlineSerialDlg.h"
#include "editor/ui/CZoomDlg.h"
#include "model/CInstalledFontList.h"
#include "platform/ui/WindowPicture.h"

#include <cstdlib>
#include <string>

extern int g_nEdition;

namespace {

class DialogPictures : public DialogTest {
protected:
    DialogPictures()
    {
        CClientDC screen(nullptr);
        CInstalledFontList list;
        list.Fill(&screen);
    }
    ~DialogPictures() override { g_nEdition = 101; }

    // Pictures the window and checks it has a size.
    static void Picture(CWnd& window, const std::string& name)
    {
        vako::ui::ProcessPendingEvents();
        RECT client{};
        window.GetClientRect(&client);
        EXPECT_GT(client.right - client.left, 40) << name;
        EXPECT_GT(client.bottom - client.top, 20) << name;
        if (const char* folder = std::getenv("VAKO_DIALOG_PICTURES")) {
            EXPECT_TRUE(vako::ui::SaveWindowPicture(&window, (std::string(folder) + "/" + name + ".png").c_str()))
                << name;
        }
    }

    // Shows dialog, pictures it and cancels it.
    void Show(CDialog& dialog, const std::string& name)
    {
        m_dialogs.QueueStep([name](CDialog& shown) { Picture(shown, name); });
        dialog.DoModal();
    }

    // Shows every page of a sheet.
    void ShowPages(CPropertySheet& sheet, const std::string& name)
    {
        m_dialogs.QueueStep([name](CDialog& shown) {
            auto& running = static_cast<CPropertySheet&>(shown);
            for (int page = 0; page < running.GetPageCount(); ++page) {
                running.SetActivePage(page);
                Picture(running, name + "-page" + std::to_string(page + 1));
            }
        });
        sheet.DoModal();
    }
};

std::vector<HAITEN_ROW> PointRows()
{
    std::vector<HAITEN_ROW> rows;
    for (int main = 1; main <= 4; ++main) {
        rows.push_back({main, 0, main == 2 ? 4 : main == 3 ? 2 : 1, 1, 5, 2, 10, main == 2 ? 2 : 0});
        if (main == 2) {
            rows.push_back({main, 1, 4, 1, 0, 0, 5, 0});
            rows.push_back({main, 2, 4, 1, 0, 0, 5, 0});
        }
    }
    return rows;
}

} // namespace

TEST_F(DialogPictures, SmallFormatDialogs)
{
    CLineSpacingDlg line;
    line.m_nSpacing = 124;
    Show(line, "dialog-320-line-spacing");
    CCharSpacingDlg character;
    Show(character, "dialog-321-char-spacing");
    CTableFormatDlg table;
    table.m_nLineWidth = 35;
    Show(table, "dialog-323-table-format");
    CUnderlineSerialDlg serial;
    serial.m_nSize = 371;
    serial.m_nUnderlineKind = 0;
    Show(serial, "dialog-408-underline-serial");
    CMatrixDlg matrix;
    Show(matrix, "dialog-294-matrix");
    CTableInsertDlg insert;
    Show(insert, "dialog-295-table");
    for (BOOL vertical : {FALSE, TRUE}) {
        CQuestionNumberFormatDlg numbers;
        numbers.m_bVertical = vertical;
        Show(numbers, std::string("dialog-446-question-numbers-") + (vertical ? "vertical" : "horizontal"));
    }
    CZoomDlg zoom;
    Show(zoom, "dialog-351-zoom");
    CSplashDlg splash;
    ASSERT_TRUE(splash.Create());
    Picture(splash, "dialog-142-splash");
    splash.DestroyWindow();
}

TEST_F(DialogPictures, GridAndPointsDialogs)
{
    CNameFieldDlg names;
    names.m_grid.m_nPageCount = 3;
    names.m_grid.m_flags = {1, 0, 1};
    Show(names, "dialog-338-name-fields");
    CAnswerVisibilityDlg visibility;
    std::vector<ANSWER_VISIBILITY_ROW> rows = {{1, 0, 2, 2, 2}, {1, 1, 0, 0, 2}, {1, 2, 0, 2, 2}, {2, 0, 0, 0, 0}};
    visibility.SetRows(rows.data(), int(rows.size()));
    Show(visibility, "dialog-318-answer-visibility");
    CHaitenDisplayDlg points;
    std::vector<HAITEN_ROW> table = PointRows();
    points.SetRows(table.data(), int(table.size()));
    points.m_nShowPoints = 1;
    Show(points, "dialog-256-points");
    CAboutDlg about;
    Show(about, "dialog-100-about");
}

TEST_F(DialogPictures, SheetPagesHorizontalAndVertical)
{
    for (BOOL vertical : {FALSE, TRUE}) {
        const std::string direction = vertical ? "vertical" : "horizontal";
        CPageSetupSheet sheet(nullptr, 0);
        sheet.m_sizePage.m_bVertical = vertical;
        sheet.m_sizePage.m_nLineSpacing = 142;
        sheet.m_fieldPage.m_bVertical = vertical;
        sheet.m_fieldPage.m_nPattern = 2;
        sheet.m_marginPage.m_nTop = 20;
        ShowPages(sheet, "sheet-page-setup-" + direction);
    }
    g_nEdition = 101;
    CFontDefaultSheet fonts(nullptr, IDS_FONT_DEFAULTS);
    ShowPages(fonts, "sheet-font-defaults");
    // Editions with formulas add the formula page.
    g_nEdition = 0;
    CFontDefaultSheet withFormulas(nullptr, IDS_FONT_DEFAULTS);
    ShowPages(withFormulas, "sheet-font-defaults-with-formulas");
}
