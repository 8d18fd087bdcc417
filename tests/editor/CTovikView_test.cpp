#include "editor/CTovikView.h"

#include "editor/CTovikDoc.h"
#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "model/CEditCaret.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CEditChar.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoRecord.h"
#include "model/EditKinds.h"
#include "model/ProgramFlags.h"
#include "model/WorksheetPrinting.h"
#include "tests/model/LayoutSnapshot.h"
#include "platform/CodePage.h"
#include "platform/Imm.h"
#include "platform/RecordingDCBackend.h"
#include "platform/qt/QPainterDCBackend.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/CPreviewView.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/InputMethod.h"
#include "platform/ui/MessageBox.h"
#include "tests/editor/OpenedWorksheets.h"
#include "tests/support/PdfWords.h"
#include "tests/support/ShellOutput.h"
#include "tests/editor/RepeatingCall.h"

#include <fstream>
#include <iterator>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QApplication>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <unistd.h>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace c_tovik_view_tests {

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name)
{
    const std::string data = VAKO_TEST_DATA_DIR; // tests/editor/data
    const std::string tests = data.substr(0, data.rfind('/', data.rfind('/') - 1));
    return tests + "/printfile/fixtures/" + name;
}

// The first characters of the tree, in document order.
void CollectCharacters(CEditNode* node, std::vector<CEditNode*>& out, size_t limit)
{
    for (int i = 0; node && i < node->GetChildCount() && out.size() < limit; ++i) {
        CEditNode* child = node->GetEditChild(i);
        if (!child)
            continue;
        if (child->m_nKind == kKindEditChar && child->IsCaretStop())
            out.push_back(child);
        CollectCharacters(child, out, limit);
    }
}

class TovikView : public ::testing::Test {
protected:
    TovikView()
    {
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
    }
    ~TovikView() override
    {
        m_view.reset();
        SetVerticalWriting(FALSE);
        if (!std::getenv("VAKO_KEEP_TEST_OUTPUT"))
            fs::remove_all(m_dir);
    }

    void Open(const char* name) { OpenFile(Fixture(name)); }
    void OpenFile(const std::string& path)
    {
        ASSERT_TRUE(m_doc.OnOpenDocument(path.c_str()));
        m_view = std::make_unique<CTovikView>();
        m_view->SetTovikDocument(&m_doc);
        m_view->ResetEditState();
        CEditNode* first = Root().GetEditChild(0);
        m_view->GetCaret().PutBefore(first->FirstCaretLeaf());
        m_view->LayoutDocument();
    }

    // A window of the given client size showing the document.
    void ShowWindow(int width, int height)
    {
        ASSERT_TRUE(m_view->Create(nullptr, "view", WS_VISIBLE, RECT{0, 0, width, height}, nullptr, 1));
        m_view->GetWidget()->show();
        m_view->OnInitialUpdate();
        vako::ui::ProcessPendingEvents();
    }

    // The pixels on the screen, as the window last painted them.
    QImage Screen()
    {
        vako::ui::ProcessPendingEvents();
        QWidget* widget = m_view->GetWidget();
        return QGuiApplication::primaryScreen()->grabWindow(widget->winId()).toImage();
    }

    CEditPrint& Root() { return *m_doc.GetPrint(); }

    // Adds main questions until the worksheet has at least pages pages.
    void GrowToPages(LONG pages)
    {
        for (int i = 0; i < 400 && Root().GetPageCount() < pages; ++i) {
            Root().InsertMainQuestion(&m_view->GetCaret(), nullptr);
            m_view->LayoutDocument();
        }
        ASSERT_GE(Root().GetPageCount(), pages);
    }

    // One editing operation at the caret as the key handlers make it: one
    // undo step, then the view's update, painted at once.
    void Edit(const std::function<void(CEditNode&, CEditCaret&, CEditUndoRecord*)>& operation)
    {
        CEditCaret& caret = m_view->GetCaret();
        auto* step = new CEditUndoRecord;
        operation(*caret.GetHolder(), caret, step);
        if (step->GetCount() > 0)
            m_doc.GetUndoHistory().PushUndoRecord(step);
        else
            delete step;
        m_view->FinishEdit();
        m_view->UpdateWindow();
    }

    void Type(WCHAR code)
    {
        Edit([code](CEditNode& holder, CEditCaret& caret, CEditUndoRecord* step) {
            caret.DeleteSelection(step);
            holder.InsertCharCode(&caret, code, step);
        });
    }

    void BackSpace()
    {
        Edit([](CEditNode& holder, CEditCaret& caret, CEditUndoRecord* step) { holder.BackSpace(&caret, step); });
    }

    // The many-pages worksheet grown to four pages in a 640 x 480 window,
    // the caret in its second paragraph, painted and idle.
    void ShowFourPagesFromTheTop()
    {
        Open("many-pages.qvp");
        GrowToPages(4);
        ShowWindow(640, 480);
        m_view->GetCaret().PutBefore(Root().GetEditChild(1)->FirstCaretLeaf());
        m_view->PlaceCaret(FALSE);
        m_view->ScrollToCaret();
        m_view->UpdateWindow();
        vako::ui::ProcessPendingEvents();
    }

    void LineBreak()
    {
        Edit([](CEditNode& holder, CEditCaret& caret, CEditUndoRecord* step) {
            holder.InsertLineBreak(&caret, step);
        });
    }

    // Whether the window's pixels, as the partial repaints left them, are
    // those a repaint of the whole window gives.
    bool MatchesFullRepaint()
    {
        const QImage partial = Screen();
        m_view->Invalidate();
        const QImage full = Screen();
        return partial.size() == full.size() && partial == full;
    }

    fs::path m_dir = fs::temp_directory_path() / ("vako-view-" + std::to_string(::getpid()));
    vako::ui::CScriptedMessageBox m_boxes;
    CTovikDoc m_doc;
    std::unique_ptr<CTovikView> m_view;
};

TEST_F(TovikView, TheHeapRoomOfTheOpenGoesAfterTheFirstPaint)
{
    Open("editor.qvp");
    ASSERT_TRUE(m_doc.HoldsOpenBurst());
    ASSERT_TRUE(m_view->Create(nullptr, "view", WS_VISIBLE, RECT{0, 0, 640, 480}, nullptr, 1));
    m_view->GetWidget()->show();
    m_view->OnInitialUpdate();
    // Neither the layout nor the paint itself waits for the room to go back.
    EXPECT_TRUE(m_doc.HoldsOpenBurst());
    m_view->GetWidget()->repaint();
    EXPECT_TRUE(m_doc.HoldsOpenBurst());
    vako::ui::ProcessPendingEvents();
    EXPECT_FALSE(m_doc.HoldsOpenBurst());
}

TEST_F(TovikView, WithoutAWindowTheLayoutEndsTheHeapRoomOfTheOpen)
{
    Open("editor.qvp");
    ASSERT_TRUE(m_doc.HoldsOpenBurst());
    m_view->OnInitialUpdate();
    EXPECT_FALSE(m_doc.HoldsOpenBurst());
}

TEST_F(TovikView, PagesLieOnTheDeskOneBelowTheOther)
{
    Open("many-pages.qvp");
    GrowToPages(3);
    RecordingDCBackend* backend = nullptr;
    auto owned = std::make_unique<RecordingDCBackend>();
    backend = owned.get();
    CDC dc(std::move(owned));
    m_view->LayoutDocument(&dc);
    backend->ClearCalls();
    m_view->OnPrepareDC(&dc);
    m_view->OnDraw(&dc);

    const SIZE page = Root().GetPageSize();
    std::vector<RECT> white;
    for (const RecordedDrawCall& call : backend->CallsOf("FillRect")) {
        if (call.brush.lbColor == RGB(255, 255, 255) && call.rect.right - call.rect.left > 100)
            white.push_back(call.rect);
    }
    ASSERT_EQ(LONG(white.size()), Root().GetPageCount());
    for (LONG i = 1; i <= 3; ++i) {
        RECT expected{500, 500 + (i - 1) * (page.cy + 500), 500 + page.cx, 500 + (i - 1) * (page.cy + 500) + page.cy};
        m_view->GetMapper().LRectToDRect(&expected);
        const RECT& got = white[size_t(i - 1)];
        EXPECT_EQ(got.left, expected.left) << i;
        EXPECT_EQ(got.top, expected.top) << i;
        EXPECT_EQ(got.right, expected.right) << i;
        EXPECT_EQ(got.bottom, expected.bottom) << i;
    }
    // Printing draws the pages without the selection frame or selection.
    EXPECT_TRUE(backend->CallsOf("TextOut").size() > 0);
}

TEST_F(TovikView, ZoomChangesNoMeasuredSize)
{
    Open("editor.qvp");
    auto sizes = [this] {
        std::vector<std::pair<LONG, LONG>> out;
        std::function<void(CEditNode*)> walk = [&](CEditNode* node) {
            out.emplace_back(node->m_nWidth, node->m_nHeight);
            for (int i = 0; i < node->GetChildCount(); ++i)
                if (CEditNode* child = node->GetEditChild(i))
                    walk(child);
        };
        walk(&Root());
        return out;
    };
    const auto at100 = sizes();
    m_view->ApplyZoom(200, FALSE);
    EXPECT_EQ(m_view->GetMapper().GetZoom(), 200);
    Root().SetDirtyAll(TRUE);
    m_view->LayoutDocument();
    EXPECT_EQ(sizes(), at100);
}

