#include "WindowLayerFixture.h"

#include "platform/CodePage.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc = OpenTestDocument(m_app);
        ASSERT_NE(m_doc, nullptr);
    }
    void TearDown() override
    {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->DestroyWindow();
        vako::ui::ProcessPendingEvents();
    }
    CTestApp m_app;
    CTestDoc* m_doc = nullptr;
};

TEST_F(DocumentTest, SaveModifiedAsksAndFollowsTheAnswer)
{
    struct Case {
        int answer;
        BOOL saveFails;
        BOOL result;
        int saves;
    } cases[] = {
        {IDCANCEL, FALSE, FALSE, 0},
        {IDNO, FALSE, TRUE, 0},
        {IDYES, FALSE, TRUE, 1},
        {IDYES, TRUE, FALSE, 1},
    };
    std::string path = TempPath("vako-layer-save.tst");
    for (const Case& c : cases) {
        vako::ui::CScriptedMessageBox boxes;
        boxes.QueueAnswer(c.answer);
        m_doc->SetPathName(path.c_str(), FALSE);
        m_doc->SetModifiedFlag(TRUE);
        m_doc->m_bSaveFails = c.saveFails;
        m_doc->m_nSaves = 0;
        EXPECT_EQ(m_doc->SaveModified(), c.result) << c.answer;
        EXPECT_EQ(m_doc->m_nSaves, c.saves);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(AnsiToUtf8(boxes.Shown()[0].text), "vako-layer-save.tst への変更を保存しますか?");
        EXPECT_EQ(boxes.Shown()[0].type & MB_TYPEMASK, UINT(MB_YESNOCANCEL));
    }
    m_doc->SetModifiedFlag(FALSE);
    vako::ui::CScriptedMessageBox none;
    EXPECT_TRUE(m_doc->SaveModified());
    EXPECT_TRUE(none.Shown().empty());
}

TEST_F(DocumentTest, FailedSaveAsNeverRemovesAFileThatWasThere)
{
    std::string existing = TempPath("vako-layer-existing.tst");
    std::ofstream(existing) << "kept";
    std::string fresh = TempPath("vako-layer-fresh.tst");
    std::filesystem::remove(fresh);
    m_doc->m_bSaveFails = TRUE;
    vako::ui::CScriptedMessageBox boxes;
    {
        vako::ui::CScriptedFileDialog dialog;
        dialog.QueueAnswer(existing);
        EXPECT_FALSE(m_doc->DoSave(nullptr));
        ASSERT_EQ(dialog.Shown().size(), 1u);
        EXPECT_FALSE(dialog.Shown()[0].open);
    }
    EXPECT_TRUE(std::filesystem::exists(existing));
    {
        vako::ui::CScriptedFileDialog dialog;
        dialog.QueueAnswer(fresh);
        std::ofstream(fresh) << "partly";  // written by the failed save
        std::filesystem::remove(fresh);
        EXPECT_FALSE(m_doc->DoSave(nullptr));
    }
    m_doc->m_bSaveFails = FALSE;
    {
        vako::ui::CScriptedFileDialog dialog;
        dialog.QueueAnswer(fresh);
        EXPECT_TRUE(m_doc->DoSave(nullptr));
        EXPECT_STREQ(m_doc->GetPathName(), fresh.c_str());
        EXPECT_STREQ(m_doc->GetTitle(), "vako-layer-fresh.tst");
    }
    std::filesystem::remove(existing);
}

TEST(FileDialogTest, FilterTextIsSplitIntoPairs)
{
    CFileDialog dialog(TRUE, "qvb", nullptr, OFN_FILEMUSTEXIST, "Print (*.qvb)|*.qvb|All (*.*)|*.*||");
    ASSERT_EQ(dialog.m_request.filters.size(), 2u);
    EXPECT_EQ(dialog.m_request.filters[0].second, "*.qvb");
    EXPECT_EQ(dialog.m_request.filters[1].first, "All (*.*)");
    vako::ui::CScriptedFileDialog script;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// A window recording what its handlers received.
class CRecordingWnd : public CWnd {
public:
    void OnLButtonDown(UINT flags, CPoint point) override { log.push_back("down " + std::to_string(point.x) + "," + std::to_string(point.y) + (flags & MK_SHIFT ? " shift" : "")); }
    void OnKeyDown(UINT key, UINT, UINT) override { log.push_back("key " + std::to_string(key)); }
    void OnChar(UINT unit, UINT, UINT) override { log.push_back("char " + std::to_string(unit)); }
    void OnSize(UINT, int cx, int cy) override { log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    void OnTimer(UINT_PTR id) override { log.push_back("timer " + std::to_string(id)); }
    std::vector<std::string> log;
};

TEST(WindowTest, ToolkitEventsReachTheHandlers)
{
    vako::qt::EnsureWidgetApplication();
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "w", WS_VISIBLE, RECT{0, 0, 120, 80}, nullptr, 7));
    wnd.ShowWindow(SW_SHOW);
    vako::ui::ProcessPendingEvents();
    wnd.log.clear();
    QWidget* widget = wnd.GetWidget();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 6), widget->mapToGlobal(QPointF(5, 6)), Qt::LeftButton,
                      Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QString::fromUtf16(u"\u3042"));
    QApplication::sendEvent(widget, &key);
    wnd.MoveWindow(0, 0, 200, 100);
    vako::ui::ProcessPendingEvents();
    // "あ" comes as its two code page 932 bytes.
    std::vector<std::string> expected = {"down 5,6 shift", "key 65", "char 130", "char 160", "size 200x100"};
    EXPECT_EQ(wnd.log, expected);
    EXPECT_EQ(wnd.GetDlgCtrlID(), 7);
    wnd.DestroyWindow();
    EXPECT_EQ(wnd.GetWidget(), nullptr);
}

