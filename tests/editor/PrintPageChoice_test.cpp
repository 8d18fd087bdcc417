// The pages chosen in the print dialog are the pages printed: the first and
// last page, the page field (single pages and runs), the page set (odd or
// even pages) and the reverse order, on the dialog's PDF file and on a print
// system's queue; a page the worksheet does not have, or a first page after
// the last, is refused in Japanese and nothing is printed. Each print starts
// from the dialog's defaults. Paper other than the worksheet's, chosen in the
// printer setup or in the dialog's properties, is never dropped or cut
// without a word.
// The dialogs' texts are all Japanese, the toolkit's own included.
// The queue tests run beside a scheduler of their own (OwnPrintSystem.sh,
// which names its queue in VAKO_TEST_QUEUE) and are skipped without one.
#include "OpenedWorksheets.h"
#include "editor/CTovikView.h"

#include "editor/CTovikDoc.h"
#include "model/CEditPrint.h"
#include "platform/CodePage.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDialogs.h"
#include "tests/editor/RepeatingCall.h"
#include "tests/support/ShellOutput.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace print_page_choice_tests {

namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name)
{
    return opened_worksheets::ProjectFile("tests/printfile/fixtures/" + name);
}

int PdfPageCount(const std::string& path)
{
    const std::string info = ShellOutput("pdfinfo '" + path + "' 2>/dev/null");
    int pages = 0;
    if (const size_t at = info.find("Pages:"); at != std::string::npos)
        std::sscanf(info.c_str() + at, "Pages: %d", &pages);
    return pages;
}

// The words of each page of a PDF file, one string a page.
std::vector<std::string> PdfPageTexts(const std::string& path)
{
    std::vector<std::string> texts;
    for (int page = 1, pages = PdfPageCount(path); page <= pages; ++page) {
        const std::string raw = ShellOutput("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                            " '" + path + "' - 2>/dev/null");
        std::string words;
        for (char c : raw) {
            if (std::isspace(static_cast<unsigned char>(c)))
                continue;
            words += c;
        }
        texts.push_back(words);
    }
    return texts;
}

// The size of a PDF file's first page, in points (width, height).
std::pair<int, int> PdfPageSize(const std::string& path)
{
    const std::string info = ShellOutput("pdfinfo '" + path + "' 2>/dev/null");
    double width = 0;
    double height = 0;
    if (const size_t at = info.find("Page size:"); at != std::string::npos)
        std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &width, &height);
    return {int(width + 0.5), int(height + 0.5)};
}

// One way of choosing pages in the print dialog, and what it must print.
struct Choice {
    const char* name;
    std::function<void(QPrintDialog*)> choose;
    std::vector<int> printed; // pages, from 1; empty: refused
    const char* refusal = ""; // a part of the Japanese message
};

void ChoosePageField(QPrintDialog* dialog, const char* pages)
{
    auto* field = dialog->findChild<QRadioButton*>("pagesRadioButton");
    auto* text = dialog->findChild<QLineEdit*>("pagesLineEdit");
    ASSERT_TRUE(field && text);
    EXPECT_TRUE(field->isEnabled()) << "the page field cannot be chosen";
    field->setChecked(true);
    text->setText(QString::fromUtf8(pages));
}

void ChooseFirstToLast(QPrintDialog* dialog, int first, int last)
{
    auto* range = dialog->findChild<QRadioButton*>("printRange");
    auto* from = dialog->findChild<QSpinBox*>("from");
    auto* to = dialog->findChild<QSpinBox*>("to");
    ASSERT_TRUE(range && from && to);
    range->setChecked(true);
    from->setValue(first);
    to->setValue(last);
    EXPECT_EQ(to->value(), last) << "the dialog does not offer page " << last;
}

// The dialog's own PDF file output, chosen at the end of its printer list.
void ChoosePdfFile(QPrintDialog* dialog, const std::string& path)
{
    auto* printers = dialog->findChild<QComboBox*>("printers");
    auto* file = dialog->findChild<QLineEdit*>("filename");
    ASSERT_TRUE(printers && file);
    printers->setCurrentIndex(printers->count() - 1);
    file->setText(QString::fromStdString(path));
}

