// The toolkit's own file dialog as the program shows it: its texts in
// Japanese and its type list showing each filter's own text.
#include "platform/CodePage.h"
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ToolkitFileDialogScript.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

struct Seen {
    QStringList types;
    QStringList buttons;
    QStringList labels;
};

// Reads the dialog once it shows, saves its picture when asked to, and
// cancels it.
void InspectAndCancel(Seen& seen, int attempts = 200)
{
    QTimer::singleShot(20, [&seen, attempts] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (attempts > 0)
                InspectAndCancel(seen, attempts - 1);
            return;
        }
        if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo"))
            for (int i = 0; i < types->count(); ++i)
                seen.types << types->itemText(i);
        for (auto* box : dialog->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons())
                seen.buttons << button->text();
        for (auto* label : dialog->findChildren<QLabel*>())
            seen.labels << label->text();
        if (const char* folder = std::getenv("VAKO_DIALOG_PICTURES"))
            dialog->grab().save(QString::fromUtf8(folder) + "/file-dialog.png");
        dialog->reject();
    });
}

TEST(ToolkitFileDialog, SpeaksJapaneseAndShowsTheFiltersOwnTexts)
{
    vako::qt::EnsureWidgetApplication();
    const std::string filter =
        Utf8ToAnsi("プリントファイル (*.qvp)|*.qvp|プリントパッケージ (*.qvb)|*.qvb|すべてのファイル (*.*)|*.*||");
    CFileDialog dialog(TRUE, "qvp", nullptr, OFN_FILEMUSTEXIST, filter.c_str(), nullptr);
    Seen seen;
    InspectAndCancel(seen);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(seen.types, (QStringList{QString::fromUtf8("プリントファイル (*.qvp)"),
                                       QString::fromUtf8("プリントパッケージ (*.qvb)"),
                                       QString::fromUtf8("すべてのファイル (*.*)")}));
    // The toolkit's own words are Japanese.
    EXPECT_TRUE(seen.buttons.contains(QString::fromUtf8("キャンセル"))) << seen.buttons.join('|').toStdString();
    EXPECT_FALSE(seen.buttons.contains("Cancel"));
    EXPECT_FALSE(seen.labels.contains("File &name:")) << seen.labels.join('|').toStdString();
}

// The save-as dialog of a worksheet: the type chosen is the one reported,
// and the name takes that type's extension, not the toolkit's spelling of
// its pattern.
TEST(ToolkitFileDialog, SaveReportsTheChosenTypeAndItsExtension)
{
    vako::qt::EnsureWidgetApplication();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vako-save-type-test";
    std::filesystem::create_directories(folder);
    const std::string filter = Utf8ToAnsi(
        "プリントファイル(*.qvb)|*.qvb|HTMLファイル(*.htm)|*.htm|テキストファイル(*.txt)|*.txt|すべてのファイル (*.*)|*.*||");
    const struct {
        int type;             // from 0, as the list shows them
        const char* typed;    // null: the name proposed
        const char* expected; // the name chosen
    } cases[] = {
        {2, nullptr, "無題.txt"}, {1, nullptr, "無題.htm"},   {0, nullptr, "無題.qvb"},
        {3, nullptr, "無題.qvb"}, {2, "memo", "memo.txt"},   {3, "memo", "memo.qvb"},
    };
    for (const auto& c : cases) {
        const std::string proposed = Utf8ToAnsi((folder / "無題.qvb").string());
        CFileDialog dialog(FALSE, "qvb", proposed.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter.c_str());
        ChooseTypeAndAccept(c.type, c.typed);
        ASSERT_EQ(dialog.DoModal(), IDOK) << c.type;
        EXPECT_EQ(dialog.GetFilterIndex(), c.type + 1) << c.expected;
        EXPECT_EQ(AnsiToUtf8(dialog.GetPathName().str()), (folder / c.expected).string()) << c.type;
    }
    std::filesystem::remove_all(folder);
}

} // namespace

// One Escape cancels the open and the save dialog wherever the keys stand:
// the folder list, the back, forward, up and new-folder buttons, the list
// and detail view buttons, the places, the list of files in either view,
// the name box, the type list, the buttons.
TEST(ToolkitFileDialog, EscapeCancelsWhereverTheKeysStand)
{
    vako::qt::EnsureWidgetApplication();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vako-file-dialog-escape";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(folder / "sub");
    const std::string path = (folder / "sheet.qvp").string();
    std::ofstream(path) << "<print/>";
    const std::string filter = Utf8ToAnsi("プリントファイル (*.qvp)|*.qvp|すべてのファイル (*.*)|*.*||");
    for (const bool open : {true, false}) {
        const std::vector<std::string> stayed = WhereEscapeLeavesFileDialogOpen([&] {
            CFileDialog dialog(open, "qvp", path.c_str(), open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT,
                               filter.c_str(), nullptr);
            return dialog.DoModal() == IDOK;
        });
        EXPECT_TRUE(stayed.empty()) << (open ? "open" : "save") << ": Escape left it open on "
                                    << ::testing::PrintToString(stayed);
    }
    std::filesystem::remove_all(folder);
}