TEST_F(TovikView, CaretTakesTheBoldPreviousCharacterFormat)
{
    Open("editor.qvp");
    std::vector<CEditNode*> chars;
    CollectCharacters(&Root(), chars, 400);
    CEditNode* previous = nullptr;
    CEditNode* next = nullptr;
    for (CEditNode* c : chars) {
        auto* sibling = c->GetNextSibling() ? c->GetNextSibling()->AsEditNode() : nullptr;
        if (sibling && sibling->m_nKind == kKindEditChar) {
            previous = c;
            next = sibling;
            break;
        }
    }
    ASSERT_NE(next, nullptr);
    previous->ChangeFormat()->m_logFont.lfWeight = 700;
    previous->ChangeFormat()->m_crColor = RGB(0, 0, 255);
    m_view->GetCaret().PutBefore(next);
    EXPECT_EQ(m_view->PlaceCaret(TRUE), 1);
    EXPECT_EQ(m_view->GetCaret().m_logFont.lfWeight, 700);
    EXPECT_EQ(m_view->GetCaret().m_crColor, RGB(0, 0, 255));
    const RECT& caret = m_view->GetCaretRect();
    EXPECT_EQ(caret.left, next->CanvasBox().left);
    EXPECT_EQ(caret.bottom, next->CanvasBox().bottom - next->CanvasBox().top);

    // Without takeFormat the format stays.
    previous->ChangeFormat()->m_logFont.lfWeight = 400;
    m_view->PlaceCaret(FALSE);
    EXPECT_EQ(m_view->GetCaret().m_logFont.lfWeight, 700);
}

TEST_F(TovikView, CaretIsAHorizontalBarInVerticalWriting)
{
    Open("vertical.qvp");
    ASSERT_TRUE(m_view->GetMapper().IsVertical());
    ASSERT_EQ(m_view->PlaceCaret(TRUE), 1);
    const RECT& bar = m_view->GetSystemCaretRect();
    EXPECT_EQ(bar.bottom - bar.top, GetSystemMetrics(SM_CXEDGE));
    EXPECT_GT(bar.right - bar.left, bar.bottom - bar.top);
}

TEST_F(TovikView, ScrollBarsRangeOverTheCanvasAndClampTheOrigin)
{
    Open("many-pages.qvp");
    GrowToPages(3);
    ShowWindow(800, 600);
    SCROLLINFO vert, horz;
    ASSERT_TRUE(m_view->GetScrollInfo(SB_VERT, &vert));
    ASSERT_TRUE(m_view->GetScrollInfo(SB_HORZ, &horz));
    RECT client{};
    m_view->GetClientRect(&client);
    SIZE clientDoc{client.right, client.bottom};
    m_view->GetMapper().DSizeToLSize(&clientDoc);
    const SIZE canvas = Root().GetCanvasSize();
    EXPECT_EQ(vert.nMax, canvas.cy);
    EXPECT_EQ(LONG(vert.nPage), clientDoc.cy);
    EXPECT_EQ(vert.nPos, 0);

    // An origin past the end is brought back to the room left.
    m_view->GetMapper().SetOrigin(0, 10000000);
    m_view->UpdateScrollBars();
    EXPECT_EQ(m_view->GetMapper().GetOrigin().y, canvas.cy - clientDoc.cy);
    EXPECT_EQ(m_view->GetScrollPos(SB_VERT), canvas.cy - clientDoc.cy);

    // Lines and pages move the origin and repaint without a layout.
    m_view->GetMapper().SetOrigin(0, 0);
    m_view->UpdateScrollBars();
    m_view->OnVScroll(SB_LINEDOWN, 0, nullptr);
    EXPECT_EQ(m_view->GetMapper().GetOrigin().y, CTovikView::kLineScroll);
    m_view->OnVScroll(SB_PAGEDOWN, 0, nullptr);
    EXPECT_EQ(m_view->GetMapper().GetOrigin().y, CTovikView::kLineScroll + clientDoc.cy);
    m_view->OnVScroll(SB_THUMBTRACK, 5000, nullptr);
    EXPECT_EQ(m_view->GetMapper().GetOrigin().y, 5000);

    // Eight eighths of a notch scroll as far as one notch.
    m_view->GetMapper().SetOrigin(0, 20000);
    m_view->UpdateScrollBars();
    for (int i = 0; i < 8; ++i)
        m_view->OnMouseWheel(0, -15, CPoint());
    EXPECT_EQ(m_view->GetMapper().GetOrigin().y, 21000);
    m_view->OnMouseWheel(0, 120, CPoint());
    EXPECT_EQ(m_view->GetMapper().GetOrigin().y, 20000);
}

TEST_F(TovikView, ClientLargerThanCanvasShowsNoBars)
{
    Open("editor.qvp");
    m_view->ApplyZoom(50, FALSE);
    ShowWindow(3000, 3000);
    m_view->ApplyZoom(50, FALSE);
    SCROLLINFO horz;
    ASSERT_TRUE(m_view->GetScrollInfo(SB_HORZ, &horz));
    EXPECT_EQ(horz.nMax, 0);
    EXPECT_EQ(horz.nPage, 0u);
    EXPECT_EQ(m_view->GetMapper().GetOrigin().x, 0);
}

TEST_F(TovikView, VerticalWritingStartsWithTheHorizontalThumbAtTheRight)
{
    Open("vertical.qvp");
    ShowWindow(600, 500);
    SCROLLINFO horz;
    ASSERT_TRUE(m_view->GetScrollInfo(SB_HORZ, &horz));
    ASSERT_GT(horz.nMax, 0);
    EXPECT_EQ(horz.nPos, horz.nMax - int(horz.nPage));
    EXPECT_EQ(m_view->GetMapper().GetOrigin().y, 0);

    // The bar draws its thumb at the right end too: the thumb's place (as
    // the style places it for the bar's value) lies right of the groove's
    // middle, it is drawn in the button face and the groove left of it in
    // the lighter groove colour.
    auto* bar = m_view->GetWidget()->findChild<QScrollBar*>("vako-scroll-horz");
    ASSERT_NE(bar, nullptr);
    const QImage drawn = bar->grab().toImage();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    ASSERT_FALSE(thumb.isEmpty());
    EXPECT_GT(thumb.center().x(), groove.center().x());
    const int y = drawn.height() / 2;
    EXPECT_EQ(drawn.pixel(thumb.center().x(), y), bar->palette().color(QPalette::Button).rgb());
    EXPECT_EQ(drawn.pixel(groove.left() + 2, y), bar->palette().color(QPalette::Midlight).rgb());
}

// Sends the window a mouse move to a point of its widget.
void MoveMouseTo(CWnd& window, QPointF point)
{
    QMouseEvent move(QEvent::MouseMove, point, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.GetWidget(), &move);
}

TEST_F(TovikView, PointerShowsTheTextCursorOfTheWritingDirectionOverTheClientArea)
{
    vako::editor::RegisterPictures();
    struct Case {
        const char* fixture;
        int textCursor;
    } cases[] = {{"editor.qvp", IDC_IBEAM}, {"vertical.qvp", int(IDC_VERTICAL_TEXT)}};
    for (const Case& c : cases) {
        Open(c.fixture);
        ShowWindow(600, 500);
        RECT client{};
        m_view->GetClientRect(&client);
        ASSERT_LT(client.right, 600); // both bars show: the corner between them is no client area
        ASSERT_LT(client.bottom, 500);
        MoveMouseTo(*m_view, QPointF(40, 40));
        EXPECT_EQ(vako::ui::WindowCursorShape(m_view.get()), c.textCursor) << c.fixture;
        MoveMouseTo(*m_view, QPointF(598, 498));
        EXPECT_EQ(vako::ui::WindowCursorShape(m_view.get()), IDC_ARROW) << c.fixture;
        MoveMouseTo(*m_view, QPointF(client.right - 1, client.bottom - 1));
        EXPECT_EQ(vako::ui::WindowCursorShape(m_view.get()), c.textCursor) << c.fixture;
        m_view.reset();
        m_doc.DeleteContents();
    }
    // The vertical-text cursor is a picture of its own with its hot spot in
    // the middle.
    HCURSOR vertical = AfxLoadCursor(IDC_VERTICAL_TEXT);
    ASSERT_NE(vertical, nullptr);
    EXPECT_EQ(vako::ui::CursorShape(vertical), int(IDC_VERTICAL_TEXT));
    EXPECT_EQ(AfxLoadCursor(IDC_VERTICAL_TEXT), vertical);
}

