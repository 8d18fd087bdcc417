// List boxes (selection, item data, the user's notifications, owner-drawn
// rows of their own heights), picture buttons with their seven-value sets,
// three-state check boxes, links, the system menu, the smallest size of a
// sizable dialog and resource modules.
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CHoverBitmapButton.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/QtWndWidget.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Shell.h"
#include "platform/ui/URLStatic.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QKeyEvent>

#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace list_box_and_buttons_tests {

namespace {

constexpr UINT kListId = 300;

// A press and release of the left button, as the user's.
void MouseClick(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(widget, &release);
}

void KeyClick(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A parent that records the list's notifications.
class CNotifiedParent : public CWnd {
public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        codes.push_back(HIWORD(DWORD(wParam)));
        return TRUE;
    }
    std::vector<int> codes;
};

// Rows as high as their item data; a row of data 0 is hidden.
class CHeightList : public CListBox {
public:
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override { measure->itemHeight = UINT(heights.at(measure->itemID)); }
    void DrawItem(LPDRAWITEMSTRUCT draw) override { drawn.push_back(int(draw->itemID)); }
    std::vector<int> heights;
    std::vector<int> drawn;
};

class ListBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        ASSERT_TRUE(m_parent.Create(nullptr, "parent", WS_VISIBLE, RECT{0, 0, 300, 300}, nullptr, 0));
        m_parent.ShowWindow(SW_SHOW);
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    // Clicks a row as the user does.
    static void ClickRow(CListBox& list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        RECT rect;
        ASSERT_EQ(list.GetItemRect(row, &rect), 0);
        auto* widget = static_cast<QListWidget*>(list.GetWidget());
        MouseClick(widget->viewport(), QPoint(rect.left + 2, rect.top + 2), modifiers);
    }

    CNotifiedParent m_parent;
};

TEST_F(ListBoxes, SingleSelectionTellsTheOwnerOnlyOfTheUsersChanges)
{
    CListBox list;
    ASSERT_TRUE(list.Create(LBS_NOTIFY | WS_VISIBLE, RECT{5, 5, 200, 200}, &m_parent, kListId));
    for (const char* text : {"Book C", "Book A", "Book B"})
        list.AddString(text);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.SetItemData(1, 42), 0);
    EXPECT_EQ(list.GetItemData(1), 42u);
    EXPECT_EQ(list.SetItemData(5, 1), LB_ERR);
    CString text;
    list.GetText(0, text);
    EXPECT_EQ(text, "Book C");  // unsorted: the order of adding

    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    list.SetCurSel(2);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_TRUE(m_parent.codes.empty());
    ClickRow(list, 1);
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(m_parent.codes, std::vector<int>{LBN_SELCHANGE});
    list.SetCurSel(-1);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    EXPECT_EQ(list.DeleteString(0), 2);
    EXPECT_EQ(list.DeleteString(7), LB_ERR);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ListBoxes, ExtendedSelectionKeepsSeveralRows)
{
    CListBox list;
    ASSERT_TRUE(list.Create(LBS_NOTIFY | LBS_EXTENDEDSEL | WS_VISIBLE, RECT{5, 5, 200, 200}, &m_parent, kListId));
    for (const char* text : {"a", "b", "c", "d"})
        list.AddString(text);
    ClickRow(list, 0);
    ClickRow(list, 2, Qt::ControlModifier);
    EXPECT_EQ(list.GetSelItems(), (std::vector<int>{0, 2}));
    EXPECT_EQ(list.GetSelCount(), 2);
    list.SetSel(-1, FALSE);
    EXPECT_EQ(list.GetSelCount(), 0);
    list.SetSel(3);
    EXPECT_EQ(list.GetSel(3), 1);
    EXPECT_EQ(list.GetSel(1), 0);
}

