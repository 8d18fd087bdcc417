// The points display dialog and its scrolling form driven through their
// controls.
#include "DialogFixture.h"

#include "editor/resources/DialogIds.h"
#include "editor/ui/CHaitenDisplayDlg.h"

#include <vector>

using vako::ui::ClickDlgItem;
using vako::ui::TypeDlgItemText;

namespace {

HAITEN_ROW Main(int number, int type, int total, int subs)
{
    HAITEN_ROW row;
    row.mainNo = number;
    row.type = type;
    row.total = total;
    row.subCount = subs;
    return row;
}

HAITEN_ROW Sub(int main, int number, int type = 1, int total = 0)
{
    HAITEN_ROW row;
    row.mainNo = main;
    row.subNo = number;
    row.type = type;
    row.total = total;
    return row;
}

// Main question 1 with four sub-questions, 2 without, 3 with two.
std::vector<HAITEN_ROW> Table()
{
    return {Main(1, 1, 20, 4), Sub(1, 1), Sub(1, 2), Sub(1, 3), Sub(1, 4), Main(2, 1, 10, 0),
            Main(3, 4, 6, 2),  Sub(3, 1, 4, 3), Sub(3, 2, 4, 3)};
}

UINT Edit(int slot, int position) { return HaitenControlId(HaitenControl::Edit, slot, position); }
UINT Radio(int slot, int position) { return HaitenControlId(HaitenControl::Radio, slot, position); }
UINT Label(int slot, int position) { return HaitenControlId(HaitenControl::Label, slot, position); }

} // namespace

TEST_F(DialogTest, PointsTypeTwoSharesTheTotalAndCountsMultiply)
{
    std::vector<HAITEN_ROW> rows = Table();
    CHaitenDisplayDlg dialog;
    dialog.SetRows(rows.data(), int(rows.size()));
    dialog.m_nShowPoints = 1;
    std::vector<std::string> seen;
    int result = Run<CHaitenDisplayDlg>(dialog, [&](CHaitenDisplayDlg& d) {
        CHaitenListForm& form = d.GetForm();
        form.UpdateWindow();
        seen.push_back(Text(d, IDC_POINTS_TOTAL));  // main rows only: 20 + 10 + 6
        ClickDlgItem(form, Radio(1, 2));
        seen.push_back(Text(form, Edit(1, 2)) + "x" + Text(form, Edit(1, 3)) + "=" + Text(form, Edit(1, 4)));
        TypeDlgItemText(form, Edit(1, 3), "3");
        seen.push_back(Text(form, Edit(1, 4)));
        seen.push_back(Text(d, IDC_POINTS_TOTAL));
        ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(seen, (std::vector<std::string>{"36", "5x4=20", "15", "31"}));
    ASSERT_EQ(dialog.GetRows(rows.data(), int(rows.size())), 1);
    EXPECT_EQ(rows[0].type, 2);
    EXPECT_EQ(rows[0].each, 5);
    EXPECT_EQ(rows[0].count, 3);
    EXPECT_EQ(rows[0].total, 15);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(rows[size_t(i)].type, 2) << i;
}

TEST_F(DialogTest, PointsTypeFourSharesAndSubRowsSumIntoTheirMain)
{
    std::vector<HAITEN_ROW> rows = Table();
    CHaitenDisplayDlg dialog;
    dialog.SetRows(rows.data(), int(rows.size()));
    dialog.m_nShowPoints = 1;
    std::vector<std::string> seen;
    Run<CHaitenDisplayDlg>(dialog, [&](CHaitenDisplayDlg& d) {
        CHaitenListForm& form = d.GetForm();
        form.UpdateWindow();
        ClickDlgItem(form, Radio(1, 4));  // 20 over four sub-questions
        for (int slot = 2; slot <= 5; ++slot)
            seen.push_back(Text(form, Edit(slot, 7)));
        TypeDlgItemText(form, Edit(2, 7), "8");
        seen.push_back(Text(form, Edit(1, 7)));
        ClickDlgItem(form, Radio(1, 1));  // back to one total: the sub rows are zeroed
        seen.push_back(Text(form, Edit(2, 7)));
        seen.push_back(form.GetDlgItem(Edit(2, 7))->IsWindowEnabled() ? "on" : "off");
        ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"5", "5", "5", "5", "23", "", "off"}));
}

TEST_F(DialogTest, PointsBracketsHidingAndScrolling)
{
    std::vector<HAITEN_ROW> rows = Table();
    CHaitenDisplayDlg dialog;
    dialog.SetRows(rows.data(), int(rows.size()));
    dialog.m_nShowPoints = 1;
    std::vector<std::string> seen;
    Run<CHaitenDisplayDlg>(dialog, [&](CHaitenDisplayDlg& d) {
        CHaitenListForm& form = d.GetForm();
        form.UpdateWindow();
        seen.push_back(Text(form, Label(1, 10)) + Text(form, Label(1, 11)));
        ClickDlgItem(d, IDC_SQUARE_BRACKETS);
        seen.push_back(Text(form, Label(1, 10)) + Text(form, Label(1, 11)) + Text(form, Label(2, 10)));
        ClickDlgItem(d, IDC_HIDE_POINTS);
        seen.push_back(form.GetDlgItem(Radio(1, 1))->IsWindowEnabled() ? "on" : "off");
        seen.push_back(d.GetDlgItem(IDC_SQUARE_BRACKETS)->IsWindowEnabled() ? "on" : "off");
        seen.push_back(Text(form, Edit(1, 1)));  // the value stays
        // Nine rows: two below the seven slots.
        form.SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
        seen.push_back(std::to_string(form.GetFirstRow()));
        form.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
        seen.push_back(std::to_string(form.GetFirstRow()));
        form.SendMessage(WM_VSCROLL, SB_TOP, 0);
        seen.push_back(std::to_string(form.GetFirstRow()));
        // Enter and Escape in the form are the form's own.
        for (UINT key : {VK_RETURN, VK_ESCAPE}) {
            MSG message{&form, WM_KEYDOWN, key, 0};
            seen.push_back(form.PreTranslateMessage(&message) ? "kept" : "passed");
        }
        ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"(計点)", "[計点][", "off", "off", "20", "3", "2", "1", "kept", "kept"}));
    EXPECT_EQ(dialog.m_nBracketStyle, 1);
    EXPECT_EQ(dialog.GetForm().GetBracketStyle(), 1);
    ASSERT_EQ(dialog.GetRows(rows.data(), int(rows.size())), 1);
    EXPECT_EQ(rows[0].show, 0);
}

