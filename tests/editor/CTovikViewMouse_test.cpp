#include "OpenedWorksheets.h"
#include "RepeatingCall.h"
#include "ViewWindowFixture.h"

#include "editor/CTovikViewTrackers.h"
#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CKuntenSettingDlg.h"
#include "editor/ui/CMiniEditWnd.h"
#include "formula/CEditKan.h"
#include "formula/CEditKunten.h"
#include "model/CEditChar.h"
#include "model/CEditContainer.h"
#include "model/CEditFloat.h"
#include "model/CEditGraphic.h"
#include "model/CEditKimeiran.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/QtWndWidget.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>

#include <cstring>
#include <functional>
#include <filesystem>
#include <unistd.h>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace c_tovik_view_mouse_tests {

namespace {

std::vector<BYTE> TreeBytes(CEditNode& node)
{
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    node.Serialize(archive);
    archive.Close();
    return file.Data();
}

class TovikViewMouse : public ViewWindowFixture {
protected:
    QMouseEvent* Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers modifiers)
    {
        return new QMouseEvent(type, QPointF(at), Widget()->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    }
    // A press at from, a move to to and the release there.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (from != to)
            QCoreApplication::postEvent(Widget(), Mouse(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, modifiers));
        QCoreApplication::postEvent(Widget(), Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers));
        std::unique_ptr<QMouseEvent> press(Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers));
        QApplication::sendEvent(Widget(), press.get());
        vako::ui::ProcessPendingEvents();
    }
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { Drag(at, at, modifiers); }
    static CPoint At(QPoint p) { return CPoint(p.x(), p.y()); }
    // A node's box in the window's pixels.
    RECT Frame(const CEditNode* node)
    {
        RECT box = node->CanvasBox();
        m_view->DocRectToClient(&box);
        return box;
    }
    // A point in the left or right half of a node's box.
    QPoint On(const CEditNode* node, bool rightHalf)
    {
        RECT box = node->CanvasBox();
        m_view->DocRectToClient(&box);
        const int quarter = std::max<int>((box.right - box.left) / 4, 1);
        return QPoint(rightHalf ? box.right - quarter : box.left + quarter, (box.top + box.bottom) / 2);
    }
    // Types "abc" at the start of the first paragraph: the three characters.
    std::vector<CEditNode*> TypeAbc()
    {
        Key(Qt::Key_A, "a");
        Key(Qt::Key_B, "b");
        Key(Qt::Key_C, "c");
        CEditNode* c = Caret().GetNode()->GetPrevSibling()->AsEditNode();
        CEditNode* b = c->GetPrevSibling()->AsEditNode();
        return {b->GetPrevSibling()->AsEditNode(), b, c};
    }
};

TEST_F(TovikViewMouse, ClicksAndDrags)
{
    OpenInWindow("minimal.qvp");
    const std::vector<CEditNode*> abc = TypeAbc();
    CEditNode* lineEnd = abc[2]->GetNextSibling()->AsEditNode();
    while (lineEnd && !(lineEnd->m_nKind & kKindFlagLineEnd))
        lineEnd = lineEnd->GetNextSibling()->AsEditNode();
    ASSERT_NE(lineEnd, nullptr);

    // The right half of a character puts the caret after it, a plain click
    // leaves no selection.
    Click(On(abc[1], true));
    EXPECT_EQ(Caret().GetNode(), abc[2]);
    EXPECT_EQ(Caret().m_pAnchor, nullptr);
    Click(On(abc[0], false));
    EXPECT_EQ(Caret().GetNode(), abc[0]);
    // The right half of a line end leaves the caret before it.
    RECT end = lineEnd->CanvasBox();
    m_view->DocRectToClient(&end);
    Click(QPoint(end.right + 3, (end.top + end.bottom) / 2));
    EXPECT_EQ(Caret().GetNode(), lineEnd);
    // A drag that starts and ends on one character selects that character.
    Drag(On(abc[1], false), On(abc[1], false) + QPoint(1, 0));
    EXPECT_EQ(Caret().m_pAnchor, abc[1]);
    EXPECT_EQ(Caret().GetNode(), abc[1]);
    // A drag over "ab".
    Drag(On(abc[0], false), On(abc[1], true));
    int start = 0, last = 0;
    ASSERT_TRUE(Caret().GetSelectionRange(start, last));
    EXPECT_EQ(Caret().GetNode()->GetEditParent()->GetEditChild(start), abc[0]);
    EXPECT_EQ(last - start, 1);
    // Shift+click extends from the point of the previous click.
    Click(On(abc[0], false));
    Click(On(abc[2], true), Qt::ShiftModifier);
    ASSERT_TRUE(Caret().GetSelectionRange(start, last));
    EXPECT_EQ(Caret().GetNode()->GetEditParent()->GetEditChild(start), abc[0]);
    EXPECT_EQ(last - start, 2);
    EXPECT_EQ(Steps(), 3); // the three typed characters only
}