void ChooseReverseOrder(QPrintDialog* dialog)
{
    auto* reverse = dialog->findChild<QCheckBox*>("reverse");
    ASSERT_TRUE(reverse);
    ASSERT_TRUE(reverse->isEnabled());
    reverse->setChecked(true);
}

// Chooses in a dialog's page setup part the paper equivalent to size,
// portrait.
void ChoosePaper(QWidget* dialog, QPageSize::PageSizeId size)
{
    auto* sizes = dialog->findChild<QComboBox*>("pageSizeCombo");
    ASSERT_TRUE(sizes);
    const int index = [&] {
        for (int i = 0; i < sizes->count(); ++i) {
            if (sizes->itemData(i).value<QPageSize>().isEquivalentTo(QPageSize(size)))
                return i;
        }
        return -1;
    }();
    ASSERT_GE(index, 0) << "no paper " << QPageSize::name(size).toStdString() << " to choose";
    sizes->setCurrentIndex(index);
    if (auto* portrait = dialog->findChild<QRadioButton*>("portrait"))
        portrait->click();
}

void ChoosePageSet(QPrintDialog* dialog, int set)
{
    auto* pageSet = dialog->findChild<QComboBox*>("pageSetCombo");
    ASSERT_TRUE(pageSet);
    EXPECT_TRUE(pageSet->isEnabled()) << "the page set cannot be chosen";
    pageSet->setCurrentIndex(set);
}

class PrintPageChoice : public ::testing::Test {
protected:
    PrintPageChoice()
    {
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
        fs::create_directories(m_dir);
    }
    ~PrintPageChoice() override
    {
        m_view.reset();
        if (!std::getenv("VAKO_KEEP_TEST_OUTPUT"))
            fs::remove_all(m_dir);
    }

    CEditPrint& Root() { return *m_doc.GetPrint(); }

    // The worksheet of three pages, each with words of its own.
    void OpenThreePages()
    {
        ASSERT_TRUE(m_doc.OnOpenDocument(Fixture("editor.qvp").c_str()));
        m_view = std::make_unique<CTovikView>();
        m_view->SetTovikDocument(&m_doc);
        m_view->ResetEditState();
        m_view->GetCaret().PutBefore(Root().GetEditChild(0)->FirstCaretLeaf());
        m_view->LayoutDocument();
        ASSERT_EQ(Root().GetPageCount(), 3);
    }

    // Main questions added at the caret until the worksheet has one page
    // more.
    void AddAPage()
    {
        const LONG pages = Root().GetPageCount();
        for (int i = 0; i < 400 && Root().GetPageCount() == pages; ++i) {
            Root().InsertMainQuestion(&m_view->GetCaret(), nullptr);
            m_view->LayoutDocument();
        }
        ASSERT_EQ(Root().GetPageCount(), pages + 1);
    }