// A view between two edit boxes, recording the keys its handlers received;
// dlgCode is what it answers for the keys it takes from a dialog.
class CRecordingView : public CView {
public:
    void OnKeyDown(UINT key, UINT, UINT) override
    {
        log.push_back("key " + std::to_string(key));
        Default();
    }
    void OnChar(UINT unit, UINT, UINT) override
    {
        log.push_back("char " + std::to_string(unit));
        Default();
    }
    UINT OnGetDlgCode() override { return dlgCode; }
    UINT dlgCode = DLGC_WANTALLKEYS;
    std::vector<std::string> log;
};

TEST(WindowTest, ViewKeepsTheFocusOnTabAndShiftTab)
{
    vako::qt::EnsureWidgetApplication();
    struct Case {
        const char* name;
        UINT dlgCode;
        bool viewKeepsFocus;
    };
    const Case cases[] = {
        {"a view that takes every key", DLGC_WANTALLKEYS, true},
        {"a view that takes Tab", DLGC_WANTTAB, true},
        {"a view that leaves Tab to its window", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Tab, Qt::KeyboardModifiers(Qt::NoModifier)},
                                             std::pair{Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
            SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
            QWidget host;
            auto* before = new QLineEdit(&host);
            CRecordingView view;
            view.dlgCode = c.dlgCode;
            ASSERT_TRUE(view.CreateOnHost(WS_CHILD | WS_VISIBLE, RECT{0, 30, 200, 130}, &host, 1));
            auto* after = new QLineEdit(&host);
            after->move(0, 140);
            host.show();
            view.SetFocus();
            vako::ui::ProcessPendingEvents();
            ASSERT_EQ(host.focusWidget(), view.GetWidget());
            QKeyEvent press(QEvent::KeyPress, key, modifiers, "\t");
            QApplication::sendEvent(view.GetWidget(), &press);
            vako::ui::ProcessPendingEvents();
            if (c.viewKeepsFocus) {
                EXPECT_EQ(host.focusWidget(), view.GetWidget());
                EXPECT_EQ(view.log, (std::vector<std::string>{"key 9", "char 9"}));
            } else {
                EXPECT_EQ(host.focusWidget(), key == Qt::Key_Tab ? after : before);
                EXPECT_TRUE(view.log.empty());
            }
            view.DestroyWindow();
        }
    }
}

// A menu whose items measure and draw themselves, recording the calls.
class CRecordingMenu : public CMenu {
public:
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override
    {
        measure->itemWidth = 77;
        measure->itemHeight = 20;
        measured.push_back(measure->itemID);
    }
    void DrawItem(LPDRAWITEMSTRUCT draw) override
    {
        ASSERT_NE(draw->hDC, nullptr);
        draw->hDC->FillSolidRect(&draw->rcItem, RGB(255, 0, 0));
        drawn.push_back(draw->itemID);
        states.push_back(draw->itemState);
    }
    std::vector<UINT> measured;
    std::vector<UINT> drawn;
    std::vector<UINT> states;
};

