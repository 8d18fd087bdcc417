// The editor's frame as a user drives it: keys at the view, opening files
// that cannot be read, the windows it keeps hidden.
#include "EditorShellFixture.h"

#include "editor/CTovikView.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CKuntenSettingDlg.h"
#include "editor/ui/ToolBars.h"
#include "model/CEditCaret.h"
#include "model/CEditPrint.h"
#include "model/ProgramFlags.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/QtWndWidget.h"
#include "tests/editor/RepeatingCall.h"
#include "tests/support/ShownWindows.h"
#include "editor/ui/MenuTables.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QIcon>
#include <QImage>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace editor_test {
namespace {

// Every character of the worksheet, in order.
std::u16string WorksheetText(CTovikDoc* document)
{
    CStringW text;
    if (CEditPrint* root = document ? document->GetPrint() : nullptr)
        root->GetSubtreeText(text);
    return std::u16string(text.GetString(), size_t(text.GetLength()));
}

void PressKey(QWidget* widget, int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

std::string Utf8(const CString& text) { return AnsiToUtf8(text.str()); }

// ファイル → プリンタの設定 opens on the worksheet's paper and orientation
// (B4 turned for the vertical sample), whatever paper the printer had and
// before anything was printed.
// The palettes made hidden are never put on the screen, not even for a
// moment: shown and hidden at once, a window manager may still map them,
// black and framed, and give them the keys. No window the start-up shows
// is hidden again while it lives; the kunten dialog's palette shows only
// when asked for.
TEST_F(EditorShell, NoWindowHiddenAtStartUpIsEverShown)
{
    vako::tests::ShownWindows shown;
    ASSERT_TRUE(Start());
    vako::ui::ProcessPendingEvents();
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_FALSE(shown.WasShown(frame->GetPaletteBar().GetWidget()));
    for (QWidget* window : shown.HiddenAgain()) {
        // A window the program let go of (the splash) may be hidden.
        if (CWnd::FromWidget(window))
            ADD_FAILURE() << "shown and hidden again: " << window->windowTitle().toStdString();
    }
}

TEST_F(EditorShell, KuntenPaletteNotAskedForIsNeverShown)
{
    ASSERT_TRUE(Start());
    vako::tests::ShownWindows shown;
    CKuntenSettingDlg dialog;
    ASSERT_TRUE(dialog.Create(Document()->GetFirstView()));
    dialog.ShowWindow(SW_SHOW);
    vako::ui::ProcessPendingEvents();
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_FALSE(dialog.GetPalette().IsWindowVisible());
    EXPECT_FALSE(shown.WasShown(dialog.GetPalette().GetWidget()));
    dialog.DestroyWindow();
}

TEST_F(EditorShell, PrinterSetupShowsTheWorksheetsPaper)
{
    ASSERT_TRUE(Start({CopyFixture("vertical.qvp", "vertical.qvp")}));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    QPrinter* printer = m_app->GetPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat); // no print system is asked
    printer->setPageSize(QPageSize(QPageSize::Letter));
    printer->setPageOrientation(QPageLayout::Portrait);
    int shown = 0;
    QPageSize size;
    bool landscape = false;
    {
        CRepeatingCall look([&] {
            auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++shown;
            if (auto* sizes = dialog->findChild<QComboBox*>("pageSizeCombo"))
                size = sizes->currentData().value<QPageSize>();
            if (auto* button = dialog->findChild<QRadioButton*>("landscape"))
                landscape = button->isChecked();
            dialog->reject();
        });
        frame->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP, 0);
        // The dialog opens once the print system has answered, asked away
        // from the window's thread.
        QElapsedTimer waited;
        waited.start();
        while (shown == 0 && waited.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(size.id(), QPageSize::JisB4) << size.name().toStdString();
    EXPECT_TRUE(landscape);
}

TEST_F(EditorShell, AltLettersOpenTheMenuBarAndTypeNothing)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->ShowWindow(SW_SHOW);
    auto* view = dynamic_cast<CTovikView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    vako::ui::ProcessPendingEvents();
    auto* bar = frame->GetWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    const std::u16string before = WorksheetText(Document());

    // No menu answers to J: nothing opens, nothing is typed.
    PressKey(view->GetWidget(), Qt::Key_J, "j", Qt::AltModifier);
    EXPECT_EQ(bar->activeAction(), nullptr);
    // F is the mnemonic of the file menu: it opens.
    PressKey(view->GetWidget(), Qt::Key_F, "f", Qt::AltModifier);
    ASSERT_NE(bar->activeAction(), nullptr);
    EXPECT_EQ(bar->activeAction()->text(), QString::fromUtf8("ファイル(&F)"));
    if (QMenu* open = bar->activeAction()->menu())
        open->close();
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(WorksheetText(Document()), before);
    EXPECT_FALSE(Document()->IsModified());
}

TEST_F(EditorShell, FailedOpenLeavesANewUsableWorksheet)
{
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text.qvp", "just some text, no print file here"},
        {"empty.qvp", ""},
        {"broken.qvb", "MSCF\0\0\0\0garbage that is no cabinet"s},
    };
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->ShowWindow(SW_SHOW);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(m_app->OpenDocumentFile(CopyFixture("editor.qvp", "good.qvp").c_str()), nullptr);
        ASSERT_NE(Document()->GetPrint(), nullptr);
        const std::string bad = (m_home / c.name).string();
        std::ofstream(bad, std::ios::binary) << c.bytes;
        m_boxes.Clear();
        EXPECT_EQ(m_app->OpenDocumentFile(bad.c_str()), nullptr);
        std::string shown;
        for (const std::string& text : Messages())
            shown += AnsiToUtf8(text) + "|";
        // The reader's own message may come first; the open's comes last.
        ASSERT_FALSE(Messages().empty());
        // An empty file is told as such, with its name.
        const std::string said = AnsiToUtf8(Messages().back());
        EXPECT_EQ(said.rfind("ファイルの読込に失敗しました。", 0), 0u) << shown;
        EXPECT_EQ(said.find("ファイルが空です") != std::string::npos, c.bytes.empty()) << shown;
        // A new untitled worksheet, in the window, ready for typing.
        CTovikDoc* document = Document();
        ASSERT_NE(document, nullptr);
        ASSERT_NE(document->GetPrint(), nullptr);
        EXPECT_GE(document->GetPrint()->GetPageCount(), 1);
        EXPECT_TRUE(document->GetPathName().IsEmpty());
        EXPECT_FALSE(document->IsModified());
        frame->OnIdleUpdateCmdUI();
        EXPECT_EQ(Utf8(frame->GetWindowText()), "無題 - ソルヴァロ　英語 - 問題作成エディタ");
        auto* view = dynamic_cast<CTovikView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->GetCaret().GetNode(), nullptr);
        PressKey(view->GetWidget(), Qt::Key_A, "a", Qt::NoModifier);
        EXPECT_NE(WorksheetText(document).find(u'a'), std::u16string::npos);
        EXPECT_TRUE(document->IsModified());
        document->SetModifiedFlag(FALSE);
    }
}

