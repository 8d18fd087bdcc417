// Dialogs made from templates: controls, texts and sizes, commands, the
// data exchange, scripted and real modal runs.
#include "platform/CodePage.h"
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/CTabCtrl.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ShownWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vako::ui;

namespace {

constexpr UINT kTestDialog = 9001;
constexpr UINT kNameEdit = 1001;
constexpr UINT kCountEdit = 1002;
constexpr UINT kChoiceList = 1003;
constexpr UINT kApplyButton = 1004;
constexpr UINT kPrompt = 1005;

void RegisterTestDialog()
{
    DialogTemplate dialog;
    dialog.id = kTestDialog;
    dialog.title = "Test dialog";
    dialog.cx = 200;
    dialog.cy = 100;
    dialog.controls = {
        LText("Name:", IDC_STATIC, 7, 9, 40, 8),
        EditText(kNameEdit, 50, 7, 90, 14),
        LText("Count:", kPrompt, 7, 27, 40, 8),
        EditText(kCountEdit, 50, 25, 40, 14),
        ComboBoxControl(kChoiceList, 50, 43, 90, 60, CBS_DROPDOWNLIST),
        DefPushButton("OK", IDOK, 145, 7, 50, 14),
        PushButton("Cancel", IDCANCEL, 145, 24, 50, 14),
        PushButton("Apply", kApplyButton, 145, 41, 50, 14),
    };
    RegisterDialogResource(dialog);
}

class CTestDialog : public CDialog {
public:
    CTestDialog() : CDialog(kTestDialog)
    {
        MapCommand(kApplyButton, [this] {
            ++m_applied;
            UpdateData(TRUE);
        });
        MapControl(kChoiceList, CBN_SELCHANGE, [this] { ++m_selChanges; });
    }

    CString m_name = "Taro";
    int m_count = 12;
    int m_choice = 1;
    CComboBox m_list;
    int m_applied = 0;
    int m_selChanges = 0;

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();  // takes the list over
        for (const char* text : {"first", "second", "third"})
            m_list.AddString(text);
        UpdateData(FALSE);
        return TRUE;
    }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kNameEdit, m_name);
        DDX_Text(pDX, kCountEdit, m_count);
        DDX_Control(pDX, kChoiceList, m_list);
        DDX_CBIndex(pDX, kChoiceList, m_choice);
    }
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        RegisterTestDialog();
    }
};

CString Text(CDialog& dialog, UINT id)
{
    CString text;
    dialog.GetDlgItemText(int(id), text);
    return text;
}