TEST_F(ListBoxes, AStyleChangeSwitchesTheSelectionKindButNotTheOwnerDrawing)
{
    // A single-selection owner-drawn list taken over by another window and
    // turned into an extended-selection list with owner drawing cleared:
    // several rows are chosen with the mouse, and the rows are still drawn
    // by their owner, as the kind of drawing is fixed when a list is made.
    CListBox made;
    ASSERT_TRUE(made.Create(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VISIBLE, RECT{5, 5, 200, 200}, &m_parent, kListId));
    CHeightList list;
    list.heights = {20, 20, 20};
    ASSERT_TRUE(list.SubclassWindow(made.GetSafeHwnd()));
    for (const char* text : {"a", "b", "c"})
        list.AddString(text);
    ASSERT_TRUE(list.ModifyStyle(LBS_OWNERDRAWFIXED | LBS_SORT, LBS_EXTENDEDSEL | LBS_NOTIFY));
    EXPECT_TRUE(list.IsOwnerDrawn());
    ClickRow(list, 0);
    ClickRow(list, 2, Qt::ControlModifier);
    EXPECT_EQ(list.GetSelItems(), (std::vector<int>{0, 2}));
    EXPECT_EQ(m_parent.codes.back(), LBN_SELCHANGE);
    list.GetWidget()->grab();
    EXPECT_FALSE(list.drawn.empty());
}

TEST_F(ListBoxes, VariableOwnerDrawnRowsTakeTheirMeasuredHeightsAndZeroHidesARow)
{
    CHeightList list;
    list.heights = {20, 0, 35, 0};
    ASSERT_TRUE(list.Create(LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | WS_VISIBLE,
                            RECT{5, 5, 200, 200}, &m_parent, kListId));
    for (const char* text : {"one", "two", "three", "four"})
        list.AddString(text);
    EXPECT_EQ(list.GetItemHeight(0), 20);
    EXPECT_EQ(list.GetItemHeight(2), 35);
    RECT first, third;
    list.GetItemRect(0, &first);
    list.GetItemRect(2, &third);
    // The hidden row takes no room: the third row follows the first.
    EXPECT_EQ(third.top, first.bottom);
    EXPECT_EQ(third.bottom - third.top, 35);
    // The keys pass over the hidden row, and find none past the last shown.
    list.SetCurSel(0);
    auto* widget = static_cast<QListWidget*>(list.GetWidget());
    widget->setFocus();
    KeyClick(widget, Qt::Key_Down);
    EXPECT_EQ(list.GetCurSel(), 2);
    // Measured again after a change.
    list.heights = {20, 12, 35, 0};
    list.RemeasureItems();
    EXPECT_EQ(list.GetItemHeight(1), 12);
    list.drawn.clear();
    widget->grab();
    EXPECT_NE(std::find(list.drawn.begin(), list.drawn.end(), 1), list.drawn.end());
    EXPECT_EQ(std::find(list.drawn.begin(), list.drawn.end(), 3), list.drawn.end());
}

// ---- picture buttons ----------------------------------------------------------

class PictureButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        auto solid = [](COLORREF color) {
            return [color](CDC* dc, int w, int h) {
                const RECT all{0, 0, w, h};
                dc->FillSolidRect(&all, color);
            };
        };
        using vako::ui::RegisterPictureResource;
        RegisterPictureResource(9101, {40, 20, solid(RGB(255, 0, 0))});
        RegisterPictureResource(9102, {40, 20, solid(RGB(0, 255, 0))});
        RegisterPictureResource(9103, {40, 20, solid(RGB(0, 0, 255))});
        RegisterPictureResource(9104, {40, 20, solid(RGB(9, 9, 9))});
        RegisterPictureResource(9105, {41, 20, solid(RGB(1, 1, 1))});
        ASSERT_TRUE(m_parent.Create(nullptr, "parent", WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
        ASSERT_TRUE(m_button.Create("Go", WS_VISIBLE, RECT{10, 10, 90, 40}, &m_parent, 77));
        m_parent.ShowWindow(SW_SHOW);
    }
    void TearDown() override { m_parent.DestroyWindow(); }

    // The colour the button shows at its middle.
    COLORREF Shown()
    {
        const QImage picture = m_button.GetWidget()->grab().toImage();
        const QColor color = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        return RGB(color.red(), color.green(), color.blue());
    }

    CNotifiedParent m_parent;
    CHoverBitmapButton m_button;
};