// An input method of the window's own whose properties the test sets.
class CScriptedInputMethod : public CInputMethodBackend {
public:
    HIMC GetContext(HWND) override { return reinterpret_cast<HIMC>(0x200); }
    BOOL ReleaseContext(HWND, HIMC) override { return TRUE; }
    BOOL GetOpenStatus(HIMC) override { return open; }
    BOOL SetOpenStatus(HIMC, BOOL state) override
    {
        open = state;
        return TRUE;
    }
    BOOL SetCompositionWindow(HIMC, const COMPOSITIONFORM&) override { return TRUE; }
    BOOL SetCompositionFont(HIMC, const LOGFONTA&) override { return TRUE; }
    HKL GetKeyboardLayout(DWORD) override { return reinterpret_cast<HKL>(0x0411); }
    DWORD GetProperty(HKL, DWORD index) override { return index == IGP_PROPERTY ? property : index == IGP_UI ? ui : 0; }

    BOOL open = FALSE;
    DWORD property = IME_PROP_UNICODE;
    DWORD ui = UI_CAP_2700;
};

TEST_F(TovikView, InitialUpdateChecksAndOpensTheInputMethod)
{
    const std::string noUnicode = "現在ご使用の日本語入力環境では、ユニコードが使用できません。\n\n"
                                  "ＭＳ－ＩＭＥ９８以上などの日本語入力機能に切り替えると使用可能になります。";
    const std::string noVertical = "現在ご使用の日本語入力環境では、変換中の文字を縦書き表示できません。\n\n"
                                   "ＭＳ－ＩＭＥ９８以上などの日本語入力機能に切り替えると使用可能になります。";
    struct Case {
        const char* fixture;
        DWORD property, ui;
        std::vector<std::string> messages;
    } cases[] = {
        {"editor.qvp", IME_PROP_UNICODE, 0, {}},
        {"editor.qvp", 0, 0, {noUnicode}},
        {"vertical.qvp", IME_PROP_UNICODE, UI_CAP_ROT90, {}},
        {"vertical.qvp", IME_PROP_UNICODE, 0x8, {noVertical}},
        {"vertical.qvp", 0, 0, {noUnicode, noVertical}},
    };
    vako::editor::RegisterStrings();
    CScriptedInputMethod ime;
    SetInputMethodBackend(&ime);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + std::to_string(c.property) + " " + std::to_string(c.ui));
        ime.property = c.property;
        ime.ui = c.ui;
        ime.open = FALSE;
        Open(c.fixture);
        m_boxes.Clear(); // what the open said (editor.qvp names its missing picture)
        ShowWindow(400, 300);
        std::vector<std::string> shown;
        for (const auto& request : m_boxes.Shown()) {
            shown.push_back(AnsiToUtf8(request.text));
            EXPECT_EQ(request.type & MB_ICONMASK, MB_ICONINFORMATION);
        }
        EXPECT_EQ(shown, c.messages);
        EXPECT_TRUE(ime.open);
        m_view.reset();
        m_doc.DeleteContents();
    }
    // The toolkit's input method gives Unicode text in both directions:
    // nothing is asked.
    SetInputMethodBackend(&ToolkitInputMethod());
    Open("editor.qvp");
    m_boxes.Clear();
    ShowWindow(400, 300);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(TovikView, DisplayChangeMakesTheOffscreenBitmapAgain)
{
    Open("editor.qvp");
    m_boxes.Clear(); // the open names the fixture's missing picture
    ShowWindow(400, 300);
    QScreen* screen = QGuiApplication::primaryScreen();
    Q_EMIT screen->geometryChanged(screen->geometry());
    EXPECT_TRUE(m_view->HasOffscreenBitmap());
    EXPECT_TRUE(m_boxes.Shown().empty());
    Type(u'x');
    EXPECT_TRUE(MatchesFullRepaint());
}

// The off-screen bitmap holds a band of the view's client area, not the
// screen's nor the whole view's: as wide as the view (it grows with the
// view and is kept when the view shrinks), a band high whatever the view's
// height, and whatever size it had, a paint shows what a full repaint shows.
TEST_F(TovikView, TheOffscreenBitmapIsABandOfTheView)
{
    Open("many-pages.qvp");
    GrowToPages(2);
    ShowWindow(400, 300);
    long largestClient = 0;
    for (const QSize size : {QSize(400, 300), QSize(700, 500), QSize(300, 200), QSize(720, 520)}) {
        m_view->GetWidget()->resize(size);
        vako::ui::ProcessPendingEvents();
        RECT client{};
        m_view->GetClientRect(&client);
        largestClient = std::max<long>(largestClient, long(client.right) * client.bottom);
        const SIZE bitmap = m_view->OffscreenBitmapSize();
        EXPECT_GE(bitmap.cx, client.right) << size.width();
        EXPECT_LE(long(bitmap.cx) * bitmap.cy, 2 * largestClient) << size.width();
        EXPECT_LE(bitmap.cy, 128) << size.width();
        EXPECT_LT(bitmap.cy, client.bottom) << size.width();
        EXPECT_TRUE(MatchesFullRepaint()) << size.width();
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(TovikView, PagePaneShowsTheCaretPage)
{
    Open("editor.qvp");
    EXPECT_EQ(AnsiToUtf8(m_view->PagePaneText().str()), "  1ページ");
    m_view->GetCaret().Reset();
    EXPECT_EQ(std::string(m_view->PagePaneText()), "");
}

TEST_F(TovikView, UndoAndRedoOfTypingInBothDirections)
{
    for (const char* name : {"editor.qvp", "vertical.qvp"}) {
        Open(name);
        CEditNode* before = m_view->GetCaret().GetNode();
        Type(u'x');
        EXPECT_TRUE(m_doc.IsModified());
        m_doc.SetModifiedFlag(FALSE);
        m_view->OnEditUndo();
        EXPECT_TRUE(m_doc.IsModified()) << name;
        EXPECT_EQ(m_view->GetCaret().GetNode(), before) << name;
        m_view->OnEditRedo();
        CQVXMLNode* typed = before->GetPrevSibling();
        ASSERT_NE(typed, nullptr);
        // An empty history changes nothing.
        m_view->OnEditUndo();
        m_view->OnEditUndo();
        m_view->OnEditUndo();
        m_view.reset();
        m_doc.DeleteContents();
    }
}

TEST_F(TovikView, ReplayedQuestionStepsLeaveFreshNumbers)
{
    Open("editor.qvp");
    auto numbers = [this] {
        std::vector<std::pair<LONG, LONG>> out;
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            LONG mainNo = 0, subNo = 0, part = 0;
            if (Root().GetEditChild(i)->GetQuestionPosition(mainNo, subNo, part))
                out.emplace_back(mainNo, subNo);
        }
        return out;
    };
    auto fresh = [&] {
        const auto now = numbers();
        Root().RenumberQuestions();
        const auto renumbered = numbers();
        return now == renumbered;
    };
    using Command = std::function<void(CEditUndoRecord*)>;
    const Command commands[] = {
        [&](CEditUndoRecord* r) { Root().InsertMainQuestion(&m_view->GetCaret(), r); },
        [&](CEditUndoRecord* r) { Root().InsertSubQuestion(1, &m_view->GetCaret(), r); },
        [&](CEditUndoRecord* r) { Root().DeleteMainQuestion(1, &m_view->GetCaret(), r); },
        [&](CEditUndoRecord* r) { Root().DeleteSubQuestion(1, 1, &m_view->GetCaret(), r); },
    };
    int index = 0;
    for (const Command& command : commands) {
        auto* step = new CEditUndoRecord;
        command(step);
        if (step->GetCount() == 0) {
            delete step;
            ++index;
            continue;
        }
        m_doc.GetUndoHistory().PushUndoRecord(step);
        m_view->FinishEdit();
        m_view->OnEditUndo();
        EXPECT_TRUE(fresh()) << "undo of command " << index;
        m_view->OnEditRedo();
        EXPECT_TRUE(fresh()) << "redo of command " << index;
        m_view->OnEditUndo();
        ++index;
    }
}

TEST_F(TovikView, EditsRepaintOnlyWhatChangedAndMatchAFullRepaint)
{
    for (const char* name : {"editor.qvp", "vertical.qvp"}) {
        Open(name);
        ShowWindow(700, 520);
        auto check = [&](const std::string& what) {
            const QImage partial = Screen();
            m_view->Invalidate();
            const QImage full = Screen();
            ASSERT_EQ(partial.size(), full.size());
            EXPECT_TRUE(partial == full) << name << ": " << what;
        };
        const RECT whole{0, 0, 700, 520};
        RECT painted{};
        for (int i = 0; i < 6; ++i) {
            Type(u"abc def"[i]);
            painted = m_view->GetLastPaintRect();
            check("typed " + std::to_string(i));
        }
        EXPECT_LT((painted.right - painted.left) * (painted.bottom - painted.top),
                  (whole.right - whole.left) * (whole.bottom - whole.top))
            << name;
        BackSpace();
        check("backspace");
        for (int i = 0; i < 3; ++i) {
            m_view->OnEditUndo();
            m_view->UpdateWindow();
            check("undo " + std::to_string(i));
        }
        for (int i = 0; i < 2; ++i) {
            m_view->OnEditRedo();
            m_view->UpdateWindow();
            check("redo " + std::to_string(i));
        }
        m_view.reset();
        m_doc.DeleteContents();
    }
}

// Typing that wraps lines, line breaks that push the rest of the page down,
// deletions that pull it up, and every step undone and redone, in the
// middle of a three-page worksheet scrolled to the caret at 200 %.
TEST_F(TovikView, LongEditsMidWorksheetMatchAFullRepaintInBothDirections)
{
    for (const char* name : {"many-pages.qvp", "vertical.qvp"}) {
        SCOPED_TRACE(name);
        Open(name);
        GrowToPages(3);
        std::vector<CEditNode*> onPage2;
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            CEditNode* paragraph = Root().GetEditChild(i);
            if (paragraph->PlacedPage() == 2 && paragraph->FirstCaretLeaf())
                onPage2.push_back(paragraph->FirstCaretLeaf());
        }
        ASSERT_FALSE(onPage2.empty());
        CEditNode* middle = onPage2[onPage2.size() / 2];
        ShowWindow(640, 480);
        m_view->ApplyZoom(200, FALSE);
        m_view->GetCaret().PutBefore(middle);
        m_view->PlaceCaret(FALSE);
        m_view->ScrollToCaret();
        m_view->UpdateWindow();
        ASSERT_TRUE(MatchesFullRepaint()) << "start";

        int steps = 0;
        auto check = [&](const std::string& what) {
            ++steps;
            EXPECT_TRUE(MatchesFullRepaint()) << what;
        };
        for (int i = 0; i < 40; ++i) {
            Type(static_cast<WCHAR>(u'a' + i % 26));
            check("typed " + std::to_string(i));
        }
        for (int i = 0; i < 2; ++i) {
            LineBreak();
            check("line break " + std::to_string(i));
        }
        for (int i = 0; i < 4; ++i) {
            BackSpace();
            check("backspace " + std::to_string(i));
        }
        const int done = steps;
        for (int i = 0; i < done; ++i) {
            m_view->OnEditUndo();
            m_view->UpdateWindow();
            check("undo " + std::to_string(i));
        }
        for (int i = 0; i < done; ++i) {
            m_view->OnEditRedo();
            m_view->UpdateWindow();
            check("redo " + std::to_string(i));
        }
        m_view.reset();
        m_doc.DeleteContents();
    }
}