// Text read from a print file, across and in vertical writing: the half of
// a character after its middle puts the caret after it, the half before
// puts it before, as for typed text.
TEST_F(TovikViewMouse, ClicksOnTextOpenedFromAFile)
{
    for (const auto& [file, word] : opened_worksheets::OpenedWords()) {
        SCOPED_TRACE(file);
        OpenFileInWindow(opened_worksheets::ProjectFile(file));
        const std::vector<CEditNode*> characters = opened_worksheets::FindWord(Root(), word);
        ASSERT_EQ(characters.size(), word.size());
        CEditNode* after = characters.back()->GetNextSibling()->AsEditNode();
        Caret().PutBefore(characters.front());
        m_view->PlaceCaret(TRUE);
        m_view->ScrollToCaret();
        vako::ui::ProcessPendingEvents();
        // Halves in the document's own coordinates: its x runs down the
        // page in vertical writing.
        const auto half = [&](const CEditNode* node, bool later) {
            const RECT box = node->CanvasBox();
            const LONG quarter = std::max<LONG>((box.right - box.left) / 4, 1);
            POINT at{later ? box.right - quarter : box.left + quarter, (box.top + box.bottom) / 2};
            m_view->DocToClient(&at);
            return QPoint(at.x, at.y);
        };
        Click(half(characters[0], true));
        EXPECT_EQ(Caret().GetNode(), characters[1]);
        Click(half(characters[1], false));
        EXPECT_EQ(Caret().GetNode(), characters[1]);
        Click(half(characters.back(), true));
        EXPECT_EQ(Caret().GetNode(), after);
        Click(half(characters[0], false));
        EXPECT_EQ(Caret().GetNode(), characters[0]);
        m_view.reset();
    }
}

// Text typed where a click put the caret after a coloured character takes
// the character's colours with its font, and the caret shows them from the
// click on: after the red run of a sample, after a red answer of the main
// job's worksheet, and in vertical writing after text made red on yellow
// with the colour buttons.
TEST_F(TovikViewMouse, TypingAfterAClickTakesTheColoursOfTheCharacterBefore)
{
    constexpr UINT kRedText = ID_TEXTCOLOR_FIRST + 5;
    constexpr UINT kYellowBackground = ID_BACKCOLOR_FIRST + 11;
    struct Case {
        const char* file; // from the top of the source tree
        std::u16string_view word;
        bool colouredWithTheButtons;
    } cases[] = {
        {"samples/prints/editor.qvp", u"a<b>c", false},
        {"tests/officeexport/wizard/course-worksheet.qvp", u"練習する", false},
        {"samples/prints/vertical.qvp", u"毎朝", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        OpenFileInWindow(opened_worksheets::ProjectFile(c.file));
        const std::vector<CEditNode*> word = opened_worksheets::FindWord(Root(), c.word);
        ASSERT_EQ(word.size(), c.word.size());
        CEditNode* after = word.back()->GetNextSibling()->AsEditNode();
        // The worksheet was saved as the student's copy: its answers are
        // shown as the answer display command shows them.
        if (auto* paragraph = static_cast<CEditSentence*>(word.back()->FindAncestorByKind(kKindEditSentence, TRUE));
            paragraph && paragraph->m_bHidden) {
            paragraph->m_bHidden = FALSE;
            paragraph->NoteChangeOnAncestors();
            Root().SetDirtyAll(TRUE);
            m_view->LayoutDocument();
        }
        if (c.colouredWithTheButtons) {
            Caret().PutBefore(after);
            Caret().m_pAnchor = word.front();
            m_view->SendMessage(WM_COMMAND, kRedText, 0);
            m_view->SendMessage(WM_COMMAND, kYellowBackground, 0);
            Caret().ClearSelection();
        }
        const EditFormat coloured = word.back()->Format();
        ASSERT_EQ(coloured.m_crColor, RGB(255, 0, 0));
        Caret().PutBefore(word.front());
        m_view->PlaceCaret(TRUE);
        m_view->ScrollToCaret();
        vako::ui::ProcessPendingEvents();
        // The right half of the last character, in the document's own
        // coordinates: its x runs down the page in vertical writing.
        const RECT box = word.back()->CanvasBox();
        POINT at{box.right - std::max<LONG>((box.right - box.left) / 4, 1), (box.top + box.bottom) / 2};
        m_view->DocToClient(&at);
        Click(QPoint(at.x, at.y));
        ASSERT_EQ(Caret().GetNode(), after);
        EXPECT_EQ(Caret().m_crColor, coloured.m_crColor) << "at the click";
        EXPECT_EQ(Caret().m_crBackground, coloured.m_crBackground) << "at the click";
        Key(Qt::Key_X, "x");
        Key(Qt::Key_Y, "y");
        Key(0, QString::fromUtf16(u"\u3042"));
        CEditNode* typed = after;
        for (int i = 0; i < 3; ++i) {
            typed = typed->GetPrevSibling()->AsEditNode();
            SCOPED_TRACE(i);
            const EditFormat& format = typed->Format();
            EXPECT_EQ(format.m_crColor, coloured.m_crColor);
            EXPECT_EQ(format.m_crBackground, coloured.m_crBackground);
            EXPECT_EQ(format.m_logFont.lfWeight, coloured.m_logFont.lfWeight);
            EXPECT_EQ(format.m_logFont.lfHeight, coloured.m_logFont.lfHeight);
        }
        EXPECT_EQ(std::u16string(typed->TextView()), u"x");
        EXPECT_EQ(Caret().m_crColor, coloured.m_crColor) << "after typing";
        m_view.reset();
    }
}

// Text typed at the end of a bold line, after a click in it and End, is
// bold whatever face its class gives it (a letter, a kanji), on the screen
// and in the file read back: the bold ＭＳ ゴシック heading of the main
// job's worksheet, whose hidden points label stands between its last
// character and the line end, and the red bold "a<b>c" of a sample.
TEST_F(TovikViewMouse, TypingAtTheEndOfABoldLineKeepsItBold)
{
    const struct {
        const char* file; // from the top of the source tree
        std::u16string_view word;
    } cases[] = {
        {"tests/officeexport/wizard/course-worksheet.qvp", u"次の英語の意味を日本語で書きなさい。"},
        {"samples/prints/editor.qvp", u"a<b>c"},
    };
    const std::u16string typed = u"Qb漢字";
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vako-bold-typing-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        OpenFileInWindow(opened_worksheets::ProjectFile(c.file));
        const std::vector<CEditNode*> word = opened_worksheets::FindWord(Root(), c.word);
        ASSERT_EQ(word.size(), c.word.size());
        const LONG bold = word.back()->Format().m_logFont.lfWeight;
        ASSERT_GE(bold, 700);
        Caret().PutBefore(word.front());
        m_view->PlaceCaret(TRUE);
        m_view->ScrollToCaret();
        vako::ui::ProcessPendingEvents();
        Click(On(word[1], false));
        Key(Qt::Key_End);
        for (char16_t unit : typed)
            Key(unit < 0x80 ? Qt::Key_A + (unit | 0x20) - u'a' : 0, QString(QChar(unit)));
        const auto weights = [&](const char* when) {
            const std::vector<CEditNode*> found = opened_worksheets::FindWord(Root(), typed);
            ASSERT_EQ(found.size(), typed.size()) << when;
            for (size_t i = 0; i < found.size(); ++i)
                EXPECT_EQ(found[i]->Format().m_logFont.lfWeight, bold) << when << ": character " << i;
        };
        weights("typed");
        const std::string saved = (folder / "bold.qvp").string();
        ASSERT_TRUE(m_doc.OnSaveDocument(saved.c_str()));
        m_view.reset();
        OpenFileInWindow(saved);
        weights("read back");
        m_view.reset();
    }
    std::filesystem::remove_all(folder);
}