    // The words of every page as printed without a dialog, each page's own.
    std::vector<std::string> EveryPage()
    {
        const std::string path = (m_dir / "every-page.pdf").string();
        QPrinter* printer = m_app.GetPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(path));
        const LONG count = Root().GetPageCount();
        EXPECT_EQ(m_view->OnFilePrint(TRUE), count);
        const std::vector<std::string> pages = PdfPageTexts(path);
        EXPECT_EQ(LONG(pages.size()), count);
        for (size_t i = 0; i < pages.size(); ++i) {
            for (size_t j = i + 1; j < pages.size(); ++j)
                EXPECT_NE(pages[i], pages[j]) << "pages " << i + 1 << " and " << j + 1 << " read the same";
        }
        return pages;
    }

    // Prints through the print dialog as choice chooses: the pages the
    // print holds are compared by their words with every page's. A refused
    // choice shows a message, the dialog stays, and is then cancelled.
    // printed: the PDF file the print made (read once the print ends).
    void PrintChoosing(const Choice& choice, const std::vector<std::string>& every,
                       const std::function<std::string()>& printed)
    {
        SCOPED_TRACE(choice.name);
        bool chosen = false;
        QString message;
        int maximum = 0;
        CRepeatingCall answer([&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                message = box->windowTitle() + "\n" + box->text();
                box->accept();
            } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                if (chosen) {
                    if (!message.isEmpty())
                        dialog->reject();
                    return;
                }
                chosen = true;
                if (auto* to = dialog->findChild<QSpinBox*>("to"))
                    maximum = to->maximum();
                choice.choose(dialog);
                // As the print button does, from the dialog's own loop.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            }
        });
        const int result = m_view->OnFilePrint(FALSE);
        EXPECT_EQ(maximum, Root().GetPageCount()) << "the last page the dialog offers";
        if (choice.printed.empty()) {
            EXPECT_EQ(result, -1);
            EXPECT_TRUE(message.contains(QString::fromUtf8(choice.refusal))) << message.toStdString();
            // Japanese, the toolkit's English nowhere.
            EXPECT_FALSE(message.contains("syntax") || message.contains("Invalid")) << message.toStdString();
            return;
        }
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        EXPECT_EQ(result, int(choice.printed.size()));
        const std::vector<std::string> pages = PdfPageTexts(printed());
        ASSERT_EQ(pages.size(), choice.printed.size());
        for (size_t i = 0; i < pages.size(); ++i)
            EXPECT_EQ(pages[i], every[size_t(choice.printed[i] - 1)]) << "printed page " << i + 1;
    }

    // The ways of choosing pages that hold on every printer.
    static std::vector<Choice> Choices()
    {
        return {
            {"the page field, the last page", [](QPrintDialog* d) { ChoosePageField(d, "3"); }, {3}},
            {"the page field, a page and a run", [](QPrintDialog* d) { ChoosePageField(d, "1, 3-3"); }, {1, 3}},
            {"the page field in full-width figures", [](QPrintDialog* d) { ChoosePageField(d, "２－３"); }, {2, 3}},
            {"first to last page", [](QPrintDialog* d) { ChooseFirstToLast(d, 2, 3); }, {2, 3}},
            {"the even pages", [](QPrintDialog* d) { ChoosePageSet(d, 2); }, {2}},
            {"the odd pages of a page list",
             [](QPrintDialog* d) {
                 ChoosePageField(d, "2-3");
                 ChoosePageSet(d, 1);
             },
             {3}},
            {"the even pages of first to last page",
             [](QPrintDialog* d) {
                 ChooseFirstToLast(d, 2, 3);
                 ChoosePageSet(d, 2);
             },
             {2}},
            {"a page that does not exist", [](QPrintDialog* d) { ChoosePageField(d, "2,4"); }, {},
             "4 ページはありません"},
            {"a page field that is no page list", [](QPrintDialog* d) { ChoosePageField(d, "2-"); }, {},
             "ページ指定として読み取れません"},
            {"a first page after the last", [](QPrintDialog* d) { ChooseFirstToLast(d, 3, 1); }, {},
             "先頭のページ (3) が末尾のページ (1) より後ろにあります"},
            {"every page in reverse order", [](QPrintDialog* d) { ChooseReverseOrder(d); }, {3, 2, 1}},
            {"the page field in reverse order",
             [](QPrintDialog* d) {
                 ChoosePageField(d, "1,3");
                 ChooseReverseOrder(d);
             },
             {3, 1}},
            {"the odd pages in reverse order",
             [](QPrintDialog* d) {
                 ChoosePageSet(d, 1);
                 ChooseReverseOrder(d);
             },
             {3, 1}},
        };
    }

    fs::path m_dir = fs::temp_directory_path() / ("vako-page-choice-" + std::to_string(::getpid()));
    CWinApp m_app{"Vako"};
    CTovikDoc m_doc;
    std::unique_ptr<CTovikView> m_view;
};