// Line breaks on the last page until the desk gains a page, and Backspace
// until it loses it again, with the end of the desk in the window: the pages
// added and taken away are painted as a full repaint paints them. The whole
// desk fits a small window at 12 %: every step copies the window's pixels
// twice, and the size is not what is checked.
TEST_F(TovikView, PagesAddedAndTakenAwayMatchAFullRepaint)
{
    for (const char* name : {"many-pages.qvp", "vertical.qvp"}) {
        SCOPED_TRACE(name);
        Open(name);
        GrowToPages(2);
        CEditNode* last = Root().GetEditChild(Root().GetChildCount() - 1);
        ASSERT_NE(last->FirstCaretLeaf(), nullptr);
        ShowWindow(450, 450);
        m_view->ApplyZoom(12, FALSE);
        m_view->GetCaret().PutBefore(last->FirstCaretLeaf());
        m_view->PlaceCaret(FALSE);
        m_view->ScrollToCaret();
        m_view->UpdateWindow();
        ASSERT_TRUE(MatchesFullRepaint()) << "start";
        const LONG pages = Root().GetPageCount();
        int breaks = 0;
        for (; breaks < 200 && Root().GetPageCount() == pages; ++breaks) {
            LineBreak();
            ASSERT_TRUE(MatchesFullRepaint()) << "line break " << breaks;
        }
        ASSERT_GT(Root().GetPageCount(), pages);
        for (int i = 0; i < breaks; ++i) {
            BackSpace();
            ASSERT_TRUE(MatchesFullRepaint()) << "backspace " << i;
        }
        EXPECT_EQ(Root().GetPageCount(), pages);
        m_view.reset();
        m_doc.DeleteContents();
    }
}

// A line break on the first page moves every later page: the paragraphs
// off the pages in view are not placed when the event loop is next idle
// (an edit costs what it changed and what is shown), but when a paint, a
// click or a command needs their pages.
TEST_F(TovikView, ParagraphsOffThePagesInViewArePlacedWhenPaintedClickedOrCommanded)
{
    ShowFourPagesFromTheTop();
    auto waiting = [this] { return Root().HasDeferredPlacement() || Root().HasUnplacedMoves(); };

    LineBreak();
    EXPECT_TRUE(Root().HasDeferredPlacement());
    vako::ui::ProcessPendingEvents();
    EXPECT_TRUE(waiting()) << "placed when idle";
    m_view->OnVScroll(SB_BOTTOM, 0, nullptr);
    m_view->UpdateWindow();
    EXPECT_TRUE(MatchesFullRepaint()) << "the last page, painted before the rest was placed";

    // A click on the last page, its paragraphs still where they stood,
    // hits what a full layout puts there.
    m_view->OnVScroll(SB_TOP, 0, nullptr);
    m_view->UpdateWindow();
    CEditNode* target = Root().GetEditChild(Root().GetChildCount() - 1)->FirstCaretLeaf();
    ASSERT_TRUE(target);
    m_view->PlaceDeferredNodes();
    const RECT box = target->CanvasBox();
    BackSpace();
    m_view->PlaceDeferredNodes();
    LineBreak();
    vako::ui::ProcessPendingEvents();
    ASSERT_TRUE(waiting());
    ASSERT_NE(target->CanvasBox().top, box.top) << "the last paragraph waits to be placed";
    int side = 0;
    EXPECT_EQ(Root().HitTest((box.left + box.right) / 2, (box.top + box.bottom) / 2, side), target);
    EXPECT_EQ(target->CanvasBox().top, box.top);

    // A command may read any paragraph: everything is placed before it.
    m_view->OnCmdMsg(ID_EDIT_COPY, CN_COMMAND, nullptr);
    EXPECT_FALSE(waiting());
}

// A line break on the first page moves the paragraphs of the last page
// without placing them, even once the event loop is idle; the caret, a hit
// test, a paint, the printed page and the undo of the line break all find
// them where a full layout puts them.
// A click reads only the pages around its point: the paragraphs a line
// break moved onto the later pages still wait, and the caret goes where a
// full layout puts the character clicked.
TEST_F(TovikView, AClickPlacesOnlyThePagesAroundItsPoint)
{
    ShowFourPagesFromTheTop();
    LineBreak();
    vako::ui::ProcessPendingEvents();
    ASSERT_TRUE(Root().HasUnplacedMoves());
    CEditNode* target = Root().GetEditChild(2)->FirstCaretLeaf();
    ASSERT_TRUE(target);
    RECT box = target->CanvasBox();
    m_view->DocRectToClient(&box);
    const QPointF at(box.left + 1, (box.top + box.bottom) / 2.0);
    QWidget* widget = m_view->GetWidget();
    auto mouse = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        return new QMouseEvent(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    };
    // The release waits in the queue for the press's tracking to find it.
    QCoreApplication::postEvent(widget, mouse(QEvent::MouseButtonRelease, Qt::NoButton));
    std::unique_ptr<QMouseEvent> press(mouse(QEvent::MouseButtonPress, Qt::LeftButton));
    QCoreApplication::sendEvent(widget, press.get());
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(m_view->GetCaret().GetNode(), target);
    EXPECT_EQ(m_view->GetCaret().m_pAnchor, nullptr);
    // The later pages wait as moves, or are not even laid out yet.
    EXPECT_TRUE(Root().HasUnplacedMoves() || Root().HasPendingLayout()) << "the click placed the whole document";
    m_view->PlaceDeferredNodes();
    RECT placed = target->CanvasBox();
    m_view->DocRectToClient(&placed);
    EXPECT_EQ(placed.top, box.top);
}