// The format bar and the menu show the alignment commands of the writing
// direction of the worksheet in the window, whatever the one before had.
TEST_F(EditorShell, BarsFollowEveryOpenedAndNewWorksheet)
{
    struct Step {
        const char* file; // null: a new worksheet
        bool vertical;
    } steps[] = {{"vertical.qvp", true}, {"editor.qvp", false}, {"vertical.qvp", true}, {nullptr, false}};
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->ShowWindow(SW_SHOW);
    // The pictures of the alignment buttons and menu icons of each
    // direction, as a new horizontal worksheet and then a vertical one first
    // show them.
    auto pictures = [frame](bool icons) {
        std::vector<QImage> shown;
        for (UINT id : {ID_ALIGN_LEFT, ID_ALIGN_TOP, ID_ALIGN_CENTER, ID_ALIGN_RIGHT, ID_ALIGN_BOTTOM}) {
            QImage picture(16, 15, QImage::Format_RGB32);
            picture.fill(Qt::white);
            if (icons) {
                HICON icon = GetTovikApp()->GetMenuIconTable().FindIcon(id);
                const int index = frame->GetFormatBar().CommandToIndex(id);
                if (icon && (index >= 0 || id == ID_ALIGN_CENTER)) {
                    QPainter painter(&picture);
                    vako::ui::ToolkitIcon(icon).paint(&painter, picture.rect());
                }
            } else if (const int index = frame->GetFormatBar().CommandToIndex(id); index >= 0) {
                QAction* action = frame->GetFormatBar().GetToolkitBar()->actions().at(index);
                QPainter painter(&picture);
                action->icon().paint(&painter, picture.rect());
            }
            shown.push_back(picture);
        }
        return shown;
    };
    const std::vector<QImage> horizontalBar = pictures(false), horizontalIcons = pictures(true);
    // Each menu icon is the picture of its button.
    for (size_t i : {0, 3})
        EXPECT_TRUE(horizontalIcons[i] == horizontalBar[i]) << i;
    frame->SetVerticalBars(TRUE);
    const std::vector<QImage> verticalBar = pictures(false), verticalIcons = pictures(true);
    for (size_t i : {1, 4})
        EXPECT_TRUE(verticalIcons[i] == verticalBar[i]) << i;
    EXPECT_FALSE(verticalBar == horizontalBar);
    frame->SetVerticalBars(FALSE);
    EXPECT_TRUE(pictures(false) == horizontalBar);
    EXPECT_TRUE(pictures(true) == horizontalIcons);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.file ? step.file : "new");
        if (step.file) {
            ASSERT_NE(m_app->OpenDocumentFile(CopyFixture(step.file, step.file).c_str()), nullptr);
        } else {
            Document()->SetModifiedFlag(FALSE);
            frame->SendMessage(WM_COMMAND, ID_FILE_NEW, 0);
            vako::ui::ProcessPendingEvents();
        }
        ASSERT_NE(Document()->GetPrint(), nullptr);
        EXPECT_EQ(IsVerticalWriting() != FALSE, step.vertical);
        CFormatBar& bar = frame->GetFormatBar();
        const UINT first = step.vertical ? ID_ALIGN_TOP : ID_ALIGN_LEFT;
        const UINT other = step.vertical ? ID_ALIGN_LEFT : ID_ALIGN_TOP;
        EXPECT_GE(bar.CommandToIndex(first), 0);
        EXPECT_EQ(bar.CommandToIndex(other), -1);
        CString text;
        EXPECT_GT(frame->GetMenu()->GetMenuString(first, text, MF_BYCOMMAND), 0);
        EXPECT_EQ(Utf8(text), step.vertical ? "上寄せ" : "左寄せ");
        EXPECT_TRUE(pictures(false) == (step.vertical ? verticalBar : horizontalBar));
        EXPECT_TRUE(pictures(true) == (step.vertical ? verticalIcons : horizontalIcons));
        if (const char* folder = std::getenv("VAKO_SCREEN_OUT")) {
            static int shot = 0;
            frame->GetWidget()->grab().save(QString::fromUtf8(folder) + QString("/bars-%1.png").arg(++shot));
        }
    }
}