TEST_F(DialogTest, ControlsComeFromTheTemplateInDialogUnitsOfItsFont)
{
    CScriptedDialogs script;
    CTestDialog dialog;
    script.QueueStep([](CDialog& shown) {
        QWidget* window = shown.GetWidget();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(shown.GetWindowText(), "Test dialog");
        // Base units from the dialog font, a Japanese face of 9 points
        // (12 pixels at 96 dots per inch) drawn in the face the drawing
        // layer takes for it: 4 × 8 units are one half-width letter across
        // (half the character height) and one line down.
        QFontMetrics metrics(window->font());
        const int em = MulDiv(9, window->logicalDpiY(), 72);
        EXPECT_EQ(window->font().pixelSize(), em);
        EXPECT_EQ(window->font().family(), "IPAPGothic");
        RECT unit = shown.MapDialogRect(RECT{0, 0, 4, 8});
        EXPECT_EQ(unit.right, em / 2);
        EXPECT_EQ(unit.bottom, metrics.height());
        RECT size = shown.MapDialogRect(RECT{0, 0, 200, 100});
        EXPECT_EQ(window->width(), size.right);
        EXPECT_EQ(window->height(), size.bottom);
        CWnd* edit = shown.GetDlgItem(kNameEdit);
        ASSERT_NE(dynamic_cast<CEdit*>(edit), nullptr);
        RECT place = shown.MapDialogRect(RECT{50, 7, 140, 21});
        EXPECT_EQ(edit->GetWidget()->geometry(), QRect(place.left, place.top, place.right - place.left,
                                                       place.bottom - place.top));
        EXPECT_NE(dynamic_cast<CStatic*>(shown.GetDlgItem(kPrompt)), nullptr);
        EXPECT_NE(dynamic_cast<CButton*>(shown.GetDlgItem(kApplyButton)), nullptr);
        // Texts of the template and of the members.
        EXPECT_EQ(Text(shown, kPrompt), "Count:");
        EXPECT_EQ(Text(shown, IDCANCEL), "Cancel");
        EXPECT_EQ(Text(shown, kNameEdit), "Taro");
        EXPECT_EQ(Text(shown, kCountEdit), "12");
        EXPECT_EQ(Text(shown, kChoiceList), "second");
        shown.SetDlgItemText(kPrompt, "Number:");
        EXPECT_EQ(Text(shown, kPrompt), "Number:");
        ClickDlgItem(shown, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Shown(), std::vector<UINT>{kTestDialog});
    // The window and its controls are gone; the member that took the list
    // over is left without one.
    EXPECT_EQ(dialog.GetWidget(), nullptr);
    EXPECT_EQ(dialog.m_list.GetWidget(), nullptr);
}

TEST_F(DialogTest, OkSavesTheControlsCancelAndCloseKeepTheMembers)
{
    CScriptedDialogs script;
    CTestDialog dialog;
    auto edit = [](CDialog& shown) {
        TypeDlgItemText(shown, kNameEdit, "Hanako");
        TypeDlgItemText(shown, kCountEdit, " -42 ");
        SelectDlgItem(shown, kChoiceList, 2);
    };
    script.QueueStep([&](CDialog& shown) {
        edit(shown);
        shown.SendMessage(WM_CLOSE);
    });
    script.QueueStep([&](CDialog& shown) {
        edit(shown);
        ClickDlgItem(shown, IDCANCEL);
    });
    script.QueueStep([&](CDialog& shown) {
        edit(shown);
        ClickDlgItem(shown, kApplyButton);  // its own command: the dialog stays
        EXPECT_TRUE(shown.GetWidget()->isVisible());
        ClickDlgItem(shown, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_name, "Taro");
    EXPECT_EQ(dialog.m_choice, 1);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_applied, 1);
    EXPECT_EQ(dialog.m_selChanges, 3);  // the taken-over list notifies each time
    EXPECT_EQ(dialog.m_name, "Hanako");
    EXPECT_EQ(dialog.m_count, -42);
    EXPECT_EQ(dialog.m_choice, 2);
    // No step left: cancelled.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(DialogTest, AWholeNumberIsCheckedAndARefusalKeepsTheDialogOpen)
{
    struct Case {
        const char* text;
        bool accepted;
        int value;
    } cases[] = {
        {"7", true, 7}, {"  12\t", true, 12}, {"+3", true, 3}, {"-2147483648", true, INT_MIN},
        {"", false, 0}, {"1.5", false, 0}, {"4x", false, 0}, {"2147483648", false, 0}, {"--1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CScriptedMessageBox boxes;
        CScriptedDialogs script;
        CTestDialog dialog;
        bool stayedOpen = false;
        script.QueueStep([&](CDialog& shown) {
            TypeDlgItemText(shown, kCountEdit, c.text);
            ClickDlgItem(shown, IDOK);
            stayedOpen = shown.GetWidget()->isVisible();
            if (stayedOpen) {
                // The refused box has the focus (the window's, as it is not active).
                EXPECT_EQ(shown.GetWidget()->focusWidget(), shown.GetDlgItem(kCountEdit)->GetWidget());
                TypeDlgItemText(shown, kCountEdit, "5");
                ClickDlgItem(shown, IDOK);
            }
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(stayedOpen, !c.accepted);
        EXPECT_EQ(dialog.m_count, c.accepted ? c.value : 5);
        ASSERT_EQ(boxes.Shown().size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(AnsiToUtf8(boxes.Shown()[0].text), "整数を入力してください。");
            EXPECT_EQ(boxes.Shown()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
        }
    }
}

TEST_F(DialogTest, TheModalLoopRunsUntilTheDialogEnds)
{
    CTestDialog dialog;
    // While the dialog is modal: Apply, then Escape (Cancel), from the loop.
    QTimer::singleShot(0, [] {
        auto* shown = static_cast<CDialog*>(CWnd::FromWidget(QApplication::activeModalWidget()));
        ASSERT_NE(shown, nullptr);
        ClickDlgItem(*shown, kApplyButton);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(shown->GetWidget(), &escape);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_applied, 1);
    // Enter presses the default button.
    QTimer::singleShot(0, [] {
        QWidget* shown = QApplication::activeModalWidget();
        ASSERT_NE(shown, nullptr);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(shown, &enter);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(DialogTest, AMissingTemplateOrControlFails)
{
    CDialog missing(4242);
    EXPECT_EQ(missing.DoModal(), -1);

    // An exchange with a control the dialog does not have stops.
    class CWrongDialog : public CDialog {
    public:
        CWrongDialog() : CDialog(kTestDialog) {}
        CString m_text;

    protected:
        void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 777, m_text); }
    };
    CScriptedDialogs script;
    CWrongDialog wrong;
    bool updated = true;
    script.QueueStep([&](CDialog& shown) { updated = shown.UpdateData(TRUE); });
    wrong.DoModal();
    EXPECT_FALSE(updated);
}

} // namespace

namespace {

constexpr UINT kLinesDialog = 9002;
constexpr UINT kLinesEdit = 1101;
constexpr UINT kTabs = 1102;

// Records the commands of its controls.
class CLinesDialog : public CDialog {
public:
    CLinesDialog() : CDialog(kLinesDialog) {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        codes.push_back(HIWORD(DWORD(wParam)));
        return CDialog::OnCommand(wParam, lParam);
    }
    std::vector<int> codes;
};

} // namespace

TEST_F(DialogTest, TemplatesHoldReadOnlyTextOfSeveralLinesAndTabControls)
{
    DialogTemplate dialog;
    dialog.id = kLinesDialog;
    dialog.cx = 200;
    dialog.cy = 120;
    dialog.controls = {
        EditText(kLinesEdit, 7, 7, 100, 40, ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL),
        TabControl(kTabs, 7, 50, 180, 60),
    };
    RegisterDialogResource(dialog);
    CLinesDialog shown;
    ASSERT_TRUE(shown.Create(kLinesDialog));
    auto* lines = qobject_cast<QPlainTextEdit*>(shown.GetDlgItem(kLinesEdit)->GetWidget());
    ASSERT_NE(lines, nullptr);
    EXPECT_TRUE(lines->isReadOnly());
    EXPECT_EQ(lines->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Line ends come and go as CR LF; the program's own text sends no
    // change notice.
    shown.SetDlgItemText(kLinesEdit, "first line\r\nsecond line");
    EXPECT_EQ(lines->blockCount(), 2);
    EXPECT_EQ(Text(shown, kLinesEdit), "first line\r\nsecond line");
    EXPECT_TRUE(shown.codes.empty());

    auto* tabs = dynamic_cast<CTabCtrl*>(shown.GetDlgItem(kTabs));
    ASSERT_NE(tabs, nullptr);
    tabs->InsertItem(0, "one");
    tabs->InsertItem(1, "two");
    EXPECT_EQ(tabs->GetItemCount(), 2);
    EXPECT_TRUE(tabs->DeleteAllItems());
    EXPECT_EQ(tabs->GetItemCount(), 0);
    shown.DestroyWindow();
}

// A modeless dialog of its own shows as it is made only when its template
// says so; any other is never put on the screen until it is shown, not
// even for a moment (hidden again at once, a window manager may still map
// it, unpainted, and give it the keys).
TEST_F(DialogTest, AModelessDialogShowsAsItIsMadeOnlyWhenItsTemplateSaysVisible)
{
    struct Case {
        const char* name;
        DWORD style;
        bool shown;
    };
    const Case cases[] = {
        {"a tool window", DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, false},
        {"a framed dialog", DialogTemplate().style, false},
        {"a visible tool window", DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, true},
        {"a visible bare window", DS_SETFONT | WS_POPUP | WS_BORDER | WS_VISIBLE, true},
    };
    constexpr UINT kModeless = 9003;
    for (const Case& c : cases) {
        DialogTemplate dialog;
        dialog.id = kModeless;
        dialog.style = c.style;
        dialog.cx = 100;
        dialog.cy = 60;
        dialog.controls = {LText("text", IDC_STATIC, 7, 7, 80, 8)};
        RegisterDialogResource(dialog);
        vako::tests::ShownWindows shown;
        CDialog modeless(kModeless);
        ASSERT_TRUE(modeless.Create(kModeless)) << c.name;
        vako::ui::ProcessPendingEvents();
        EXPECT_EQ(modeless.IsWindowVisible() != FALSE, c.shown) << c.name;
        EXPECT_EQ(shown.WasShown(modeless.GetWidget()), c.shown) << c.name;
        modeless.ShowWindow(SW_SHOWNOACTIVATE);
        EXPECT_TRUE(modeless.IsWindowVisible()) << c.name;
        modeless.DestroyWindow();
    }
}