TEST_F(TovikView, ParagraphsMovedByALineBreakFarAboveAreWhereAFullLayoutPutsThem)
{
    ShowFourPagesFromTheTop();
    // The last node of some width on the last page.
    CEditNode* far = nullptr;
    for (int i = Root().GetChildCount() - 1; i >= 0 && !far; --i) {
        CEditNode* paragraph = Root().GetEditChild(i);
        for (int c = paragraph->GetChildCount() - 1; c >= 0 && !far; --c) {
            CEditNode* node = paragraph->GetEditChild(c);
            if (node && node->PlacedPage() == Root().GetPageCount() && node->CanvasBox().right - node->CanvasBox().left > 10)
                far = node;
        }
    }
    ASSERT_TRUE(far);

    // What the view's layout left, everything placed, and a full layout.
    auto layoutNow = [&] {
        m_view->PlaceDeferredNodes();
        std::vector<LONG> values{Root().GetPageCount()};
        layout_snapshot::Snapshot(Root(), values);
        return values;
    };
    auto fullLayout = [&] {
        Root().SetDirtyAll(TRUE);
        m_view->LayoutDocument();
        return layoutNow();
    };
    const LONG lastPage = Root().GetPageCount();
    auto printLastPage = [&] {
        auto owned = std::make_unique<RecordingDCBackend>();
        RecordingDCBackend* backend = owned.get();
        CDC dc(std::move(owned));
        CEditMapper mapper;
        DrawWorksheetPage(Root(), &dc, &mapper, lastPage);
        std::string calls;
        for (const RecordedDrawCall& call : backend->Calls())
            calls += call.ToString() + "\n";
        m_view->LayoutDocument();
        return calls;
    };

    // Where a full layout puts it after the line break.
    LineBreak();
    vako::ui::ProcessPendingEvents();
    CEditNode* afterBreak = m_view->GetCaret().GetNode();
    const std::vector<LONG> full = fullLayout();
    const RECT expected = far->CanvasBox();
    const LONG expectedPage = far->PlacedPage();
    const std::string printed = printLastPage();
    const POINT inFar{(expected.left + expected.right) / 2, (expected.top + expected.bottom) / 2};
    int side = 0;
    ASSERT_EQ(Root().HitTest(inFar.x, inFar.y, side), far);
    ASSERT_EQ(expectedPage, Root().GetPageCount());
    // Up from the start of its paragraph reaches the paragraph before, and
    // Down comes back.
    CEditNode* farStart = far->GetEditParent()->FirstCaretStop();
    ASSERT_TRUE(farStart);
    auto keyFrom = [&](CEditNode* from, UINT key) {
        m_view->GetCaret().PutBefore(from);
        m_view->PlaceCaret(FALSE);
        m_view->OnKeyDown(key, 1, 0);
        return std::pair{m_view->GetCaret().GetNode(), m_view->GetCaretRect()};
    };
    const auto up = keyFrom(farStart, VK_UP);
    ASSERT_NE(up.first->GetEditParent(), far->GetEditParent());
    const auto down = keyFrom(up.first, VK_DOWN);

    // The line break taken back, everything placed where it then stands,
    // and the line break made again: the paragraph waits to be placed.
    auto moveAgain = [&] {
        m_view->GetCaret().PutBefore(afterBreak);
        m_view->PlaceCaret(FALSE);
        m_view->ScrollToCaret(); // the last page out of view
        m_view->UpdateWindow();
        BackSpace();
        vako::ui::ProcessPendingEvents();
        m_view->PlaceDeferredNodes();
        ASSERT_NE(far->CanvasBox().top, expected.top);
        LineBreak();
        vako::ui::ProcessPendingEvents();
        ASSERT_TRUE(Root().HasUnplacedMoves());
        ASSERT_EQ(m_view->GetCaret().GetNode(), afterBreak);
        ASSERT_NE(far->CanvasBox().top, expected.top);
    };

    moveAgain();
    m_view->GetCaret().PutBefore(far);
    m_view->PlaceCaret(FALSE);
    EXPECT_EQ(m_view->GetCaretRect().left, expected.left);
    EXPECT_EQ(m_view->GetCaretRect().top, expected.top);
    char pageText[16];
    std::snprintf(pageText, sizeof(pageText), "%3d", int(expectedPage));
    EXPECT_EQ(AnsiToUtf8(m_view->PagePaneText().str()), std::string(pageText) + "ページ");

    moveAgain();
    EXPECT_EQ(Root().HitTest(inFar.x, inFar.y, side), far);

    for (const auto& [from, key, to] : {std::tuple{farStart, VK_UP, up}, std::tuple{up.first, VK_DOWN, down}}) {
        moveAgain();
        const auto moved = keyFrom(from, key);
        EXPECT_EQ(moved.first, to.first) << key;
        EXPECT_EQ(moved.second.left, to.second.left) << key;
        EXPECT_EQ(moved.second.top, to.second.top) << key;
    }

    moveAgain();
    m_view->OnVScroll(SB_BOTTOM, 0, nullptr);
    m_view->UpdateWindow();
    EXPECT_TRUE(MatchesFullRepaint()) << "the last page";
    m_view->OnVScroll(SB_TOP, 0, nullptr);
    m_view->UpdateWindow();

    moveAgain();
    EXPECT_EQ(printLastPage(), printed);

    moveAgain();
    EXPECT_EQ(layoutNow(), full);

    // The undo of the line break moves them back up.
    moveAgain();
    m_view->OnEditUndo();
    vako::ui::ProcessPendingEvents();
    const std::vector<LONG> undone = layoutNow();
    EXPECT_EQ(undone, fullLayout());
    EXPECT_NE(undone, full);
    m_view->OnVScroll(SB_BOTTOM, 0, nullptr);
    m_view->UpdateWindow();
    EXPECT_TRUE(MatchesFullRepaint()) << "the last page after the undo";
}

// Line breaks on the first page of a longer worksheet move the page ends of
// every later page: the view's layout stops below the pages in view. The
// scroll bars show the pages dealt so far until a pause finishes the rest;
// a save, and the paint of the last page, find what a full layout gives.
TEST_F(TovikView, TheLayoutBelowTheWindowIsFinishedWhenReadOrAfterAPause)
{
    Open("many-pages.qvp");
    GrowToPages(8);
    ShowWindow(640, 480);
    auto breaksOnTheFirstPage = [&] {
        m_view->GetCaret().PutBefore(Root().GetEditChild(1)->FirstCaretLeaf());
        m_view->PlaceCaret(FALSE);
        m_view->OnVScroll(SB_TOP, 0, nullptr);
        m_view->UpdateWindow();
        vako::ui::ProcessPendingEvents();
        for (int i = 0; i < 6; ++i)
            LineBreak();
        vako::ui::ProcessPendingEvents();
        ASSERT_TRUE(Root().HasPendingLayout()) << "the layout did not stop below the window";
    };
    auto fullLayout = [&] {
        Root().SetDirtyAll(TRUE);
        m_view->LayoutDocument();
        m_view->PlaceDeferredNodes();
    };
    auto fileBytes = [](const fs::path& path) {
        std::string bytes(size_t(fs::file_size(path)), '\0');
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file) {
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
            std::fclose(file);
        }
        return bytes;
    };
    fs::create_directories(m_dir);

    // A save reads every paragraph where a full layout puts it.
    breaksOnTheFirstPage();
    ASSERT_TRUE(m_doc.OnSaveDocument((m_dir / "cut-short.qvp").c_str()));
    fullLayout();
    ASSERT_TRUE(m_doc.OnSaveDocument((m_dir / "full.qvp").c_str()));
    EXPECT_EQ(fileBytes(m_dir / "cut-short.qvp"), fileBytes(m_dir / "full.qvp"));
    m_view->OnEditUndo();

    // A page far below painted before the rest was laid out (the view
    // taken there by its origin: the scroll range waits too).
    breaksOnTheFirstPage();
    const LONG farPage = Root().GetPageCountSoFar() - 1;
    auto showFarPage = [&] {
        m_view->GetMapper().SetOrigin(0, Root().GetPageRect(farPage).top);
        m_view->Invalidate();
        m_view->UpdateWindow();
        return Screen();
    };
    const QImage painted = showFarPage();
    fullLayout();
    EXPECT_TRUE(painted == showFarPage()) << "page " << farPage << ", painted before the rest was laid out";
    m_view->OnEditUndo();

    // Left alone, the view finishes the layout after a pause; the scroll
    // range then reaches the whole document.
    breaksOnTheFirstPage();
    const LONG dealt = Root().GetPageCountSoFar();
    SCROLLINFO before{}, after{};
    ASSERT_TRUE(m_view->GetScrollInfo(SB_VERT, &before));
    QElapsedTimer waited;
    waited.start();
    while (Root().HasPendingLayout() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_FALSE(Root().HasPendingLayout()) << "no pause finished the layout within ten seconds";
    const LONG pages = Root().GetPageCountSoFar();
    ASSERT_TRUE(m_view->GetScrollInfo(SB_VERT, &after));
    EXPECT_EQ(after.nMax, Root().GetCanvasSizeSoFar().cy);
    fullLayout();
    EXPECT_EQ(pages, Root().GetPageCount());
    if (pages != dealt) {
        EXPECT_NE(after.nMax, before.nMax);
    }
}

