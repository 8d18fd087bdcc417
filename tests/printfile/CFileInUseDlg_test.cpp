// This file is compiled with UTF-8 narrow literals (it talks to the
// toolkit); the program's texts are compared in code page 932.
#include "printfile/CFileInUseDlg.h"

#include "platform/CodePage.h"
#include "platform/qt/GuiApplication.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtMessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

std::string Ansi(std::u16string_view text)
{
    return Utf16ToAnsi(text);
}

} // namespace

TEST(FileInUseDialog, AsksWithItsTextButtonsAndCaption)
{
    vako::ui::CScriptedMessageBox boxes;
    boxes.QueueAnswer(CFileInUseDlg::kChangeName);
    CFileInUseDlg dialog;
    dialog.m_strCaption = "Vako";
    EXPECT_EQ(dialog.DoModal(), 1311);
    EXPECT_EQ(dialog.DoModal(), 4); // Enter: retry
    ASSERT_EQ(boxes.Shown().size(), 2u);
    const vako::ui::MessageBoxRequest& shown = boxes.Shown()[0];
    EXPECT_EQ(shown.caption, "Vako");
    EXPECT_EQ(shown.text, Ansi(u"ファイルが使用中です。"));
    EXPECT_EQ(shown.type, MB_ICONINFORMATION);
    ASSERT_EQ(shown.choices.size(), 3u);
    EXPECT_EQ(shown.choices[0].answer, 4);
    EXPECT_EQ(shown.choices[0].text, Ansi(u"再試行"));
    EXPECT_EQ(shown.choices[1].answer, 1311);
    EXPECT_EQ(shown.choices[1].text, Ansi(u"ファイル名変更"));
    EXPECT_EQ(shown.choices[2].answer, 2);
    EXPECT_EQ(shown.choices[2].text, Ansi(u"ｷｬﾝｾﾙ"));
    EXPECT_EQ(vako::ui::RequestEscapeAnswer(shown), 2);

    CFileInUseDlg untitled;
    untitled.DoModal();
    EXPECT_EQ(boxes.Shown().back().caption, Ansi(u"処理を選択して下さい"));
}

// The real dialog, offscreen: its title, text and buttons, and the answer
// of the button pressed.
TEST(FileInUseDialog, ShowsTheToolkitDialog)
{
    vako::qt::EnsureWidgetApplication();
    vako::ui::InstallToolkitMessageBox();
    QString title, text;
    QStringList buttons;
    QTimer::singleShot(0, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        QAbstractButton* rename = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
            if (button->text() == QStringLiteral("ファイル名変更"))
                rename = button;
        }
        if (rename)
            rename->click();
        else
            box->reject();
    });
    CFileInUseDlg dialog;
    dialog.m_strCaption = Ansi(u"英語プリント");
    const int answer = dialog.DoModal();
    vako::ui::SetMessageBoxPresenter(nullptr);
    EXPECT_EQ(answer, 1311);
    EXPECT_EQ(title, QStringLiteral("英語プリント"));
    EXPECT_EQ(text, QStringLiteral("ファイルが使用中です。"));
    EXPECT_EQ(buttons.size(), 3);
    EXPECT_TRUE(buttons.contains(QStringLiteral("ｷｬﾝｾﾙ")));
}