TEST_F(PrintPageChoice, ThePdfFilePrintsExactlyTheChosenPages)
{
    OpenThreePages();
    const std::vector<std::string> every = EveryPage();
    const std::string path = (m_dir / "chosen.pdf").string();
    auto toFile = [&](Choice choice) {
        fs::remove(path);
        choice.choose = [&path, choose = choice.choose](QPrintDialog* d) {
            ChoosePdfFile(d, path);
            choose(d);
        };
        return choice;
    };
    for (const Choice& choice : Choices()) {
        PrintChoosing(toFile(choice), every, [&] { return path; });
        if (choice.printed.empty()) {
            EXPECT_FALSE(fs::exists(path));
        }
    }
    AddAPage();
    const std::vector<std::string> grown = EveryPage();
    PrintChoosing(toFile({"a page an edit added", [](QPrintDialog* d) { ChoosePageField(d, "3-4"); }, {3, 4}}), grown,
                  [&] { return path; });
}

// Copies to the dialog's PDF file: the file holds every copy, one whole
// set after another when collated, else each page's copies together, in
// the order and of the pages chosen.
TEST_F(PrintPageChoice, ThePdfFileHoldsEveryCopy)
{
    const auto copies = [](int count, bool collated) {
        return [count, collated](QPrintDialog* d) {
            auto* copies = d->findChild<QSpinBox*>("copies");
            auto* collate = d->findChild<QCheckBox*>("collate");
            ASSERT_TRUE(copies && collate);
            copies->setValue(count);
            EXPECT_EQ(copies->value(), count) << "copies offered for the file";
            collate->setChecked(collated);
        };
    };
    const auto both = [](auto first, auto second) {
        return [first, second](QPrintDialog* d) {
            first(d);
            second(d);
        };
    };
    OpenThreePages();
    const std::vector<std::string> every = EveryPage();
    const std::string path = (m_dir / "copies.pdf").string();
    const Choice choices[] = {
        {"two copies, collated", copies(2, true), {1, 2, 3, 1, 2, 3}},
        {"two copies, not collated", copies(2, false), {1, 1, 2, 2, 3, 3}},
        {"three copies of a page list in reverse order, not collated",
         both(copies(3, false),
              [](QPrintDialog* d) {
                  ChoosePageField(d, "1,3");
                  ChooseReverseOrder(d);
              }),
         {3, 3, 3, 1, 1, 1}},
        {"two copies of the even pages, collated",
         both(copies(2, true), [](QPrintDialog* d) { ChoosePageSet(d, 2); }), {2, 2}},
    };
    for (const Choice& choice : choices) {
        fs::remove(path);
        Choice toFile = choice;
        toFile.choose = [&path, choose = choice.choose](QPrintDialog* d) {
            ChoosePdfFile(d, path);
            choose(d);
        };
        PrintChoosing(toFile, every, [&] { return path; });
    }
}

// The status bar's page pane names the page the caret stands on, not how
// many pages there are: 1 on the first page of a longer worksheet.
TEST_F(PrintPageChoice, ThePagePaneNamesTheCaretsPage)
{
    OpenThreePages();
    EXPECT_EQ(AnsiToUtf8(m_view->PagePaneText().str()), "  1ページ");
    CEditNode* last = Root().GetEditChild(Root().GetChildCount() - 1);
    m_view->GetCaret().PutBefore(last->LastCaretLeaf());
    EXPECT_EQ(AnsiToUtf8(m_view->PagePaneText().str()), "  3ページ");
}

// The scheduler's queue writes each job to a file; a job is done when the
// file is written and the queue holds no job.
class PrintPageChoiceOnQueue : public PrintPageChoice {
protected:
    void SetUp() override
    {
        const char* queue = std::getenv("VAKO_TEST_QUEUE");
        const char* output = std::getenv("VAKO_TEST_QUEUE_OUTPUT");
        if (!queue || !output)
            GTEST_SKIP() << "no print system of the test's own (run through OwnPrintSystem.sh)";
        m_queue = queue;
        m_output = output;
    }