// A file just opened in a window: the first layout stops below the pages
// the window shows. The first paint shows what a full layout paints, a save
// writes what the file held, and the pause lays the rest out.
TEST_F(TovikView, AFileJustOpenedIsLaidOutBelowTheWindowWhenRead)
{
    Open("many-pages.qvp");
    GrowToPages(8);
    fs::create_directories(m_dir);
    const fs::path grown = m_dir / "grown.qvp";
    ASSERT_TRUE(m_doc.OnSaveDocument(grown.c_str()));
    const LONG pages = Root().GetPageCount();
    m_view.reset();
    m_doc.DeleteContents();

    // A window shown more slowly than the view's pause (a loaded machine)
    // may rightly have finished the layout already: it is shown again, a
    // few times at the most.
    auto openInWindow = [&] {
        bool shownWithinThePause = false;
        for (int attempt = 0; attempt < 5 && !shownWithinThePause; ++attempt) {
            m_view.reset();
            m_doc.DeleteContents();
            ASSERT_TRUE(m_doc.OnOpenDocument(grown.c_str()));
            QElapsedTimer showing;
            showing.start();
            m_view = std::make_unique<CTovikView>();
            m_view->SetTovikDocument(&m_doc);
            m_view->ResetEditState();
            ShowWindow(640, 480);
            shownWithinThePause = showing.elapsed() < CTovikView::kFinishLayoutDelayMs;
        }
        ASSERT_TRUE(shownWithinThePause) << "the window never showed within the view's pause";
        ASSERT_TRUE(Root().HasPendingLayout()) << "the first layout did not stop below the window";
        EXPECT_LT(Root().GetPageCountSoFar(), pages);
    };
    auto fileBytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    openInWindow();
    EXPECT_TRUE(MatchesFullRepaint());
    ASSERT_TRUE(m_doc.OnSaveDocument((m_dir / "resaved.qvp").c_str()));
    EXPECT_FALSE(Root().HasPendingLayout());
    EXPECT_EQ(fileBytes(m_dir / "resaved.qvp"), fileBytes(grown));
    EXPECT_EQ(Root().GetPageCount(), pages);

    // The last page painted before anything else read the rest.
    openInWindow();
    m_view->GetMapper().SetOrigin(0, Root().GetPageRect(pages).top);
    m_view->Invalidate();
    m_view->UpdateWindow();
    const QImage painted = Screen();
    Root().SetDirtyAll(TRUE);
    m_view->LayoutDocument();
    m_view->PlaceDeferredNodes();
    m_view->Invalidate();
    EXPECT_TRUE(painted == Screen()) << "the last page, painted before the rest was laid out";

    // Left alone, the view lays the rest out after a pause.
    openInWindow();
    QElapsedTimer waited;
    waited.start();
    while (Root().HasPendingLayout() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_FALSE(Root().HasPendingLayout()) << "no pause finished the layout within ten seconds";
    EXPECT_EQ(Root().GetPageCountSoFar(), pages);
    SCROLLINFO range{};
    ASSERT_TRUE(m_view->GetScrollInfo(SB_VERT, &range));
    EXPECT_EQ(range.nMax, Root().GetCanvasSizeSoFar().cy);
}

// A paint draws only the paragraphs of the pages its area meets; the
// window shows what drawing the whole tree gives.
TEST_F(TovikView, PaintingThePagesInViewDrawsWhatTheWholeTreeDraws)
{
    for (const char* name : {"many-pages.qvp", "vertical.qvp"}) {
        SCOPED_TRACE(name);
        Open(name);
        GrowToPages(4);
        ShowWindow(500, 400);
        m_view->ApplyZoom(50, FALSE);
        // Scrolled so that the window shows the end of page 2 and the start
        // of page 3.
        const SIZE page = Root().GetPageSize();
        const CEditPrint& root = Root();
        const LONG across = 2 * (page.cy + root.m_nVerticalPageGap) - 4000;
        if (m_view->GetMapper().IsVertical()) {
            SCROLLINFO horz;
            ASSERT_TRUE(m_view->GetScrollInfo(SB_HORZ, &horz));
            m_view->OnHScroll(SB_THUMBTRACK, UINT(horz.nPos - across), nullptr);
        } else {
            m_view->OnVScroll(SB_THUMBTRACK, UINT(across), nullptr);
        }
        m_view->Invalidate();
        const QImage shown = Screen();

        QImage whole(shown.size(), QImage::Format_RGB32);
        {
            auto dc = std::make_unique<CDC>(vako::qt::QPainterDCBackend::ForImage(&whole));
            const RECT all{0, 0, whole.width(), whole.height()};
            dc->FillSolidRect(&all, CTovikView::kDeskColor);
            m_view->OnPrepareDC(dc.get());
            CEditMapper& mapper = m_view->GetMapper();
            for (LONG i = 1; i <= root.GetPageCount(); ++i) {
                RECT sheet{root.m_nHorizontalPageGap, (i - 1) * page.cy + i * root.m_nVerticalPageGap, 0, 0};
                sheet.right = sheet.left + page.cx;
                sheet.bottom = sheet.top + page.cy;
                mapper.LRectToDRect(&sheet);
                dc->FillSolidRect(&sheet, RGB(255, 255, 255));
            }
            CEditLayoutParams record;
            Root().Draw(dc.get(), &mapper, &record);
            dc->Flush();
        }
        RECT client{};
        m_view->GetClientRect(&client); // the scroll bars are no part of it
        int differ = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                differ += (shown.pixel(x, y) & 0xFFFFFF) != (whole.pixel(x, y) & 0xFFFFFF);
        // The caret and the frame around the caret's container may differ.
        EXPECT_LT(differ, 200);
        m_view.reset();
        m_doc.DeleteContents();
    }
}

// A paint fills the desk only around the pages it paints white: the window
// shows the pixels that filling the whole desk first gives, where the
// bitmap held other pixels (a page at another zoom and place) before.
TEST_F(TovikView, TheDeskAroundThePagesIsPaintedAsUnderThem)
{
    struct Case {
        const char* name;
        const char* fixture;
        int zoom;
        LONG intoPage3; // scrolled so that the window's top or right edge lies this far into page 3
    } cases[] = {
        {"gap between pages, desk beside them", "many-pages.qvp", 50, -3000},
        {"gap between pages in vertical writing", "vertical.qvp", 50, -3000},
        {"the page's top margin and the desk beside it", "many-pages.qvp", 75, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.fixture);
        GrowToPages(4);
        ShowWindow(500, 400);
        const bool vertical = m_view->GetMapper().IsVertical();
        const SIZE page = Root().GetPageSize();
        const CEditPrint& root = Root();
        const auto scrollTo = [&](LONG across) {
            if (vertical) {
                SCROLLINFO horz;
                ASSERT_TRUE(m_view->GetScrollInfo(SB_HORZ, &horz));
                m_view->OnHScroll(SB_THUMBTRACK, UINT(horz.nMax - horz.nPage + 1 - across), nullptr);
            } else {
                m_view->OnVScroll(SB_THUMBTRACK, UINT(across), nullptr);
            }
        };
        // First painted large, somewhere else: white page and text where
        // the desk shows afterwards.
        m_view->ApplyZoom(200, FALSE);
        scrollTo(page.cy / 3);
        m_view->UpdateWindow();
        vako::ui::ProcessPendingEvents();
        m_view->ApplyZoom(c.zoom, FALSE);
        const LONG page3 = 2 * page.cy + 3 * root.m_nVerticalPageGap;
        scrollTo(page3 + c.intoPage3);
        m_view->Invalidate();
        const QImage shown = Screen();

        RECT client{};
        m_view->GetClientRect(&client); // the scroll bars are no part of it
        QImage whole(QSize(client.right, client.bottom), QImage::Format_RGB32);
        {
            auto dc = std::make_unique<CDC>(vako::qt::QPainterDCBackend::ForImage(&whole));
            dc->FillSolidRect(&client, CTovikView::kDeskColor);
            m_view->OnPrepareDC(dc.get());
            m_view->OnDraw(dc.get());
            dc->Flush();
        }
        int desk = 0;
        int differ = 0;
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                desk += (whole.pixel(x, y) & 0xFFFFFF) == CTovikView::kDeskColor;
                differ += (shown.pixel(x, y) & 0xFFFFFF) != (whole.pixel(x, y) & 0xFFFFFF);
            }
        }
        // The window shows desk and page both.
        EXPECT_GT(desk, 1000);
        EXPECT_LT(desk, client.right * client.bottom / 2);
        EXPECT_EQ(differ, 0);
        m_view.reset();
        m_doc.DeleteContents();
    }
}

class TovikViewPrint : public TovikView {
protected:
    // Prints the document to a PDF file through the application's printer.
    std::string PrintToPdf(const std::string& name, int dpi = 150)
    {
        fs::create_directories(m_dir);
        const std::string path = (m_dir / name).string();
        QPrinter* printer = m_app.GetPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(path));
        printer->setResolution(dpi);
        printer->setFullPage(true);
        const LONG pages = Root().GetPageCount();
        EXPECT_EQ(m_view->OnFilePrint(TRUE), pages);
        EXPECT_EQ(Root().GetPageCount(), pages);
        return path;
    }

    CWinApp m_app{"Vako"};
};