TEST_F(PictureButtons, MissingIdsFallBackAndEachStateShowsItsPicture)
{
    // Pressed 0 falls back to mouse-over, marked and disabled to normal.
    ASSERT_TRUE(m_button.Setup({0, 9101, 9102, 0, 0, 0, 1}));
    EXPECT_EQ(m_button.GetPressedId(), 9102u);
    EXPECT_EQ(m_button.GetMarkedId(), 9101u);
    EXPECT_EQ(m_button.GetDisabledId(), 9101u);
    ASSERT_TRUE(m_button.Setup({0, 9101, 0, 0, 0, 0, 1}));
    EXPECT_EQ(m_button.GetPressedId(), 9101u);
    // The button takes the picture's size.
    RECT rect;
    m_button.GetClientRect(&rect);
    EXPECT_EQ(rect.right, 40);
    EXPECT_EQ(rect.bottom, 20);

    ASSERT_TRUE(m_button.Setup({0, 9101, 9102, 9103, 9104, 9102, 1}));
    struct Case { UINT state; BOOL hover; BOOL marked; int picture; };
    const Case cases[] = {
        {0, FALSE, FALSE, 0},
        {ODS_SELECTED, FALSE, TRUE, 2},   // pressed before marked
        {0, TRUE, TRUE, 3},               // marked before mouse-over
        {ODS_FOCUS, FALSE, FALSE, 1},
        {ODS_DISABLED, TRUE, FALSE, 4},   // disabled before mouse-over: no light under the mouse
        {ODS_DISABLED, FALSE, FALSE, 4},
    };
    for (const Case& c : cases) {
        m_button.SetMarked(c.marked);
        if (c.hover)
            m_button.OnMouseHover(0, CPoint(1, 1));
        else
            m_button.OnMouseLeave();
        EXPECT_EQ(m_button.SelectBitmap(c.state), c.picture) << c.state << " " << c.hover << " " << c.marked;
    }
    m_button.SetMarked(FALSE);
    m_button.OnMouseLeave();
    EXPECT_EQ(Shown(), RGB(255, 0, 0));
    m_button.OnMouseHover(0, CPoint(1, 1));
    EXPECT_EQ(Shown(), RGB(0, 255, 0));
}

TEST_F(PictureButtons, AMarkedButtonIsDisabledWhenTheSetSaysSo)
{
    ASSERT_TRUE(m_button.Setup({0, 9101, 9102, 0, 9104, 0, 1}));
    m_button.SetMarked(TRUE);
    EXPECT_FALSE(m_button.IsWindowEnabled());
    m_button.EnableButton(TRUE);
    EXPECT_FALSE(m_button.IsWindowEnabled());
    EXPECT_EQ(Shown(), RGB(9, 9, 9));
    m_button.SetMarked(FALSE);
    EXPECT_TRUE(m_button.IsWindowEnabled());
    m_button.SetDisableWhenMarked(FALSE);
    m_button.SetMarked(TRUE);
    EXPECT_TRUE(m_button.IsWindowEnabled());
}

TEST_F(PictureButtons, ASetThatCannotLoadLeavesAButtonWithItsCaption)
{
    // Pictures of two sizes, then a missing picture.
    EXPECT_FALSE(m_button.Setup({0, 9101, 9105, 0, 0, 0, 1}));
    EXPECT_FALSE(m_button.HasPictures());
    EXPECT_FALSE(m_button.LoadBitmapSet({0, 9101, 9999, 0, 0, 0, 1}));
    // It still draws and still reports its click.
    EXPECT_NE(Shown(), RGB(255, 0, 0));
    static_cast<QAbstractButton*>(m_button.GetWidget())->click();
    EXPECT_EQ(m_parent.codes, std::vector<int>{BN_CLICKED});
}

TEST(ThreeStateCheckBox, TheUserSwitchesOnlyBetweenOnAndOff)
{
    vako::qt::EnsureWidgetApplication();
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "parent", WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
    CThreeStateCheckButton box;
    ASSERT_TRUE(box.Create("Bold", WS_VISIBLE, RECT{5, 5, 100, 25}, &parent, 5));
    auto* widget = static_cast<QCheckBox*>(box.GetWidget());
    widget->click();
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    widget->click();
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
    box.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(box.GetCheck(), BST_INDETERMINATE);
    widget->click();
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
    widget->click();
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    parent.DestroyWindow();
}

// ---- links, the system menu, sizable dialogs ----------------------------------