    std::string TakeJob(const std::string& name)
    {
        const std::string kept = (m_dir / name).string();
        for (int i = 0; i < 600; ++i) {
            if (fs::exists(m_output) && fs::file_size(m_output) > 0 &&
                ShellOutput("lpstat -o '" + m_queue + "' 2>/dev/null").empty()) {
                fs::rename(m_output, kept);
                return kept;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << "gave up after 60 s waiting for the job of " << name;
        return kept;
    }

    void OnQueue()
    {
        QPrinter* printer = m_app.GetPrinter();
        printer->setOutputFormat(QPrinter::NativeFormat);
        printer->setPrinterName(QString::fromStdString(m_queue));
    }

    std::string m_queue;
    std::string m_output;
};

TEST_F(PrintPageChoiceOnQueue, TheQueuePrintsExactlyTheChosenPages)
{
    OpenThreePages();
    const std::vector<std::string> every = EveryPage();
    int job = 0;
    for (const Choice& choice : Choices()) {
        fs::remove(m_output);
        OnQueue();
        PrintChoosing(choice, every, [&] { return TakeJob("job-" + std::to_string(++job) + ".pdf"); });
        if (choice.printed.empty()) {
            EXPECT_FALSE(fs::exists(m_output)) << "a refused choice sent a job";
        }
    }
}

// A print with two copies, last page first, of pages 2 and 3 leaves the
// next print nothing of it: the dialog opens on one copy, first page first,
// every page, and prints just that.
TEST_F(PrintPageChoiceOnQueue, EachPrintStartsFromTheDialogsDefaults)
{
    OpenThreePages();
    const std::vector<std::string> every = EveryPage();
    fs::remove(m_output);
    OnQueue();
    bool chosen = false;
    {
        CRepeatingCall choose([&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || chosen)
                return;
            chosen = true;
            auto* copies = dialog->findChild<QSpinBox*>("copies");
            ASSERT_TRUE(copies);
            copies->setValue(2);
            ChooseReverseOrder(dialog);
            ChoosePageField(dialog, "2-3");
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        EXPECT_EQ(m_view->OnFilePrint(FALSE), 2);
    }
    const std::vector<std::string> first = PdfPageTexts(TakeJob("two-copies.pdf"));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), every[2]) << "the last chosen page comes first";
    EXPECT_EQ(first.size() % 2, 0u);

    fs::remove(m_output);
    OnQueue();
    const Choice asOpened{"the dialog as it opens",
                          [](QPrintDialog* d) {
                              auto* copies = d->findChild<QSpinBox*>("copies");
                              auto* reverse = d->findChild<QCheckBox*>("reverse");
                              auto* all = d->findChild<QRadioButton*>("printAll");
                              ASSERT_TRUE(copies && reverse && all);
                              EXPECT_EQ(copies->value(), 1);
                              EXPECT_FALSE(reverse->isChecked());
                              EXPECT_TRUE(all->isChecked());
                          },
                          {1, 2, 3}};
    PrintChoosing(asOpened, every, [&] { return TakeJob("as-opened.pdf"); });
}

// The A4 worksheet's paper is the print's: a B5 or B4 chosen in the printer
// setup as it opens is said not to be used, and the job is the whole A4
// worksheet; also on a printer whose unprintable edges are wider than the
// margins the setup opens with (the toolkit would keep its paper then).
TEST_F(PrintPageChoiceOnQueue, PaperOfThePrinterSetupIsNotDroppedWithoutAWord)
{
    const char* edges = std::getenv("VAKO_TEST_EDGES_QUEUE");
    const char* edgesOutput = std::getenv("VAKO_TEST_EDGES_QUEUE_OUTPUT");
    ASSERT_TRUE(edges && edgesOutput) << "OwnPrintSystem.sh names a queue with unprintable edges";
    struct SetupCase {
        std::string queue;
        std::string output;
        QPageSize::PageSizeId paper;
        const char* named;
    };
    const SetupCase cases[] = {
        {m_queue, m_output, QPageSize::JisB5, "B5"},
        {edges, edgesOutput, QPageSize::JisB5, "B5"},
        {edges, edgesOutput, QPageSize::JisB4, "B4"},
    };
    OpenThreePages();
    const std::vector<std::string> every = EveryPage();
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.queue + " " + c.named);
        m_queue = c.queue;
        m_output = c.output;
        OnQueue();
        int setups = 0;
        vako::ui::CScriptedMessageBox boxes;
        {
            CRepeatingCall answer([&] {
                auto* setup = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
                if (setup && setups == 0) {
                    ++setups;
                    ChoosePaper(setup, c.paper);
                    QMetaObject::invokeMethod(setup, "accept", Qt::QueuedConnection);
                }
            });
            EXPECT_TRUE(m_view->OnCmdMsg(ID_FILE_PRINT_SETUP, CN_COMMAND, nullptr));
            // The dialog opens, and the box after it, once the print system
            // has answered, asked away from the window's thread.
            QElapsedTimer waited;
            waited.start();
            while (boxes.Shown().empty() && waited.elapsed() < 60000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        EXPECT_EQ(setups, 1);
        ASSERT_EQ(boxes.Shown().size(), 1u) << "the teacher is told";
        const std::string message = AnsiToUtf8(boxes.Shown().front().text);
        EXPECT_TRUE(message.find(c.named) != std::string::npos && message.find("A4") != std::string::npos) << message;

        fs::remove(m_output);
        OnQueue();
        const Choice asOpened{"every page", [](QPrintDialog*) {}, {1, 2, 3}};
        std::string job;
        PrintChoosing(asOpened, every, [&] { return job = TakeJob("after-setup-" + c.queue + ".pdf"); });
        EXPECT_EQ(PdfPageSize(job), std::make_pair(595, 842)) << "the worksheet's A4";
    }
}

// Paper chosen in the print dialog's properties: one that holds the A4
// page prints it whole; one that would cut it is asked about before
// anything is printed, and printed only when the teacher says so.
TEST_F(PrintPageChoiceOnQueue, PaperOfThePropertiesThatCutsThePageIsAskedAbout)
{
    struct PaperCase {
        const char* name;
        QPageSize::PageSizeId paper;
        int answer;              // to the question; 0: no question
        std::pair<int, int> job; // points; none: nothing printed
    } cases[] = {
        {"B4 holds the page", QPageSize::JisB4, 0, {729, 1032}},
        {"B5, not printed", QPageSize::JisB5, IDNO, {}},
        {"B5, printed as the teacher said", QPageSize::JisB5, IDYES, {516, 729}},
    };
    OpenThreePages();
    const std::vector<std::string> every = EveryPage();
    for (const PaperCase& paperCase : cases) {
        SCOPED_TRACE(paperCase.name);
        fs::remove(m_output);
        OnQueue();
        enum { kOpenProperties, kInProperties, kChosen, kPrinting, kDone } step = kOpenProperties;
        vako::ui::CScriptedMessageBox boxes;
        boxes.QueueAnswer(paperCase.answer);
        {
            CRepeatingCall drive([&] {
                QWidget* modal = QApplication::activeModalWidget();
                if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
                    if (step == kOpenProperties) {
                        step = kInProperties;
                        auto* properties = dialog->findChild<QAbstractButton*>("properties");
                        ASSERT_TRUE(properties);
                        QMetaObject::invokeMethod(properties, "click", Qt::QueuedConnection);
                    } else if (step == kChosen) {
                        step = kPrinting;
                        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                    } else if (step == kPrinting && !boxes.Shown().empty()) {
                        // Back in the dialog after the question.
                        step = kDone;
                        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                    }
                } else if (auto* properties = qobject_cast<QDialog*>(modal); properties && step == kInProperties) {
                    step = kChosen;
                    ChoosePaper(properties, paperCase.paper);
                    QMetaObject::invokeMethod(properties, "accept", Qt::QueuedConnection);
                }
            });
            const int printed = m_view->OnFilePrint(FALSE);
            EXPECT_EQ(printed, paperCase.job.first ? 3 : -1);
        }
        const std::string question = boxes.Shown().empty() ? std::string() : AnsiToUtf8(boxes.Shown().front().text);
        EXPECT_EQ(boxes.Shown().size(), paperCase.answer ? 1u : 0u) << question;
        if (!question.empty()) {
            EXPECT_TRUE(question.find("B5") != std::string::npos && question.find("A4") != std::string::npos)
                << question;
        }
        if (!paperCase.job.first) {
            EXPECT_FALSE(fs::exists(m_output)) << "printed although the teacher said no";
            continue;
        }
        const std::string job = TakeJob(std::string("paper-") + QPageSize::key(paperCase.paper).toStdString() + ".pdf");
        EXPECT_EQ(PdfPageSize(job), paperCase.job);
        if (!paperCase.answer) {
            EXPECT_EQ(PdfPageTexts(job), every) << "the whole page on the paper";
        }
    }
}