TEST_F(TovikViewPrint, WorksheetPrintsToPdfOnItsPaper)
{
    struct Case {
        const char* fixture;
        const char* pdf;
        const char* orientation; // the longer side of the printed page
    } cases[] = {{"many-pages.qvp", "horizontal.pdf", "portrait"}, {"vertical.qvp", "vertical.pdf", "landscape"}};
    for (const Case& c : cases) {
        Open(c.fixture);
        GrowToPages(3);
        const std::string path = PrintToPdf(c.pdf);
        const std::string info = ShellOutput("pdfinfo '" + path + "'");
        int pagesInFile = 0;
        if (const size_t pagesAt = info.find("Pages:"); pagesAt != std::string::npos)
            std::sscanf(info.c_str() + pagesAt, "Pages: %d", &pagesInFile);
        EXPECT_EQ(pagesInFile, Root().GetPageCount()) << info;
        const SIZE page = Root().GetPageSize();
        const bool portraitExpected = std::string(c.orientation) == "portrait";
        double w = 0, h = 0;
        const size_t at = info.find("Page size:");
        ASSERT_NE(at, std::string::npos);
        std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h);
        EXPECT_EQ(w < h, portraitExpected) << c.fixture << " " << w << "x" << h;
        // The paper is the page's (in points), within a point.
        const double across = (portraitExpected ? std::min(page.cx, page.cy) : std::max(page.cx, page.cy)) / 2540.0 * 72;
        EXPECT_NEAR(w, across, 1.5) << c.fixture;

        // Page 1 rendered again at the same resolution has ink where the
        // printed page has it.
        const std::string png = (m_dir / (std::string(c.pdf) + "-1")).string();
        ShellOutput("pdftoppm -r 150 -f 1 -l 1 -png -singlefile '" + path + "' '" + png + "'");
        QImage printed(QString::fromStdString(png + ".png"));
        ASSERT_FALSE(printed.isNull());
        // The same page drawn at the same resolution straight into a picture.
        CEditMapper mapper;
        mapper.SetResolution(150, 150, 100);
        mapper.SetVertical(m_view->GetMapper().IsVertical());
        QImage drawn(printed.size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            // A printing device context: no screen marks, as on paper.
            auto dc = std::make_unique<CDC>(vako::qt::QPainterDCBackend::ForImage(&drawn), TRUE);
            dc->SetWindowOrg(mapper.IsVertical() ? -drawn.width() : 0, 0);
            CEditLayoutParams record;
            record.m_nPage = 1;
            Root().PlacePage(&record, mapper.IsVertical());
            CEditLayoutParams drawRecord;
            drawRecord.m_nPage = 1;
            Root().DrawPage(dc.get(), &mapper, &drawRecord);
            dc->Flush();
        }
        int ink = 0, differ = 0, samples = 0;
        for (int y = 0; y < printed.height(); y += 2) {
            for (int x = 0; x < printed.width(); x += 2) {
                const int a = qGray(printed.pixel(x, y));
                const int b = qGray(drawn.pixel(x, y));
                ink += a < 128;
                differ += std::abs(a - b) > 96;
                ++samples;
            }
        }
        EXPECT_GT(ink, 10) << c.fixture;
        EXPECT_LT(differ, samples / 100) << c.fixture << " ink " << ink;

        // The canvas layout is back after printing.
        CEditNode* first = Root().GetEditChild(0);
        EXPECT_GE(first->CanvasBox().top, Root().m_nVerticalPageGap);
        m_view.reset();
        m_doc.DeleteContents();
    }
}

// The text of a PDF's words in order, without the spaces between them.
std::string TextOf(const std::vector<PdfWord>& words)
{
    std::string text;
    for (const PdfWord& word : words)
        text += word.text;
    return text;
}

// A printer keeping margins (a driver's unprintable edges, or margins the
// teacher chose in the print dialog) prints every word where the page puts
// it on the paper, as the printer without margins does, in both writing
// directions.
TEST_F(TovikViewPrint, PrintPutsEveryWordWhereThePagePutsItWhateverThePrintersMargins)
{
    const QMarginsF margins[] = {{12, 12, 12, 12}, {57, 14, 0, 28}}; // points
    for (const char* fixture : {"editor.qvp", "vertical.qvp"}) {
        SCOPED_TRACE(fixture);
        Open(fixture);
        const std::vector<PdfWord> reference = PdfWords(PrintToPdf("full-page.pdf"));
        ASSERT_GE(reference.size(), 5u);
        for (const QMarginsF& margin : margins) {
            SCOPED_TRACE(margin.left());
            QPrinter* printer = m_app.GetPrinter();
            printer->setFullPage(false);
            printer->setPageMargins(margin, QPageLayout::Point);
            const std::string path = (m_dir / "margins.pdf").string();
            printer->setOutputFileName(QString::fromStdString(path));
            EXPECT_EQ(m_view->OnFilePrint(TRUE), Root().GetPageCount());
            const std::vector<PdfWord> words = PdfWords(path);
            // Every mark is printed (nothing cut at the margins) ...
            EXPECT_EQ(TextOf(words), TextOf(reference));
            // ... and every word starts within 0.3 mm of where a word of the
            // page starts (the reader may join or part words a hair apart).
            int misplaced = 0;
            for (const PdfWord& word : words) {
                const bool placed = std::any_of(reference.begin(), reference.end(), [&word](const PdfWord& at) {
                    return at.page == word.page && std::abs(at.left - word.left) < 0.85 &&
                           std::abs(at.top - word.top) < 0.85 &&
                           (word.text.rfind(at.text, 0) == 0 || at.text.rfind(word.text, 0) == 0);
                });
                if (!placed && misplaced++ == 0)
                    ADD_FAILURE() << word.text << " at " << word.left << "," << word.top << " on page " << word.page;
            }
            EXPECT_EQ(misplaced, 0);
        }
        m_view.reset();
        m_doc.DeleteContents();
    }
}

// The print of a vertical worksheet keeps every character of its lines in
// its text, those drawn in vertical forms (full stops, commas, brackets,
// small kana) among them: the PDF can be searched and copied from.
TEST_F(TovikViewPrint, VerticalPrintKeepsEveryCharacterOfItsLinesInItsText)
{
    OpenFile(opened_worksheets::ProjectFile("samples/prints/vertical.qvp"));
    ASSERT_TRUE(m_view->GetMapper().IsVertical());
    std::u16string lines;
    opened_worksheets::CollectText(Root(), lines);
    const QString printed = QString::fromStdString(ShellOutput("pdftotext '" + PrintToPdf("vertical.pdf") + "' -"));
    const QString wanted = QString::fromStdU16String(lines);
    ASSERT_GE(wanted.size(), 100);
    std::u16string missing;
    for (QChar c : wanted) {
        if (printed.count(c) < wanted.count(c) && missing.find(c.unicode()) == std::u16string::npos)
            missing += c.unicode();
    }
    EXPECT_EQ(Utf16ToUtf8(missing), "") << "characters of the lines missing from the print's text";
}

// A page range chosen in the print dialog prints those pages once; the next
// print starts with all pages again.
TEST_F(TovikViewPrint, PageRangeAppliesOnlyToThePrintItWasChosenFor)
{
    Open("many-pages.qvp");
    GrowToPages(3);
    fs::create_directories(m_dir);
    QPrinter* printer = m_app.GetPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString((m_dir / "range.pdf").string()));
    int dialogs = 0;
    bool rangeShown = false;
    CRepeatingCall answer([&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* range = dialog->findChild<QRadioButton*>("printRange");
        auto* from = dialog->findChild<QSpinBox*>("from");
        auto* to = dialog->findChild<QSpinBox*>("to");
        if (!range || !from || !to) {
            ADD_FAILURE() << "the print dialog has no page range";
            dialog->reject();
            return;
        }
        if (dialogs++ == 0) {
            range->setChecked(true);
            from->setValue(2);
            to->setValue(2);
        } else {
            rangeShown = range->isChecked();
        }
        dialog->accept();
    });
    EXPECT_EQ(m_view->OnFilePrint(FALSE), 1);
    EXPECT_EQ(m_view->OnFilePrint(FALSE), Root().GetPageCount());
    EXPECT_EQ(dialogs, 2);
    EXPECT_FALSE(rangeShown);
}

// The pictures of a page, in the order of the worksheet.
void CollectPictures(CEditNode& node, std::vector<CEditNode*>& pictures)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        CEditNode* child = node.GetEditChild(i);
        if (child && child->m_nKind == kKindEditGraphic)
            pictures.push_back(child);
        else if (child)
            CollectPictures(*child, pictures);
    }
}

// The resolutions (x, y) at which `pdfimages -list` finds each picture of
// a PDF file drawn.
std::vector<std::pair<int, int>> PictureResolutions(const std::string& pdf)
{
    std::vector<std::pair<int, int>> found;
    std::istringstream lines(ShellOutput("pdfimages -list '" + pdf + "'"));
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
        if (field.size() >= 14 && field[2] == "image")
            found.emplace_back(std::atoi(field[12].c_str()), std::atoi(field[13].c_str()));
    }
    return found;
}

