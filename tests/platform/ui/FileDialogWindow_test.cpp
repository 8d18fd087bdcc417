// The toolkit's own file dialog as the program shows it: its texts in
// Japanese and its type list showing each filter's own text.
#include "platform/CodePage.h"
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include <cstdlib>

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

} // namespace
