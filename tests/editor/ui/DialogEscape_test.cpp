// Escape cancels every dialog and sheet of the editor with a キャンセル
// button, wherever the keys stand in it: on the control the dialog opens
// with and on each control a click or Tab may give the keys to (a grid, a
// sheet page's font list or size box). Only the points list's own fields
// keep Escape, which moves back a field there.
#include "DialogFixture.h"

#include "editor/ui/CAnswerVisibilityDlg.h"
#include "editor/ui/CFontDefaultSheet.h"
#include "editor/ui/CGridSizeDlg.h"
#include "editor/ui/CHaitenDisplayDlg.h"
#include "editor/ui/CHaitenListForm.h"
#include "editor/ui/CNameFieldDlg.h"
#include "editor/ui/CPageSetupSheet.h"
#include "editor/ui/CQuestionNumberFormatDlg.h"
#include "editor/ui/CSpacingDlg.h"
#include "editor/ui/CTableFormatDlg.h"
#include "editor/ui/CUnderlineSerialDlg.h"
#include "editor/ui/CZoomDlg.h"
#include "model/CInstalledFontList.h"
#include "platform/ui/CPropertySheet.h"
#include "tests/support/EscapeCancels.h"

#include <functional>
#include <memory>
#include <vector>

extern int g_nEdition;

namespace dialog_escape_tests {

namespace {

// Whether the control stands in the points list's form.
bool InPointsForm(QWidget* control)
{
    for (QWidget* widget = control; widget; widget = widget->parentWidget()) {
        if (dynamic_cast<CHaitenListForm*>(CWnd::FromWidget(widget)))
            return true;
    }
    return false;
}

struct EscapeCase {
    const char* name;
    // Makes the dialog ready to show.
    std::function<std::unique_ptr<CDialog>()> make;
};

std::vector<HAITEN_ROW> PointRows() { return {{1, 0, 1, 1, 5, 2, 10, 0}, {2, 0, 1, 1, 5, 2, 10, 0}}; }

const std::vector<EscapeCase>& Cases()
{
    static const std::vector<EscapeCase> cases = {
        {"記名欄",
         [] {
             auto names = std::make_unique<CNameFieldDlg>();
             names->m_grid.m_nPageCount = 3;
             names->m_grid.m_flags = {1, 0, 1};
             return std::unique_ptr<CDialog>(std::move(names));
         }},
        {"フォント既定値", [] { return std::unique_ptr<CDialog>(std::make_unique<CFontDefaultSheet>(nullptr, IDS_FONT_DEFAULTS)); }},
        {"ページ設定", [] { return std::unique_ptr<CDialog>(std::make_unique<CPageSetupSheet>(nullptr, 0)); }},
        {"配点",
         [] {
             auto points = std::make_unique<CHaitenDisplayDlg>();
             static std::vector<HAITEN_ROW> rows = PointRows();
             points->SetRows(rows.data(), int(rows.size()));
             return std::unique_ptr<CDialog>(std::move(points));
         }},
        {"解答・解説 表示・非表示",
         [] {
             auto visibility = std::make_unique<CAnswerVisibilityDlg>();
             static std::vector<ANSWER_VISIBILITY_ROW> rows = {{1, 0, 2, 2, 2}, {1, 1, 0, 0, 2}};
             visibility->SetRows(rows.data(), int(rows.size()));
             return std::unique_ptr<CDialog>(std::move(visibility));
         }},
        {"行間", [] { return std::unique_ptr<CDialog>(std::make_unique<CLineSpacingDlg>()); }},
        {"文字間", [] { return std::unique_ptr<CDialog>(std::make_unique<CCharSpacingDlg>()); }},
        {"表の書式", [] { return std::unique_ptr<CDialog>(std::make_unique<CTableFormatDlg>()); }},
        {"連番下線", [] { return std::unique_ptr<CDialog>(std::make_unique<CUnderlineSerialDlg>()); }},
        {"行列", [] { return std::unique_ptr<CDialog>(std::make_unique<CMatrixDlg>()); }},
        {"表組み", [] { return std::unique_ptr<CDialog>(std::make_unique<CTableInsertDlg>()); }},
        {"問題番号の書式", [] { return std::unique_ptr<CDialog>(std::make_unique<CQuestionNumberFormatDlg>()); }},
        {"ズーム", [] { return std::unique_ptr<CDialog>(std::make_unique<CZoomDlg>()); }},
    };
    return cases;
}

class DialogEscape : public DialogTest {
protected:
    DialogEscape()
    {
        CClientDC screen(nullptr);
        CInstalledFontList list;
        list.Fill(&screen);
        g_nEdition = 101;
    }
};

TEST_F(DialogEscape, EscapeCancelsWhereverTheKeysStand)
{
    for (const EscapeCase& c : Cases()) {
        const std::vector<std::string> open = vako::tests::WhereEscapeLeavesItOpen(m_dialogs, c.make, InPointsForm);
        EXPECT_TRUE(open.empty()) << c.name << ": Escape left it open on " << ::testing::PrintToString(open);
    }
}

} // namespace

} // namespace dialog_escape_tests