// A picture in a vertical line stands upright at its own proportions, on
// the screen and on paper: the fixture's 96 x 64 picture at its own size
// (96 dots per inch both ways) and at 30 x 10 mm (81 and 163).
TEST_F(TovikViewPrint, VerticalPicturesStandUprightOnScreenAndPaper)
{
    Open("vertical-picture.qvp");
    ASSERT_TRUE(m_view->GetMapper().IsVertical());
    std::vector<CEditNode*> pictures;
    CollectPictures(Root(), pictures);
    ASSERT_EQ(pictures.size(), 2u);
    // On the screen each is its size on paper as a horizontal line shows it.
    CEditMapper flat;
    flat.CopyFrom(m_view->GetMapper());
    flat.SetVertical(FALSE);
    const SIZE onPaper[] = {{2540, 1693}, {3000, 1000}};
    for (size_t i = 0; i < pictures.size(); ++i) {
        RECT shown = pictures[i]->CanvasBox();
        m_view->GetMapper().LRectToDRect(&shown);
        SIZE expected = onPaper[i];
        flat.LSizeToDSize(&expected);
        EXPECT_NEAR(shown.right - shown.left, expected.cx, 1) << i;
        EXPECT_NEAR(shown.bottom - shown.top, expected.cy, 1) << i;
    }
    const std::string pdf = PrintToPdf("vertical-pictures.pdf");
    const std::vector<std::pair<int, int>> printed = PictureResolutions(pdf);
    ASSERT_EQ(printed.size(), 2u) << ShellOutput("pdfimages -list '" + pdf + "'");
    EXPECT_EQ(printed[0], std::make_pair(96, 96));
    EXPECT_NEAR(printed[1].first, 81, 1);
    EXPECT_NEAR(printed[1].second, 163, 1);
}

TEST_F(TovikViewPrint, PreviewShowsThePrintedPagesAndGivesTheViewBack)
{
    Open("many-pages.qvp");
    GrowToPages(3);
    ShowWindow(600, 400);
    CPreviewView* preview = m_view->OnFilePrintPreview();
    ASSERT_NE(preview, nullptr);
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(preview->GetPageCount(), Root().GetPageCount());
    EXPECT_EQ(preview->GetCurrentPage(), 1);
    preview->SetCurrentPage(2);
    EXPECT_EQ(preview->GetCurrentPage(), 2);
    preview->SetPagesShown(2);
    EXPECT_EQ(preview->GetPagesShown(), 2);
    preview->Close();
    // The canvas layout is back: the first paragraph below the first page gap.
    EXPECT_GE(Root().GetEditChild(0)->CanvasBox().top, Root().m_nVerticalPageGap);
}

// The ink of an area of a picture (the sum of 255 less the grey level).
double InkIn(const QImage& image, const QRect& area)
{
    double ink = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ink += 255 - qGray(image.pixel(x, y));
    return ink;
}

// The preview's page, as the screen shows it, is the page as it prints:
// the worksheet's pictures as they print (no stale pixels) and its bold
// text bold. The printed page is drawn through a printing device context
// into a picture at the resolution the preview shows.
TEST_F(TovikViewPrint, PreviewPageLooksLikeThePrintedPage)
{
    Open("editor.qvp");
    // A bold line in a face without a bold of its own.
    CEditNode* boldLine = nullptr;
    for (int i = 0; i < Root().GetChildCount() && !boldLine; ++i) {
        CStringW text;
        Root().GetEditChild(i)->GetSubtreeText(text);
        if (text.Find(u'\u82F1') != -1) // 英
            boldLine = Root().GetEditChild(i);
    }
    ASSERT_NE(boldLine, nullptr);
    for (int i = 0; i < boldLine->GetChildCount(); ++i) {
        CEditNode* character = boldLine->GetEditChild(i);
        LOGFONTA font = character->Format().m_logFont;
        font.lfWeight = FW_BOLD;
        character->SetLogFont(font, nullptr);
    }
    m_view->LayoutDocument();
    ShowWindow(600, 400);
    // The application's printer set up for paper at a low resolution and at
    // its own for a PDF, where 10.5 pt is 175 pixels high.
    // A printer keeping a driver's 12 pt margins: the preview shows the page
    // on the paper where it prints, not moved by the margins.
    struct Printer {
        int dpi;
        double margin; // points
    } printers[] = {{150, 0}, {1200, 0}, {150, 12}};
    for (const Printer& shownPrinter : printers) {
        const int printerDpi = shownPrinter.dpi;
        SCOPED_TRACE(printerDpi);
        SCOPED_TRACE(shownPrinter.margin);
        PrintToPdf("printed.pdf", printerDpi);
        if (shownPrinter.margin > 0) {
            const double m = shownPrinter.margin;
            m_app.GetPrinter()->setFullPage(false);
            m_app.GetPrinter()->setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Point);
        }
        CPreviewView* preview = m_view->OnFilePrintPreview();
        ASSERT_NE(preview, nullptr);
        QWidget* top = preview->GetWidget()->window();
        top->resize(1000, 1400);
        auto* shownPages = preview->GetWidget()->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(shownPages, nullptr);
        vako::ui::ProcessPendingEvents();
        shownPages->fitInView();
        vako::ui::ProcessPendingEvents();
        const QImage screen = shownPages->grab().toImage().convertToFormat(QImage::Format_RGB32);
        preview->Close();
        ASSERT_FALSE(screen.isNull());
        // The page: the box of pure white among the preview's grey.
        QRect page;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if ((screen.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                    page |= QRect(x, y, 1, 1);
        ASSERT_GT(page.width(), 300);
        const QImage shown = screen.copy(page);

        // The printed page at twice the resolution, brought to the same size.
        const SIZE paper = Root().GetPageSize();
        const int dpi = int(2.0 * page.width() * 2540 / paper.cx + 0.5);
        QImage drawn(paper.cx * dpi / 2540, paper.cy * dpi / 2540, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        RECT line{};
        {
            CEditMapper mapper;
            mapper.SetResolution(dpi, dpi, 100);
            auto dc = std::make_unique<CDC>(vako::qt::QPainterDCBackend::ForImage(&drawn), TRUE);
            CEditLayoutParams record;
            record.m_nPage = 1;
            Root().PlacePage(&record, FALSE);
            line = boldLine->CanvasBox();
            mapper.LRectToDRect(&line);
            CEditLayoutParams drawRecord;
            drawRecord.m_nPage = 1;
            Root().DrawPage(dc.get(), &mapper, &drawRecord);
            dc->Flush();
        }
        const QImage printed = drawn.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (std::getenv("VAKO_KEEP_TEST_OUTPUT")) {
            shown.save(QString::fromStdString((m_dir / ("preview-" + std::to_string(printerDpi) + ".png")).string()));
            printed.save(QString::fromStdString((m_dir / ("printed-" + std::to_string(printerDpi) + ".png")).string()));
        }
        // Pictures: the mean difference of the colour channels over blocks of
        // 24 pixels stays small (lines drawn a pixel apart or thicker move it
        // a little; pixels that are not the picture's move it a lot).
        constexpr int kBlock = 24;
        double worst = 0;
        QPoint worstAt;
        for (int by = 0; by + kBlock <= shown.height(); by += kBlock) {
            for (int bx = 0; bx + kBlock <= shown.width(); bx += kBlock) {
                double sum = 0;
                for (int y = by; y < by + kBlock; ++y) {
                    for (int x = bx; x < bx + kBlock; ++x) {
                        const QRgb a = shown.pixel(x, y), b = printed.pixel(x, y);
                        sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                               std::abs(qBlue(a) - qBlue(b));
                    }
                }
                const double mean = sum / (3.0 * kBlock * kBlock);
                if (mean > worst) {
                    worst = mean;
                    worstAt = QPoint(bx, by);
                }
            }
        }
        EXPECT_LT(worst, 40) << "worst block at " << worstAt.x() << "," << worstAt.y() << " of " << shown.width() << "x"
                             << shown.height();
        // Bold: the bold line carries as much ink as on the printed page.
        const double scale = double(shown.width()) / drawn.width();
        const QRect lineArea(int(line.left * scale) - 2, int(line.top * scale) - 2,
                             int((line.right - line.left) * scale) + 4, int((line.bottom - line.top) * scale) + 4);
        const double ratio = InkIn(shown, lineArea) / std::max(1.0, InkIn(printed, lineArea));
        EXPECT_GT(ratio, 0.85) << "ink of the bold line, preview against print";
        EXPECT_LT(ratio, 1.35) << "ink of the bold line, preview against print";
    }
}

TEST(TovikViewPaper, PaperTableTurnsWithTheWritingDirection)
{
    struct Case {
        LONG w, h;
        BOOL vertical;
        short paper, orientation;
    } cases[] = {
        {21000, 29700, FALSE, DMPAPER_A4, DMORIENT_PORTRAIT}, {21000, 29700, TRUE, DMPAPER_A4, DMORIENT_LANDSCAPE},
        {29700, 21000, TRUE, DMPAPER_A4, DMORIENT_PORTRAIT},  {18200, 25700, FALSE, DMPAPER_B5, DMORIENT_PORTRAIT},
        {36400, 25700, FALSE, DMPAPER_B4, DMORIENT_LANDSCAPE}, {20000, 20000, FALSE, 0, 0},
    };
    for (const Case& c : cases) {
        short paper = -1, orientation = -1;
        CTovikView::PaperForPage(c.w, c.h, c.vertical, paper, orientation);
        EXPECT_EQ(paper, c.paper) << c.w << "x" << c.h;
        EXPECT_EQ(orientation, c.orientation) << c.w << "x" << c.h;
    }
}

} // namespace

} // namespace c_tovik_view_tests