// The text-colour drop-down: sixteen swatches a teacher can see and
// click, each item the measured 5 pixels plus the check-mark space wide and
// 16 high, the swatch 12 pixels square in the item's colour.
TEST_F(EditorShell, ColourDropDownItemsCanBeSeenAndClicked)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->ShowWindow(SW_SHOW);
    vako::ui::ProcessPendingEvents();
    QImage shown;
    std::vector<QRect> items;
    // The timers' context: a timer still pending when the test ends (an
    // assertion returned early, or the drop-down never showed) is dropped
    // with it instead of reaching the test's locals.
    QObject timerContext;
    std::function<void(int)> inspect = [&](int attempts) {
        QTimer::singleShot(20, &timerContext, [&, attempts] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                if (attempts > 0)
                    inspect(attempts - 1);
                return;
            }
            for (QAction* action : menu->actions())
                items.push_back(menu->actionGeometry(action));
            shown = menu->grab().toImage();
            if (const char* folder = std::getenv("VAKO_SCREEN_OUT"))
                shown.save(QString::fromUtf8(folder) + "/text-colours.png");
            menu->close();
        });
    };
    inspect(200);
    frame->SendMessage(WM_COMMAND, ID_TEXT_COLOR, 0);
    ASSERT_EQ(items.size(), 16u);
    for (const QRect& item : items) {
        EXPECT_GE(item.width(), 5 + 12);
        EXPECT_EQ(item.height(), 16);
    }
    // The sixth swatch is red through 12 x 12 pixels.
    const QRect red = items[5];
    int redPixels = 0;
    for (int y = red.top(); y <= red.bottom(); ++y)
        for (int x = red.left(); x <= red.right(); ++x)
            redPixels += shown.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_GE(redPixels, 12 * 12);
}