TEST_F(DialogTest, PointsFormWithoutRowsWritesNothing)
{
    CHaitenDisplayDlg dialog;
    dialog.SetRows(nullptr, 0);
    dialog.m_nShowPoints = 1;
    std::string total;
    int result = Run<CHaitenDisplayDlg>(dialog, [&](CHaitenDisplayDlg& d) {
        d.GetForm().UpdateWindow();
        ClickDlgItem(d, IDC_HIDE_POINTS);
        ClickDlgItem(d, IDC_SHOW_POINTS);
        total = Text(d, IDC_POINTS_TOTAL);
        ClickDlgItem(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(total, "0");
    HAITEN_ROW untouched = Main(9, 3, 99, 0);
    EXPECT_EQ(dialog.GetRows(&untouched, 1), 0);
    EXPECT_EQ(untouched.total, 99);
}

TEST_F(DialogTest, PointsFormFitsTheRoomItsDialogKeepsForIt)
{
    std::vector<HAITEN_ROW> rows = Table();
    CHaitenDisplayDlg dialog;
    dialog.SetRows(rows.data(), int(rows.size()));
    dialog.m_nShowPoints = 1;
    Run<CHaitenDisplayDlg>(dialog, [&](CHaitenDisplayDlg& d) {
        CHaitenListForm& form = d.GetForm();
        RECT room{};
        d.GetClientRect(&room);
        RECT placed{};
        form.GetWindowRect(&placed);
        d.ScreenToClient(&placed);
        // The form lies on static 1254's place: (2, 63), 408 units wide.
        const RECT place = d.MapDialogRect(RECT{2, 63, 410, 244});
        EXPECT_EQ(placed.left, place.left);
        EXPECT_EQ(placed.right, place.right);
        EXPECT_LE(placed.right, room.right);
        RECT client{};
        form.GetClientRect(&client);
        // Every control of the first slot, the 計 column's last included,
        // lies inside the form, 10 pixels right of its template place.
        for (UINT id : {Radio(1, 1), Label(1, 1), Edit(1, 5), Label(1, 8), Edit(1, 6), Label(1, 9), Radio(1, 4),
                        Label(1, 10), Edit(1, 7), Label(1, 11)}) {
            CWnd* control = form.GetDlgItem(id);
            ASSERT_NE(control, nullptr) << id;
            RECT rect{};
            control->GetWindowRect(&rect);
            form.ScreenToClient(&rect);
            EXPECT_LE(rect.right, client.right) << id;
            EXPECT_GE(rect.left, client.left) << id;
        }
        RECT last{};
        form.GetDlgItem(Label(1, 11))->GetWindowRect(&last);
        form.ScreenToClient(&last);
        EXPECT_EQ(last.left, form.MapDialogRect(RECT{372, 0, 392, 0}).left + 10);
        ClickDlgItem(d, IDCANCEL);
    });
}