// The texts a dialog shows or may show (hidden parts included: the toolkit
// shows them for some printers): labels, buttons, group and tab titles,
// list entries and tips, each with the widget's name. The names the print
// system gives (the printers, their location and make) are left out.
std::vector<std::string> DialogTexts(QWidget* dialog)
{
    std::vector<std::string> texts;
    auto add = [&texts](const QObject* widget, const QString& text) {
        if (!text.isEmpty())
            texts.push_back(widget->objectName().toStdString() + ": " + text.toStdString());
    };
    add(dialog, dialog->windowTitle());
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (name == "printers" || name == "type" || name == "location")
            continue;
        add(widget, widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(widget, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(widget, button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            add(widget, group->title());
        else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(widget, tabs->tabText(i));
        } else if (auto* list = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < list->count(); ++i)
                add(widget, list->itemText(i));
        }
    }
    return texts;
}

// A word of three Latin letters or more, other than the paper names and
// the format the dialog writes (A4, B4 (JIS), PDF).
bool HasEnglishWord(const std::string& text)
{
    const size_t colon = text.find(": ");
    std::string word;
    for (size_t i = colon + 2; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += c;
            continue;
        }
        if (word.size() >= 3 && word != "JIS" && word != "PDF")
            return true;
        word.clear();
    }
    return false;
}

