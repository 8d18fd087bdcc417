#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

using namespace vako::ui;

TEST(MessageBoxTest, ButtonsDefaultsAndEscapeFollowTheType)
{
    struct Case { UINT type; std::vector<int> buttons; int defaultButton; int escape; };
    const Case cases[] = {
        {MB_OK | MB_ICONINFORMATION, {IDOK}, IDOK, IDOK},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, IDOK, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, {IDYES, IDNO}, IDNO, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES, IDNO},  // no third button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(MessageBoxButtons(c.type), c.buttons);
        EXPECT_EQ(MessageBoxDefaultButton(c.type), c.defaultButton);
        EXPECT_EQ(MessageBoxEscapeButton(c.type), c.escape);
    }
}

TEST(MessageBoxTest, ScriptedPresenterRecordsAndAnswersThenRestores)
{
    {
        CScriptedMessageBox script;
        script.QueueAnswer(IDYES);
        EXPECT_EQ(ShowMessageBox("よろしいですか？", "削除確認", MB_YESNO | MB_DEFBUTTON2), IDYES);
        EXPECT_EQ(AfxMessageBox("ファイルの読込に失敗しました。"), IDOK);
        ASSERT_EQ(script.Shown().size(), 2u);
        EXPECT_EQ(script.Shown()[0].caption, "削除確認");
        EXPECT_EQ(script.Shown()[1].caption, "Vako");
        EXPECT_EQ(script.Shown()[1].text, "ファイルの読込に失敗しました。");
        EXPECT_EQ(&CurrentMessageBoxPresenter(), &script);
    }
    EXPECT_EQ(dynamic_cast<CScriptedMessageBox*>(&CurrentMessageBoxPresenter()), nullptr);
}
