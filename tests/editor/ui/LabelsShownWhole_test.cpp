// The labels of the editor's dialogs are shown whole at the dialog's size:
// each label's text fits on one line of its control, in its own font.
#include "DialogFixture.h"

#include "editor/CAboutDlg.h"
#include "editor/ui/CHaitenDisplayDlg.h"
#include "editor/ui/CPageSetupSheet.h"
#include "platform/CodePage.h"
#include "platform/ui/CPropertySheet.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// The labels of window (and of the dialogs inside it) whose text does not
// fit their control; each named by its text, in UTF-8.
std::vector<std::string> CutLabels(CWnd& window)
{
    std::vector<std::string> cut;
    for (QLabel* label : window.GetWidget()->findChildren<QLabel*>()) {
        const QString text = label->text();
        if (!label->isVisibleTo(window.GetWidget()) || text.isEmpty() || text.contains('\n'))
            continue;
        const int needed = QFontMetrics(label->font()).horizontalAdvance(text);
        if (needed > label->contentsRect().width())
            cut.push_back(text.toStdString() + " (" + std::to_string(needed) + " > " +
                          std::to_string(label->contentsRect().width()) + ")");
    }
    return cut;
}

class LabelsShownWhole : public DialogTest {
protected:
    void ExpectWhole(CDialog& dialog, const char* what)
    {
        Run<CDialog>(dialog, [what](CDialog& shown) {
            for (const std::string& label : CutLabels(shown))
                ADD_FAILURE() << what << ": " << label;
            if (auto* sheet = dynamic_cast<CPropertySheet*>(&shown)) {
                for (int page = 1; page < sheet->GetPageCount(); ++page) {
                    sheet->SetActivePage(page);
                    vako::ui::ProcessPendingEvents();
                    for (const std::string& label : CutLabels(shown))
                        ADD_FAILURE() << what << " page " << page + 1 << ": " << label;
                }
            }
            shown.EndDialog(IDCANCEL);
        });
    }
};

} // namespace

TEST_F(LabelsShownWhole, PointsDialogAboutBoxAndPageSetup)
{
    // A main question of each type (type 4 with a sub-question), so that
    // every label of a slot shows.
    std::vector<HAITEN_ROW> rows;
    for (int type = 1; type <= 4; ++type)
        rows.push_back({type, 0, type, 1, 5, 2, 10, type == 4 ? 1 : 0});
    rows.push_back({4, 1, 4, 1, 0, 0, 10, 0});
    CHaitenDisplayDlg points;
    points.SetRows(rows.data(), int(rows.size()));
    points.m_nShowPoints = 1;
    ExpectWhole(points, "配点　表示設定");

    CAboutDlg about;
    ExpectWhole(about, "バージョン情報");

    CPageSetupSheet sheet(nullptr, 0);
    ExpectWhole(sheet, "ページ設定");
}