TEST_F(TovikViewMouse, DoubleClickSelectsTheCharacter)
{
    OpenInWindow("minimal.qvp");
    const std::vector<CEditNode*> abc = TypeAbc();
    for (bool right : {false, true}) {
        SCOPED_TRACE(right);
        const QPoint at = On(abc[1], right);
        Click(at);
        std::unique_ptr<QMouseEvent> twice(
            Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QApplication::sendEvent(Widget(), twice.get());
        int start = 0, end = 0;
        ASSERT_TRUE(Caret().GetSelectionRange(start, end));
        EXPECT_EQ(start, end);
        EXPECT_EQ(Caret().GetNode()->GetEditParent()->GetEditChild(start), abc[1]);
    }
}

TEST_F(TovikViewMouse, RightClickInsideTheSelectionKeepsIt)
{
    OpenInWindow("minimal.qvp");
    const std::vector<CEditNode*> abc = TypeAbc();
    Drag(On(abc[0], false), On(abc[1], true));
    ASSERT_NE(Caret().m_pAnchor, nullptr);
    EXPECT_EQ(m_view->PrepareContextMenu(At(On(abc[0], true))), IDR_POPUP_EDIT);
    EXPECT_NE(Caret().m_pAnchor, nullptr);
    // Outside it the caret moves and the selection goes.
    EXPECT_EQ(m_view->PrepareContextMenu(At(On(abc[2], false))), IDR_POPUP_EDIT);
    EXPECT_EQ(Caret().m_pAnchor, nullptr);
    EXPECT_EQ(Caret().GetNode(), abc[2]);
}

// The main job's worksheet (two columns, the name box on its first page):
// a selection of whole questions made by two Shift+clicks, then a click
// where no text is, then a key or a paste. Whatever the click leaves, what
// is typed goes into a question and the worksheet saves.
TEST_F(TovikViewMouse, KeysAfterAClickBesideTheTextKeepTheWorksheetSaving)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vako-click-beside-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Where the click lands, in the document's units from page 1's corner.
    struct Place {
        const char* name;
        POINT (*at)(const RECT& page, const RECT& margins, const RECT& nameBox);
    };
    const Place places[] = {
        {"the top margin above the name box",
         [](const RECT&, const RECT&, const RECT& box) { return POINT{box.left + 3000, box.top - 150}; }},
        {"the name box's top frame",
         [](const RECT&, const RECT&, const RECT& box) { return POINT{box.left + 3000, box.top}; }},
        {"the grey gap above the page",
         [](const RECT& page, const RECT&, const RECT&) { return POINT{page.left + 5000, page.top - 250}; }},
        {"the bottom margin",
         [](const RECT& page, const RECT& margins, const RECT&) {
             return POINT{page.left + 5000, page.bottom - margins.bottom / 2};
         }},
    };
    struct Action {
        const char* name;
        std::function<void()> play;
    };
    const Action actions[] = {
        {"a letter", [this] { Key(Qt::Key_Y, "y"); }},
        {"Enter", [this] { Key(Qt::Key_Return, "\r"); }},
        {"Delete", [this] { Key(Qt::Key_Delete); }},
        {"a paste",
         [this] {
             QGuiApplication::clipboard()->setText("yed");
             m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
         }},
    };
    for (const Place& place : places) {
        for (const Action& action : actions) {
            SCOPED_TRACE(std::string(place.name) + ", " + action.name);
            OpenFileInWindow(opened_worksheets::ProjectFile("tests/officeexport/wizard/course-worksheet.qvp"), 1280,
                             1024);
            m_doc.AddView(m_view.get());
            ASSERT_TRUE(m_doc.ReplacePageNameBoxes({1}, [this] {
                auto box = std::make_unique<CEditKimeiran>();
                Root().GetNameBox().CopyTo(box.get());
                return box;
            }));
            Root().SetDirtyAll(TRUE);
            m_view->LayoutDocument();
            // A word of a later question, then one of an earlier question.
            const std::vector<CEditNode*> later = opened_worksheets::FindWord(Root(), u"lake");
            const std::vector<CEditNode*> earlier = opened_worksheets::FindWord(Root(), u"hobby");
            ASSERT_FALSE(later.empty());
            ASSERT_FALSE(earlier.empty());
            Click(On(later[1], false), Qt::ShiftModifier);
            Click(On(earlier[1], false), Qt::ShiftModifier);
            ASSERT_NE(Caret().m_pAnchor, nullptr) << "the two Shift+clicks select across questions";
            const RECT page = Root().GetPageRect(1);
            POINT at = place.at(page, Root().GetMargins(), Root().GetPageNameBox(0)->CanvasBox());
            m_view->DocToClient(&at);
            Click(QPoint(at.x, at.y));
            action.play();
            m_boxes.Clear();
            EXPECT_TRUE(m_doc.OnSaveDocument((folder / "saved.qvp").c_str()));
            EXPECT_TRUE(m_boxes.Shown().empty());
            for (int i = 0; i < Root().GetChildCount(); ++i) {
                const CEditNode* child = Root().GetEditChild(i);
                EXPECT_TRUE(child && CEditContainer::FromNode(Root().GetEditChild(i)))
                    << "the worksheet's own level holds a " << std::hex << (child ? child->m_nKind : 0);
            }
            m_view.reset();
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(TovikViewContextMenus, ChosenByTheNearestAncestorWithAMenu)
{
    struct Case {
        const char* name;
        std::vector<DWORD> ancestors; // outermost first
        UINT menu;
    };
    const std::vector<Case> cases = {
        {"paragraph", {kKindEditSentence}, IDR_POPUP_EDIT},
        {"floating block", {kKindEditSentence, kKindEditFloat}, IDR_POPUP_FLOAT},
        {"gai paragraph", {kKindEditGai}, IDR_POPUP_GAI},
        {"page break", {kKindEditKaiPage}, IDR_POPUP_PAGE_BREAK},
        {"kanbun block", {kKindEditSentence, 0xa0001011, 0xa0001014}, IDR_POPUP_KANBUN},
        {"kanbun block in a float", {kKindEditSentence, kKindEditFloat, 0xa0001011}, IDR_POPUP_KANBUN},
        {"float in a gai paragraph", {kKindEditGai, kKindEditFloat}, IDR_POPUP_FLOAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto top = std::make_unique<CEditNode>(c.ancestors[0]);
        CEditNode* parent = top.get();
        for (size_t i = 1; i < c.ancestors.size(); ++i) {
            auto* child = new CEditNode(c.ancestors[i]);
            parent->AppendChild(child);
            parent = child;
        }
        auto* character = new CEditChar(u'x');
        parent->AppendChild(character);
        EXPECT_EQ(CTovikView::ContextMenuFor(character), c.menu);
    }
}

TEST(TovikViewContextMenus, TablesHoldTheirItems)
{
    vako::editor::RegisterMenus();
    struct Case {
        UINT menu;
        std::vector<UINT> ids; // 0 for a separator
    };
    const std::vector<Case> cases = {
        {IDR_POPUP_EDIT,
         {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, 32895, 32896, 0, 32930, 32971, 0, 32901, 0, 32899, 33003, 32994,
          0, 32970, 32990, 0, 33009}},
        {IDR_POPUP_FLOAT, {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, 32928, 32929, 0, 32971}},
        {IDR_POPUP_GAI, {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, 32931}},
        {IDR_POPUP_NAME_BOX, {32933}},
        {IDR_POPUP_PAGE_BREAK, {32934}},
        {IDR_POPUP_KANBUN,
         {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, 0, 32936, 0, 32977, 32978, 32979, 32981, 32980, 32982, 0, 32983, 0,
          32899, 33003, 32994}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        CMenu menu;
        ASSERT_TRUE(menu.LoadMenu(c.menu));
        CMenu* popup = menu.GetSubMenu(0);
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->GetMenuItemCount(), c.ids.size());
        for (size_t i = 0; i < c.ids.size(); ++i)
            EXPECT_EQ(popup->GetMenuItemID(int(i)), c.ids[i]) << i;
    }
    CMenu kanbun;
    kanbun.LoadMenu(IDR_POPUP_KANBUN);
    CString text;
    kanbun.GetSubMenu(0)->GetMenuString(32983, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "\x8C\x50\x93\x5F\x81\x40\x91\x53\x8F\xC1\x8B\x8E"); // "訓点　全消去"
}

// The picture's and the answer field's handles dragged with the mouse
// through the window: the bottom-right handle of a pasted picture makes it
// larger, Shift keeps its proportions, an edge handle of the field makes it
// narrower, and a press beside the frame leaves the mode.
TEST_F(TovikViewMouse, HandlesSizeThePictureAndTheFieldByDragging)
{
    OpenInWindow("minimal.qvp");
    Key(Qt::Key_A, "a");
    QImage photo(80, 40, QImage::Format_RGB32);
    photo.fill(qRgb(30, 160, 90));
    QGuiApplication::clipboard()->setImage(photo);
    m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    auto* picture = dynamic_cast<CEditGraphic*>(Caret().GetNode()->GetPrevSibling());
    ASSERT_NE(picture, nullptr);
    Caret().PutBefore(picture);
    m_view->OnPictureSizeMode();
    ASSERT_EQ(m_view->GetMode(), CTovikView::kModePicture);

    const RECT before = Frame(picture);
    const QPoint corner(before.right + 3, before.bottom + 3);
    Drag(corner, corner + QPoint(40, 10));
    const RECT after = Frame(picture);
    EXPECT_NEAR(after.right - after.left, before.right - before.left + 40, 2);
    EXPECT_NEAR(after.bottom - after.top, before.bottom - before.top + 10, 2);
    EXPECT_EQ(m_view->GetMode(), CTovikView::kModePicture);
    EXPECT_TRUE(m_doc.IsModified());

    // Shift scales the start rectangle by the larger of the two areas.
    const RECT start = Frame(picture);
    const QPoint next(start.right + 3, start.bottom + 3);
    Drag(next, next + QPoint(0, 60), Qt::ShiftModifier);
    const RECT scaled = Frame(picture);
    const double ratio = double(start.right - start.left) / (start.bottom - start.top);
    EXPECT_NEAR(double(scaled.right - scaled.left) / (scaled.bottom - scaled.top), ratio, 0.05);
    EXPECT_NEAR(scaled.bottom - scaled.top, start.bottom - start.top + 60, 2);

    // A press that hits no handle and no picture ends the mode.
    Click(QPoint(scaled.right + 200, scaled.bottom + 200));
    EXPECT_EQ(m_view->GetMode(), CTovikView::kModeNormal);

    // The field of the first paragraph, narrowed by its right handle.
    Caret().PutBefore(Root().GetEditChild(0)->FirstCaretLeaf());
    m_view->OnFieldSizeMode();
    ASSERT_EQ(m_view->GetMode(), CTovikView::kModeFieldWidth);
    CEditNode* paragraph = Caret().GetNode()->GetEditParent();
    const RECT field = Frame(paragraph);
    const QPoint edge(field.right + 3, (field.top + field.bottom) / 2);
    Drag(edge, edge - QPoint(100, 0));
    const RECT narrowed = Frame(paragraph);
    EXPECT_NEAR(narrowed.right - narrowed.left, field.right - field.left - 100, 2);
}

TEST(TovikViewTrackers, PictureAndFieldAdjustments)
{
    struct Case {
        const char* name;
        bool field;
        int handle;
        RECT start;
        RECT moved;
        bool shift;
        RECT expected;
    };
    const std::vector<Case> cases = {
        {"no shift keeps the drag", false, 2, {0, 0, 100, 50}, {0, 0, 130, 90}, false, {0, 0, 130, 90}},
        {"never inside out", false, 2, {0, 0, 100, 50}, {0, 0, -20, -10}, false, {0, 0, 0, 0}},
        {"shift scales a corner by the larger area", false, 2, {0, 0, 100, 50}, {0, 0, 130, 90}, true,
         {0, 0, 180, 90}},
        {"shift scales about the opposite corner", false, 0, {0, 0, 100, 50}, {-100, 0, 100, 50}, true,
         {-100, -50, 100, 50}},
        {"shift leaves an edge", false, 5, {0, 0, 100, 50}, {0, 0, 160, 50}, true, {0, 0, 100, 50}},
        {"shift with an empty start keeps it", false, 2, {10, 10, 10, 60}, {10, 10, 40, 70}, true, {10, 10, 10, 60}},
        {"field below the minimum", true, 5, {0, 0, 300, 40}, {0, 0, 20, 40}, false, {0, 0, 76, 40}},
        {"field beyond the maximum", true, 7, {0, 0, 300, 40}, {-900, 0, 300, 40}, false, {-300, 0, 300, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFieldTracker field;
        field.m_sizeMin = CSize(76, 19);
        field.m_nMaxWidth = 600;
        CPictureTracker picture;
        CPictureTracker& tracker = c.field ? field : picture;
        tracker.m_rcStart = c.start;
        RECT rect = c.moved;
        vako::ui::PushEventModifiers(c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        tracker.AdjustRect(c.handle, &rect);
        vako::ui::PopEventModifiers();
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
    }
}

class TovikViewNameBox : public ViewWindowFixture {
protected:
    CEditNode* PageBox() { return Root().GetNameBoxLayer().GetEditChild(0); }
    void EditFirstPageBox()
    {
        ASSERT_NE(PageBox(), nullptr);
        m_view->GetViewMode().nameBox = PageBox();
        m_view->SendMessage(WM_COMMAND, ID_EDIT_NAME_BOX);
        ASSERT_EQ(m_view->GetMode(), CTovikView::kModeNameBox);
        Caret().PutBefore(PageBox()->FirstCaretLeaf());
    }
};

TEST_F(TovikViewNameBox, TwiceReturnsWithTheCaretAndCopiesTheEdits)
{
    OpenInWindow("editor.qvp");
    CEditNode* caretBefore = Caret().GetNode();
    const std::vector<BYTE> master = TreeBytes(Root().GetNameBox());
    EditFirstPageBox();
    EXPECT_EQ(Steps(), 1);
    Key(Qt::Key_Z, "z");
    m_view->SendMessage(WM_COMMAND, ID_EDIT_NAME_BOX);
    EXPECT_EQ(m_view->GetMode(), CTovikView::kModeNormal);
    EXPECT_EQ(Caret().GetNode(), caretBefore);
    EXPECT_EQ(Steps(), 3);
    // The worksheet's box and every page took the typed character.
    CStringW text;
    Root().GetNameBox().GetSubtreeText(text);
    EXPECT_NE(text.Find(u'z'), -1);
    for (int i = 0; i < Root().GetNameBoxLayer().GetChildCount(); ++i) {
        CStringW page;
        Root().GetNameBoxLayer().GetEditChild(i)->GetSubtreeText(page);
        EXPECT_NE(page.Find(u'z'), -1) << i;
    }
    // Undoing the leaving step gives the worksheet's box back.
    m_view->OnEditUndo();
    EXPECT_TRUE(TreeBytes(Root().GetNameBox()) == master);
    EXPECT_EQ(m_view->GetMode(), CTovikView::kModeNameBox);
}

TEST_F(TovikViewNameBox, SavingWhileEditingKeepsTheEdits)
{
    OpenInWindow("editor.qvp");
    EditFirstPageBox();
    Key(Qt::Key_Q, "q");
    // The save ends the editing of the document's view: the edits are in
    // the worksheet's box.
    m_doc.AddView(m_view.get());
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vako-namebox-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(m_doc.OnSaveDocument((folder / "saved.qvp").c_str()));
    CStringW text;
    Root().GetNameBox().GetSubtreeText(text);
    EXPECT_NE(text.Find(u'q'), -1);
    EXPECT_EQ(m_view->GetMode(), CTovikView::kModeNormal);
    std::filesystem::remove_all(folder);
}

// The kanbun blocks of the vertical sample, each found by its kanji.
class TovikViewKanbunClicks : public TovikViewMouse {
protected:
    TovikViewKanbunClicks()
    {
        vako::editor::RegisterEditorResources();
        // A quit asked for by an earlier window of this test program would
        // end the kunten command's loop at once.
        AfxClearQuitPending();
    }

    void OpenVerticalSample() { OpenFileInWindow(opened_worksheets::ProjectFile("samples/prints/vertical.qvp")); }
    CEditKan* BlockOf(std::u16string_view kanji, CEditNode& node)
    {
        if (auto* block = dynamic_cast<CEditKan*>(&node)) {
            CEditNode* first = block->GetKanjiPart()->GetEditChild(0);
            return first && first->TextView() == kanji ? block : nullptr;
        }
        for (int i = 0; i < node.GetChildCount(); ++i)
            if (CEditNode* child = node.GetEditChild(i))
                if (CEditKan* block = BlockOf(kanji, *child))
                    return block;
        return nullptr;
    }
    // The kanji of the block on the screen, the caret away from it.
    CEditNode* ShowKanji(CEditKan* block)
    {
        Caret().PutBefore(block);
        m_view->PlaceCaret(TRUE);
        m_view->ScrollToCaret();
        Caret().PutBefore(block->GetNextSibling()->AsEditNode());
        vako::ui::ProcessPendingEvents();
        return block->GetKanjiPart()->GetEditChild(0);
    }
    // A point in the upper or lower half of a node (its left or right half
    // in the document's coordinates, whose x runs down the page).
    QPoint Half(const CEditNode* node, bool lower)
    {
        const RECT box = node->CanvasBox();
        const LONG quarter = std::max<LONG>((box.right - box.left) / 4, 1);
        POINT at{lower ? box.right - quarter : box.left + quarter, (box.top + box.bottom) / 2};
        m_view->DocToClient(&at);
        return QPoint(at.x, at.y);
    }
    bool Enabled(void (CTovikView::*update)(CCmdUI*))
    {
        CCmdUI cmdUI;
        (m_view.get()->*update)(&cmdUI);
        return cmdUI.IsEnabled();
    }
};

// A click on a kanji puts the caret in its block, before the kanji by the
// upper half and after it by the lower half; a letter typed then stands
// before or after the block, which stays whole.
TEST_F(TovikViewKanbunClicks, ClickOnAKanjiPutsTheCaretInItsBlockByTheHalf)
{
    OpenVerticalSample();
    for (std::u16string_view kanji : {u"時", u"学", u"乎"}) {
        for (bool lower : {false, true}) {
            SCOPED_TRACE(testing::Message() << QString::fromUtf16(kanji.data(), kanji.size()).toStdString()
                                            << (lower ? " lower half" : " upper half"));
            CEditKan* block = BlockOf(kanji, Root());
            ASSERT_NE(block, nullptr);
            CEditNode* character = ShowKanji(block);
            Click(Half(character, lower));
            EXPECT_EQ(CTovikView::KanbunBlockAround(Caret().GetNode()), block);
            EXPECT_EQ(Caret().GetNode(), lower ? character->GetNextSibling()->AsEditNode() : character);
            EXPECT_EQ(Caret().m_pAnchor, nullptr);
            // Shown at the kanji's start or end (x runs down the page).
            EXPECT_EQ(m_view->GetCaretRect().left, lower ? character->CanvasBox().right : character->CanvasBox().left);

            CQVXMLNode* neighbour = lower ? block->GetNextSibling() : block->GetPrevSibling();
            Key(Qt::Key_A, "a");
            CQVXMLNode* typed = lower ? block->GetNextSibling() : block->GetPrevSibling();
            ASSERT_NE(typed, nullptr);
            EXPECT_EQ(typed->AsEditNode()->TextView(), u"a");
            EXPECT_EQ(block->GetKanjiPart()->GetChildCount(), 2);
            EXPECT_EQ(block->GetKanjiPart()->GetEditChild(0), character);
            // One step, undone as one.
            m_view->OnEditUndo();
            EXPECT_EQ(lower ? block->GetNextSibling() : block->GetPrevSibling(), neighbour);
        }
    }
}

// The block's parts are locked: after a click on its kanji, the keys and
// commands that edit act at the block's edge on the clicked side, and the
// block stays whole or goes whole.
TEST_F(TovikViewKanbunClicks, EditsAfterAClickOnAKanjiActAtTheBlocksEdge)
{
    OpenVerticalSample();
    enum Result { kBlockGone, kNeighbourGone, kLineEndBefore, kLineEndAfter, kCaretBefore, kCaretAfter };
    struct Case {
        const char* name;
        bool lower;
        std::function<void()> edit;
        Result result;
    };
    const std::vector<Case> cases = {
        {"backspace after the kanji", true, [&] { Key(Qt::Key_Backspace, "\b"); }, kBlockGone},
        {"backspace before the kanji", false, [&] { Key(Qt::Key_Backspace, "\b"); }, kNeighbourGone},
        {"delete before the kanji", false, [&] { m_view->SendMessage(WM_COMMAND, ID_EDIT_CLEAR); }, kBlockGone},
        {"enter before the kanji", false, [&] { Key(Qt::Key_Return, "\r"); }, kLineEndBefore},
        {"enter after the kanji", true, [&] { Key(Qt::Key_Return, "\r"); }, kLineEndAfter},
        {"up before the kanji", false, [&] { Key(Qt::Key_Up); }, kCaretBefore},
        {"down after the kanji", true, [&] { Key(Qt::Key_Down); }, kCaretAfter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CEditKan* block = BlockOf(u"時", Root());
        ASSERT_NE(block, nullptr);
        CEditNode* paragraph = block->GetEditParent();
        CQVXMLNode* before = block->GetPrevSibling();
        CQVXMLNode* after = block->GetNextSibling();
        const int children = paragraph->GetChildCount();
        Click(Half(ShowKanji(block), c.lower));
        ASSERT_EQ(CTovikView::KanbunBlockAround(Caret().GetNode()), block);
        c.edit();
        EXPECT_EQ(block->GetKanjiPart()->GetChildCount(), 2);
        switch (c.result) {
        case kBlockGone:
            EXPECT_EQ(block->GetParent(), nullptr);
            EXPECT_EQ(paragraph->GetChildCount(), children - 1);
            break;
        case kNeighbourGone:
            EXPECT_EQ(before->GetParent(), nullptr);
            EXPECT_EQ(block->GetParent(), paragraph);
            break;
        case kLineEndBefore:
        case kLineEndAfter: {
            CQVXMLNode* added = c.result == kLineEndBefore ? block->GetPrevSibling() : block->GetNextSibling();
            EXPECT_NE(added, c.result == kLineEndBefore ? before : after);
            EXPECT_TRUE(added->AsEditNode()->m_nKind & kKindFlagLineEnd);
            break;
        }
        // One position on from the block's edge, as from a character's.
        case kCaretBefore:
            EXPECT_EQ(Caret().GetNode(), before);
            break;
        case kCaretAfter:
            EXPECT_EQ(Caret().GetNode(), after->GetNextSibling());
            break;
        }
        if (c.result != kCaretBefore && c.result != kCaretAfter)
            m_view->OnEditUndo();
        EXPECT_EQ(paragraph->GetChildCount(), children);
        EXPECT_EQ(block->GetParent(), paragraph);
    }
}

// After a click on a kanji (either half, or twice), its block's context
// menu offers the kunten editor and the erase commands, and the editor
// opens on that block.
TEST_F(TovikViewKanbunClicks, KuntenEditorOpensOnTheBlockClicked)
{
    OpenVerticalSample();
    enum Way { kUpper, kLower, kTwice };
    for (std::u16string_view kanji : {u"時", u"不", u"習", u"学"}) {
        for (Way click : {kUpper, kLower, kTwice}) {
            const char* how[] = {"upper half", "lower half", "double click"};
            SCOPED_TRACE(testing::Message() << QString::fromUtf16(kanji.data(), kanji.size()).toStdString() << " "
                                            << how[click]);
            CEditKan* block = BlockOf(kanji, Root());
            ASSERT_NE(block, nullptr);
            CEditNode* character = ShowKanji(block);
            const QPoint at = Half(character, click == kLower);
            std::u16string edited;
            CRepeatingCall cancel([&] {
                if (CKuntenSettingDlg* dialog = m_view->GetKuntenDialog()) {
                    if (CEditKan* shown = dialog->GetMiniEdit().GetBlock())
                        edited = shown->GetKanjiPart()->GetEditChild(0)->TextView();
                    dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
                }
            });
            Click(at);
            if (click == kTwice) {
                std::unique_ptr<QMouseEvent> twice(
                    Mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
                QApplication::sendEvent(Widget(), twice.get());
                vako::ui::ProcessPendingEvents();
            } else {
                EXPECT_EQ(CTovikView::KanbunBlockAround(Caret().GetNode()), block);
                EXPECT_TRUE(Enabled(&CTovikView::OnUpdateKuntenDisplay));
                EXPECT_TRUE(Enabled(&CTovikView::OnUpdateKanbunErase));
                EXPECT_EQ(m_view->PrepareContextMenu(At(at)), IDR_POPUP_KANBUN);
                EXPECT_EQ(CTovikView::KanbunBlockAround(Caret().GetNode()), block);
                EXPECT_TRUE(Enabled(&CTovikView::OnUpdateKuntenDisplay));
                EXPECT_TRUE(Enabled(&CTovikView::OnUpdateKanbunErase));
                m_view->SendMessage(WM_COMMAND, ID_KUNTEN_DISPLAY);
            }
            EXPECT_EQ(edited, kanji);
            // Cancelled: the caret after the block, the document as it was.
            EXPECT_EQ(Caret().GetNode(), block->GetNextSibling());
            EXPECT_EQ(Steps(), 0);
        }
    }
}

// Every block of the sample that carries a bracket, punctuation or a
// return mark opens in the kunten settings with that mark chosen in its
// list. Another punctuation chosen there and closed changes the block, as
// one undo step.
TEST_F(TovikViewKanbunClicks, KuntenListsShowTheMarksOfEveryBlock)
{
    OpenVerticalSample();
    std::vector<CEditKan*> blocks;
    std::function<void(CEditNode&)> collect = [&](CEditNode& node) {
        if (auto* block = dynamic_cast<CEditKan*>(&node))
            blocks.push_back(block);
        for (int i = 0; i < node.GetChildCount(); ++i)
            if (CEditNode* child = node.GetEditChild(i))
                collect(*child);
    };
    collect(Root());
    ASSERT_FALSE(blocks.empty());
    struct List {
        UINT id;
        BOOL (CEditKan::*text)(CStringW&) const;
    };
    int punctuated = 0;
    for (CEditKan* block : blocks) {
        const std::u16string kanji(block->GetKanjiPart()->GetEditChild(0)->TextView());
        SCOPED_TRACE(QString::fromStdU16String(kanji).toStdString());
        const List lists[] = {
            {IDC_KUNTEN_OPEN_BRACKET, &CEditKan::GetOpenBracketText},
            {IDC_KUNTEN_CLOSE_BRACKET, &CEditKan::GetCloseBracketText},
            {IDC_KUNTEN_PUNCTUATION, &CEditKan::GetPunctuationText},
            {block->IsTypeB() ? IDC_KUNTEN_RETURN_MARKS_B : IDC_KUNTEN_RETURN_MARKS, &CEditKan::GetReturnMarkText},
        };
        std::vector<std::pair<CStringW, CStringW>> carriedAndShown;
        CRepeatingCall look([&] {
            CKuntenSettingDlg* dialog = m_view->GetKuntenDialog();
            if (!dialog || !carriedAndShown.empty())
                return;
            for (const List& list : lists) {
                CStringW carried;
                (block->*list.text)(carried);
                const int shown = dialog->GetMarkSelection(list.id);
                const auto& items = CKuntenSettingDlg::MarkItems(list.id);
                carriedAndShown.emplace_back(carried, shown >= 0 && size_t(shown) < items.size()
                                                          ? CStringW(items[size_t(shown)].glyphs.c_str())
                                                          : CStringW(u"?"));
            }
            dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
        });
        Caret().PutBefore(block->GetKanjiPart()->GetEditChild(0));
        m_view->SendMessage(WM_COMMAND, ID_KUNTEN_DISPLAY);
        ASSERT_EQ(carriedAndShown.size(), std::size(lists));
        for (const auto& [carried, shown] : carriedAndShown)
            EXPECT_EQ(QString::fromUtf16(shown.GetString()).toStdString(),
                      QString::fromUtf16(carried.GetString()).toStdString());
        CStringW punctuation;
        block->GetPunctuationText(punctuation);
        punctuated += punctuation.IsEmpty() ? 0 : 1;
    }
    EXPECT_GT(punctuated, 0);

    CEditKan* block = BlockOf(u"之", Root());
    ASSERT_NE(block, nullptr);
    CRepeatingCall choose([&] {
        if (CKuntenSettingDlg* dialog = m_view->GetKuntenDialog()) {
            dialog->ChooseMark(IDC_KUNTEN_PUNCTUATION, 1);
            dialog->SendMessage(WM_COMMAND, IDOK, 0);
        }
    });
    Caret().PutBefore(block->GetKanjiPart()->GetEditChild(0));
    m_view->SendMessage(WM_COMMAND, ID_KUNTEN_DISPLAY);
    CEditKan* applied = BlockOf(u"之", Root());
    ASSERT_NE(applied, nullptr);
    CStringW text;
    applied->GetPunctuationText(text);
    EXPECT_TRUE(text == CStringW(u"○"));
    EXPECT_EQ(Steps(), 1);
    m_view->OnEditUndo();
    EXPECT_EQ(BlockOf(u"之", Root()), block);
}

} // namespace

} // namespace c_tovik_view_mouse_tests