class PrintDialogLanguage : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("VAKO_TEST_QUEUE"))
            GTEST_SKIP() << "no print system of the test's own (run through OwnPrintSystem.sh)";
        vako::qt::EnsureWidgetApplication();
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPrinterName(QString::fromUtf8(std::getenv("VAKO_TEST_QUEUE")));
    }

    // Every English text of the dialog the call opens, and of the dialogs
    // the buttons named in opened open from it.
    std::vector<std::string> EnglishIn(const std::function<void()>& open, std::vector<const char*> opened = {})
    {
        std::vector<std::string> english;
        std::vector<QWidget*> seen;
        std::vector<QWidget*> closing;
        CRepeatingCall answer([&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || std::find(closing.begin(), closing.end(), dialog) != closing.end())
                return;
            // Back from the dialog it opened: closed.
            if (std::find(seen.begin(), seen.end(), dialog) != seen.end()) {
                closing.push_back(dialog);
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                return;
            }
            seen.push_back(dialog);
            for (const std::string& text : DialogTexts(dialog)) {
                if (HasEnglishWord(text))
                    english.push_back(text);
            }
            QAbstractButton* next = nullptr;
            while (!opened.empty() && !next) {
                next = dialog->findChild<QAbstractButton*>(opened.front());
                opened.erase(opened.begin());
            }
            if (next) {
                QMetaObject::invokeMethod(next, "click", Qt::QueuedConnection);
            } else {
                closing.push_back(dialog);
                QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            }
        });
        open();
        m_dialogsSeen = int(seen.size());
        return english;
    }

    std::unique_ptr<QPrinter> m_printer;
    int m_dialogsSeen = 0;
};

TEST_F(PrintDialogLanguage, ThePrintAndPageSetupDialogsSpeakJapanese)
{
    const std::vector<std::string> print =
        EnglishIn([this] { vako::ui::ExecPrintDialog(m_printer.get(), nullptr, 1, 3); }, {"properties"});
    EXPECT_EQ(m_dialogsSeen, 2) << "the print dialog and its properties";
    EXPECT_TRUE(print.empty()) << ::testing::PrintToString(print);
    const std::vector<std::string> pageSetup = EnglishIn([this] { vako::ui::ExecPageSetupDialog(m_printer.get(), nullptr); });
    EXPECT_EQ(m_dialogsSeen, 1);
    EXPECT_TRUE(pageSetup.empty()) << ::testing::PrintToString(pageSetup);
}

} // namespace

} // namespace print_page_choice_tests