constexpr UINT kLinkDialog = 9201;
constexpr UINT kLinkId = 11;

class CSizableDialog : public CDialog {
public:
    CSizableDialog() : CDialog(kLinkDialog) {}
    void OnGetMinMaxInfo(MINMAXINFO* info) override { info->ptMinTrackSize = POINT{320, 240}; }
    void OnSysCommand(UINT id, LPARAM lParam) override
    {
        commands.push_back(id);
        CDialog::OnSysCommand(id, lParam);
    }
    void OnCancel() override { cancelled = true; CDialog::OnCancel(); }
    std::vector<UINT> commands;
    bool cancelled = false;
};

class DialogWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        DialogTemplate dialog;
        dialog.id = kLinkDialog;
        dialog.title = "Sizable";
        dialog.style |= WS_THICKFRAME;
        dialog.cx = 100;
        dialog.cy = 60;
        dialog.controls = {LText("", kLinkId, 5, 5, 80, 10)};
        vako::ui::RegisterDialogResource(dialog);
    }
    vako::ui::CScriptedDialogs m_script;
};

TEST_F(DialogWindow, ALinkOpensItsAddressAndShowsItsCaption)
{
    std::vector<std::string> opened;
    vako::ui::SetAddressOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    URLStatic link;
    m_script.QueueStep([&](CDialog& dialog) {
        ASSERT_TRUE(link.SubclassDlgItem(kLinkId, &dialog));
        link.SetURL("https://example.org/ruko/");
        EXPECT_EQ(link.GetWindowText(), "https://example.org/ruko/");
        // Too long an address is refused.
        link.SetLink(std::string(300, 'x').c_str(), "long");
        EXPECT_EQ(link.GetAddress(), "https://example.org/ruko/");
        EXPECT_EQ(vako::ui::WindowCursorShape(&link), IDC_HAND);
        QWidget* label = link.GetWidget();
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_TRUE(label->font().underline());
        MouseClick(label, QPoint(3, 3));
    });
    CSizableDialog dialog;
    dialog.DoModal();
    vako::ui::SetAddressOpener(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/ruko/"});
}

TEST_F(DialogWindow, SystemMenuItemsSendTheirCommandsAndTheSmallestSizeHolds)
{
    m_script.QueueStep([](CDialog& shown) {
        auto& dialog = static_cast<CSizableDialog&>(shown);
        QWidget* window = dialog.GetWidget();
        EXPECT_EQ(window->minimumSize(), QSize(320, 240));
        // Sizable: a new size is taken, but not below the smallest.
        dialog.ResizeWindow(500, 400);
        EXPECT_EQ(window->size(), QSize(500, 400));
        window->resize(100, 100);
        EXPECT_EQ(window->size(), QSize(320, 240));
        CMenu* menu = dialog.GetSystemMenu(FALSE);
        EXPECT_EQ(menu->GetMenuItemID(0), SC_CLOSE);
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, 16, "About...");
        EXPECT_EQ(menu->GetMenuItemCount(), 3u);
        dialog.SendMessage(WM_SYSCOMMAND, 16, 0);
        dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
    });
    CSizableDialog dialog;
    dialog.DoModal();
    EXPECT_EQ(dialog.commands, (std::vector<UINT>{16, SC_CLOSE}));
    // Close from the system menu closes the dialog as its close box does.
    EXPECT_TRUE(dialog.cancelled);
}

TEST(ResourceModules, TheActiveModulesResourcesComeFirstAndTheProgramsOtherwise)
{
    using namespace vako::ui;
    RegisterStringResource(9301, "program's");
    RegisterStringResource(9302, "only the program's");
    const ResourceModule library = NewResourceModule();
    {
        CResourceScope scope(library);
        RegisterStringResource(9301, "library's");
        EXPECT_EQ(LoadResourceString(9301), "library's");
        EXPECT_EQ(LoadResourceString(9302), "only the program's");
        {
            CResourceScope inner(kProgramResources);
            EXPECT_EQ(LoadResourceString(9301), "program's");
        }
        EXPECT_EQ(ActiveResourceModule(), library);
    }
    EXPECT_EQ(LoadResourceString(9301), "program's");
}

} // namespace

} // namespace list_box_and_buttons_tests