TEST(WindowTest, WindowFontTakesTheFamilyOfItsWindowsFace)
{
    vako::qt::EnsureWidgetApplication();
    CWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, "w", 0, RECT{0, 0, 40, 40}, nullptr, 1));
    struct Case {
        const char* face; // code page 932
        const char* family;
    } cases[] = {
        {"\x82\x6c\x82\x72 \x82\x6f\x96\xbe\x92\xa9", "IPAPMincho"}, // "ＭＳ Ｐ明朝"
        {"Times New Roman", "Liberation Serif"},
    };
    for (const Case& test : cases) {
        LOGFONTA font{};
        font.lfHeight = -16;
        font.lfWeight = 400;
        font.lfCharSet = 128;
        std::strcpy(font.lfFaceName, test.face);
        wnd.SetWindowFont(font);
        const QFont shown = wnd.GetWidget()->font();
        EXPECT_EQ(shown.pixelSize(), 16) << test.family;
        ASSERT_FALSE(shown.families().isEmpty());
        EXPECT_EQ(shown.families().front().toStdString(), test.family);
    }
    wnd.DestroyWindow();
}

TEST(MenuTest, OwnerDrawnItemsAreMeasuredAndDrawnThroughTheOwner)
{
    vako::qt::EnsureWidgetApplication();
    CWnd owner;
    ASSERT_TRUE(owner.Create(nullptr, "owner", 0, RECT{0, 0, 10, 10}, nullptr, 0));
    CRecordingMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_OWNERDRAW, 101, reinterpret_cast<LPCSTR>(ULONG_PTR(5)));
    menu.AppendMenu(MF_STRING | MF_GRAYED, 102, "plain");
    menu.ModifyMenu(1, MF_BYPOSITION | MF_OWNERDRAW, 102, reinterpret_cast<LPCSTR>(ULONG_PTR(6)));
    EXPECT_EQ(menu.GetItemData(1, MF_BYPOSITION), 6u);
    EXPECT_EQ(menu.GetMenuState(102, MF_BYCOMMAND) & (MF_GRAYED | MF_OWNERDRAW), MF_GRAYED | MF_OWNERDRAW);
    menu.SetOwner(&owner);
    QMenu* toolkit = menu.GetToolkitMenu();
    QImage picture = toolkit->grab().toImage();
    EXPECT_NE(std::find(menu.measured.begin(), menu.measured.end(), 101u), menu.measured.end());
    ASSERT_EQ(menu.drawn.size(), 2u);
    EXPECT_EQ(menu.drawn[0], 101u);
    EXPECT_EQ(menu.states[1] & ODS_GRAYED, UINT(ODS_GRAYED));
    EXPECT_GE(toolkit->sizeHint().width(), 77);
    // The items' own drawing is what shows.
    QRect first = toolkit->actionGeometry(toolkit->actions()[0]);
    EXPECT_EQ(picture.pixelColor(first.center()), QColor(255, 0, 0));
}

TEST(MenuTest, ItemsAreFoundByCommandInSubMenusAndByPosition)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenuIndirect({MenuPopup("A", {MenuItem(1, "one"), MenuSeparator(),
                                                       MenuPopup("B", {MenuItem(2, "two")})}),
                                       MenuPopup("C", {MenuItem(3, "three")})}));
    EXPECT_EQ(menu.GetMenuItemCount(), 2u);
    EXPECT_EQ(menu.GetMenuItemID(0), 0xFFFFFFFFu);
    CMenu* a = menu.GetSubMenu(0);
    EXPECT_EQ(a->GetMenuItemID(1), 0u);
    CString text;
    menu.GetMenuString(2, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "two");
    EXPECT_TRUE(menu.DeleteMenu(2, MF_BYCOMMAND));
    EXPECT_EQ(a->GetSubMenu(2)->GetMenuItemCount(), 0u);
    EXPECT_FALSE(menu.DeleteMenu(2, MF_BYCOMMAND));
    EXPECT_TRUE(menu.DeleteMenu(1, MF_BYPOSITION));
    EXPECT_EQ(menu.GetMenuItemCount(), 1u);
    EXPECT_EQ(menu.GetMenuState(3, MF_BYCOMMAND), 0xFFFFFFFFu);
}

} // namespace

TEST(ToolkitFileFilters, PatternsFollowTheTextAndMatchEitherCase)
{
    struct Case {
        const char* text;
        const char* pattern;
        const char* line;
    } cases[] = {
        // A pattern of one extension also stands as written, first: the
        // toolkit gives a typed name the first pattern's extension.
        {"Pictures (*.bmp;*.jpg)", "*.bmp; *.jpg", "Pictures (*.bmp;*.jpg) (*.bmp *.[bB][mM][pP] *.jpg *.[jJ][pP][gG])"},
        // Any name, with a dot or without, and no extension to give.
        {"All files (*.*)", "*.*", "All files (*.*) (*)"},
        {"Print", "*.qvp", "Print (*.qvp *.[qQ][vV][pP])"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vako::ui::ToolkitNameFilter(c.text, c.pattern), c.line) << c.pattern;
}