// The format bar's size box, as wide as its place on the bar, shows every
// size of its list whole in its own font.
TEST_F(EditorShell, FontSizeBoxShowsEverySizeWhole)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->ShowWindow(SW_SHOW);
    vako::ui::ProcessPendingEvents();
    auto* box = qobject_cast<QComboBox*>(frame->GetFormatBar().GetFontSizeCombo().GetWidget());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->lineEdit(), nullptr);
    EXPECT_EQ(box->currentText(), "10.5");
    const QLineEdit& field = *box->lineEdit();
    const int room = field.contentsRect().width() - field.textMargins().left() - field.textMargins().right() - 4;
    for (int i = 0; i < box->count(); ++i)
        EXPECT_LE(QFontMetrics(field.font()).horizontalAdvance(box->itemText(i)), room) << box->itemText(i).toStdString() << " in " << field.font().family().toStdString() << " " << field.font().pixelSize() << " px, box " << box->width();
}

} // namespace
} // namespace editor_test

// A window placement saved on a larger screen (1100 × 800 at (251, 220),
// read on a 1366 × 768 one) came back partly off the screen, the status
// bar out of reach: the frame keeps it inside the work area, shrinking it
// where it is larger, and moving it in only as far as it must.
TEST_F(EditorShell, RestoredPlacementStaysWithinTheWorkArea)
{
    ASSERT_TRUE(Start());
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    struct Case {
        const char* name;
        RECT saved;
        RECT expected;
    };
    const int right = area.right() + 1, bottom = area.bottom() + 1;
    const Case cases[] = {
        {"larger than the screen, below and right", {251, 220, 251 + right + 300, 220 + bottom + 200},
         {area.left(), area.top(), right, bottom}},
        {"hanging off the bottom right", {right - 350, bottom - 200, right + 50, bottom + 100},
         {right - 400, bottom - 300, right, bottom}},
        {"hanging off the top left", {area.left() - 90, area.top() - 90, area.left() + 310, area.top() + 210},
         {area.left(), area.top(), area.left() + 400, area.top() + 300}},
        {"inside", {area.left() + 10, area.top() + 20, area.left() + 310, area.top() + 220},
         {area.left() + 10, area.top() + 20, area.left() + 310, area.top() + 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved as the program ends, read as it starts again.
        m_app->m_rcInitial = c.saved;
        m_app->m_bMaximized = 0;
        ASSERT_TRUE(Start());
        RECT placed{};
        Frame()->GetWindowRect(&placed);
        EXPECT_EQ(placed.left, c.expected.left);
        EXPECT_EQ(placed.top, c.expected.top);
        EXPECT_EQ(placed.right, c.expected.right);
        EXPECT_EQ(placed.bottom, c.expected.bottom);
    }
}
