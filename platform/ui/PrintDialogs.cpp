#include "platform/ui/PrintDialogs.h"

#include "platform/CodePage.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintSystem.h"
#include "platform/ui/PrintSystemNotice.h"

#include <QChildEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace vako::ui {

namespace {

// The options a print system's queue is sent with a job, as name and value
// one after the other; the toolkit's print dialog hands the print system
// the pages to print among them.
constexpr auto kPrintSystemOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The pages of the document the teacher chose, or why the choice is
// refused.
struct PageChoice {
    QPageRanges pages; // empty: every page
    QString refusal;
};

// Reads the page field: page numbers and runs of pages ("3,5-7,9"), in
// half-width or full-width figures, each page from minPage to maxPage.
PageChoice ReadPageField(const QString& field, int minPage, int maxPage)
{
    const QString text = field.normalized(QString::NormalizationForm_KC).simplified().remove(' ');
    const QString unreadable = QString::fromUtf8("「%1」はページ指定として読み取れません。\n"
                                                 "ページ番号はカンマ (,) で区切り、続くページは最初と最後のページ番号を"
                                                 "ハイフン (-) でつないで、1,3-5 のように指定してください。")
                                   .arg(field.trimmed());
    PageChoice choice;
    if (text.isEmpty())
        return {{}, unreadable};
    for (const QString& item : text.split(',')) {
        const QStringList ends = item.split('-');
        bool firstRead = false;
        bool lastRead = false;
        const int first = ends.value(0).toInt(&firstRead);
        const int last = ends.size() == 2 ? ends[1].toInt(&lastRead) : first;
        if (ends.size() > 2 || !firstRead || (ends.size() == 2 && !lastRead) || first > last)
            return {{}, unreadable};
        for (const int page : {first, last}) {
            if (page < minPage || page > maxPage)
                return {{}, QString::fromUtf8("%1 ページはありません。%2 から %3 までのページを指定してください。")
                                .arg(page)
                                .arg(minPage)
                                .arg(maxPage)};
        }
        choice.pages.addRange(first, last);
    }
    return choice;
}

// Reads the first and last page fields (先頭, 末尾), each page from minPage
// to maxPage.
PageChoice ReadFirstToLast(int from, int to, int minPage, int maxPage)
{
    if (from > to)
        return {{},
                QString::fromUtf8("先頭のページ (%1) が末尾のページ (%2) より後ろにあります。"
                                  "先頭には、末尾と同じかそれより前のページを指定してください。")
                    .arg(from)
                    .arg(to)};
    return ReadPageField(QString("%1-%2").arg(from).arg(to), minPage, maxPage);
}

// The pages of runs that the page set (0 every page, 1 the odd pages, 2
// the even pages) keeps.
QPageRanges KeepPageSet(const QPageRanges& runs, int pageSet)
{
    if (pageSet != 1 && pageSet != 2)
        return runs;
    QPageRanges kept;
    for (const QPageRanges::Range& run : runs.toRangeList()) {
        for (int page = run.from; page <= run.to; ++page) {
            if ((page % 2 == 1) == (pageSet == 1))
                kept.addPage(page);
        }
    }
    return kept;
}

// The print dialog that keeps the paper it opened with. Its properties
// dialog, made by the toolkit when the teacher opens it (or when the dialog
// is accepted), starts from the printer's default paper: when it shows, it
// is set to the kept paper; when it never showed, or was cancelled, the kept
// paper goes back on the printer after the toolkit wrote its own.
// The pages chosen in its range (all, first to last, or the page field) and
// page set are checked against the document's pages and printed by the
// program on every printer, the PDF file included: the printer is left
// with exactly those pages, and the print system is not asked to choose
// pages again from the pages it is sent.
class PaperKeepingPrintDialog final : public QPrintDialog {
public:
    PaperKeepingPrintDialog(QPrinter* printer, const QPageLayout& paper, QWidget* parent)
        : QPrintDialog(printer, parent), m_paper(paper)
    {
        installEventFilter(this);
        if (auto* printers = findChild<QComboBox*>("printers"))
            connect(printers, &QComboBox::currentIndexChanged, this, [this] { OfferPageChoices(); });
    }

    // The toolkit deletes the dialog's children, the properties among them,
    // after this part of the dialog is gone: they no longer report to it.
    ~PaperKeepingPrintDialog() override
    {
        removeEventFilter(this);
        for (QObject* child : children())
            child->removeEventFilter(this);
        if (m_properties)
            m_properties->disconnect(this);
    }

    void accept() override
    {
        const PageChoice choice = ChosenPages();
        if (!choice.refusal.isEmpty()) {
            QMessageBox::warning(this, windowTitle(), choice.refusal);
            return;
        }
        m_chosenPrinter = PrinterInList();
        // The toolkit reads the page field's pages from the printer before
        // it writes them there.
        printer()->setPageRanges(choice.pages);
        QPrintDialog::accept();
        if (result() != QDialog::Accepted)
            return;
        if (!m_paperChosen) {
            printer()->setPageSize(m_paper.pageSize());
            printer()->setPageOrientation(m_paper.orientation());
        }
        printer()->setPageRanges(choice.pages);
        printer()->setPrintRange(choice.pages.isEmpty() ? QPrinter::AllPages : QPrinter::PageRange);
        LeavePageChoiceToProgram();
    }

    // The printer the dialog was last accepted on; empty for the PDF file.
    const std::string& ChosenPrinter() const { return m_chosenPrinter; }

protected:
    void showEvent(QShowEvent* event) override
    {
        OfferPageChoices();
        QPrintDialog::showEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The properties dialog is still being made when it joins this
        // dialog; it is known for what it is once it shows.
        if (watched == this && event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
        } else if (watched != this && event->type() == QEvent::Show) {
            auto* properties = qobject_cast<QDialog*>(watched);
            if (properties && properties != m_properties)
                PropertiesShown(properties);
        }
        return QPrintDialog::eventFilter(watched, event);
    }

private:
    // The toolkit's list holds the print system's printers, then a
    // separator and the PDF file.
    std::string PrinterInList() const
    {
        auto* printers = findChild<QComboBox*>("printers");
        if (!printers || printers->currentIndex() < 0 || printers->currentIndex() >= printers->count() - 2)
            return {};
        return printers->currentText().toStdString();
    }

    // The toolkit offers the page field and the page set only to a print
    // system's queue, which it leaves to choose the pages; the program
    // prints the chosen pages itself, so they serve the PDF file as well.
    void OfferPageChoices()
    {
        if (auto* field = findChild<QRadioButton*>("pagesRadioButton"))
            field->setEnabled(true);
        if (auto* pageSet = findChild<QComboBox*>("pageSetCombo"))
            pageSet->setEnabled(true);
    }

    PageChoice ChosenPages() const
    {
        const int first = minPage();
        const int last = maxPage();
        PageChoice choice;
        auto* range = findChild<QRadioButton*>("printRange");
        auto* from = findChild<QSpinBox*>("from");
        auto* to = findChild<QSpinBox*>("to");
        auto* field = findChild<QRadioButton*>("pagesRadioButton");
        auto* fieldText = findChild<QLineEdit*>("pagesLineEdit");
        if (field && field->isChecked() && fieldText)
            choice = ReadPageField(fieldText->text(), first, last);
        else if (range && range->isChecked() && from && to)
            choice = ReadFirstToLast(from->value(), to->value(), first, last);
        if (!choice.refusal.isEmpty())
            return choice;
        auto* pageSet = findChild<QComboBox*>("pageSetCombo");
        if (pageSet && pageSet->isEnabled() && pageSet->currentIndex() > 0) {
            QPageRanges wanted = choice.pages;
            if (wanted.isEmpty())
                wanted.addRange(first, last);
            choice.pages = KeepPageSet(wanted, pageSet->currentIndex());
            if (choice.pages.isEmpty())
                choice.refusal = QString::fromUtf8("選んだ範囲には%1がありません。")
                                     .arg(pageSet->currentText());
        }
        return choice;
    }

    // The toolkit also sends the print system the chosen pages and page
    // set, which would choose again among the pages already chosen.
    void LeavePageChoiceToProgram()
    {
        QPrintEngine* engine = printer()->printEngine();
        const QStringList options = engine->property(kPrintSystemOptions).toStringList();
        QStringList kept;
        for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
            if (options[i] != "page-ranges" && options[i] != "page-set")
                kept << options[i] << options[i + 1];
        }
        if (kept.size() != options.size())
            engine->setProperty(kPrintSystemOptions, kept);
    }

    void PropertiesShown(QDialog* properties)
    {
        m_properties = properties;
        ShowPaperIn(properties, m_paper);
        connect(properties, &QDialog::finished, this, [this](int result) {
            m_paperChosen = m_paperChosen || result == QDialog::Accepted;
        });
        // Choosing another printer makes new properties, on that printer's
        // default paper again.
        connect(properties, &QObject::destroyed, this, [this] { m_paperChosen = false; });
    }

    QPageLayout m_paper;
    QPointer<QDialog> m_properties;
    bool m_paperChosen = false;
    std::string m_chosenPrinter;
};

// Every print starts from the dialog's defaults, as the print before it
// never chose for this one: every page, one copy, collated, first page
// first. Which printer, and its properties, stay as chosen last.
void StartFromDialogDefaults(QPrinter* printer)
{
    printer->setPrintRange(QPrinter::AllPages);
    printer->setPageRanges(QPageRanges());
    printer->setCopyCount(1);
    printer->setCollateCopies(true);
    printer->setPageOrder(QPrinter::FirstPageFirst);
}

// The paper and orientation the page setup part of a toolkit dialog shows;
// otherwise's where it shows none.
QPageLayout PaperShownIn(QWidget* dialog, const QPageLayout& otherwise)
{
    QPageLayout shown = otherwise;
    if (auto* sizes = dialog->findChild<QComboBox*>("pageSizeCombo")) {
        const QPageSize size = sizes->currentData().value<QPageSize>();
        if (size.isValid())
            shown.setPageSize(size);
    }
    for (const auto& [name, orientation] : {std::pair{"portrait", QPageLayout::Portrait},
                                             std::pair{"landscape", QPageLayout::Landscape},
                                             std::pair{"reversePortrait", QPageLayout::Portrait},
                                             std::pair{"reverseLandscape", QPageLayout::Landscape}}) {
        if (auto* button = dialog->findChild<QRadioButton*>(name); button && button->isChecked())
            shown.setOrientation(orientation);
    }
    return shown;
}

QSizeF PaperSize(const QPageLayout& paper) { return paper.fullRect(QPageLayout::Millimeter).size(); }

QString PaperName(const QPageLayout& paper)
{
    const QSizeF size = PaperSize(paper);
    return QString::fromStdString(PaperText(std::lround(size.width() * 100), std::lround(size.height() * 100)));
}

// The page is printed at its own size from the paper's top left corner:
// on paper narrower or shorter than the page, what passes the paper's
// right or bottom edge is not printed. The teacher is asked first; true
// when the print goes on.
bool PaperAgreed(const QPageLayout& paper, const QPageLayout& page)
{
    // Half a millimetre of slack for the print system's rounding.
    const bool narrower = PaperSize(paper).width() + 0.5 < PaperSize(page).width();
    const bool shorter = PaperSize(paper).height() + 0.5 < PaperSize(page).height();
    if (!narrower && !shorter)
        return true;
    const char* side = narrower && shorter ? "右側と下側" : narrower ? "右側" : "下側";
    const QString text = QString::fromUtf8("プリントのページ (%1) は、選んだ用紙 (%2) に収まりません。"
                                           "このまま印刷すると、ページの%3が用紙からはみ出して印刷されません。\n\n"
                                           "このまま印刷しますか？")
                             .arg(PaperName(page), PaperName(paper), QString::fromUtf8(side));
    return AfxMessageBox(Utf8ToAnsi(text.toStdString()).c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

} // namespace

bool ExecPrintDialog(QPrinter* printer, QWidget* parent, int minPage, int maxPage, std::string* chosenPrinter)
{
    StartFromDialogDefaults(printer);
    const QPageLayout paper = printer->pageLayout();
    PaperKeepingPrintDialog dialog(printer, paper, parent);
    dialog.setMinMax(minPage, maxPage);
    ShowPrintSystemNotice(&dialog);
    std::string schedulersDefault;
    const PrintRefusal gone = GoneDefaultRefusal(schedulersDefault);
    ShowGoneDefaultNotice(&dialog, gone,
                          printer->printerName().toStdString() == schedulersDefault ? schedulersDefault : std::string());
    // Paper that would cut the page goes back to the dialog unless the
    // teacher prints on it all the same.
    while (dialog.exec() == QDialog::Accepted) {
        if (chosenPrinter)
            *chosenPrinter = dialog.ChosenPrinter();
        if (PaperAgreed(printer->pageLayout(), paper))
            return true;
    }
    return false;
}

void ExecPageSetupDialog(QPrinter* printer, QWidget* parent)
{
    const QPageLayout paper = printer->pageLayout();
    QPageSetupDialog dialog(printer, parent);
    ShowPaperIn(&dialog, paper);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The toolkit hands the printer the paper with the margins the dialog
    // shows, and the printer keeps its own paper when they are narrower
    // than its unprintable edges (the dialog may open with none): the paper
    // chosen is given on its own, with the printer's edges.
    const QPageLayout chosen = PaperShownIn(&dialog, printer->pageLayout());
    if (!chosen.pageSize().isEquivalentTo(printer->pageLayout().pageSize()))
        printer->setPageSize(chosen.pageSize());
    if (chosen.orientation() != printer->pageLayout().orientation())
        printer->setPageOrientation(chosen.orientation());
}

std::string PaperText(long across, long down)
{
    struct Named {
        long shortSide;
        long longSide;
        const char* name;
    };
    static constexpr Named kNamed[] = {
        {29700, 42000, "A3"}, {21000, 29700, "A4"}, {14800, 21000, "A5"},
        {25700, 36400, "B4"}, {18200, 25700, "B5"}, {21590, 27940, "レター"},
    };
    const long shortSide = std::min(across, down);
    const long longSide = std::max(across, down);
    const char* side = across > down ? " 横" : " 縦";
    for (const Named& named : kNamed) {
        if (std::abs(named.shortSide - shortSide) <= 100 && std::abs(named.longSide - longSide) <= 100)
            return named.name + std::string(side);
    }
    return QString::fromUtf8("%1 × %2 mm")
        .arg(double(across) / 100, 0, 'f', 0)
        .arg(double(down) / 100, 0, 'f', 0)
        .toStdString();
}

void ShowPaperIn(QWidget* dialog, const QPageLayout& paper)
{
    // The toolkit's page setup widget: a combo box of paper sizes and a
    // radio button for each orientation, named in its form.
    if (auto* sizes = dialog->findChild<QComboBox*>("pageSizeCombo")) {
        for (int i = 0; i < sizes->count(); ++i) {
            const QPageSize size = sizes->itemData(i).value<QPageSize>();
            if (size.isValid() && (size.id() == paper.pageSize().id() || size.isEquivalentTo(paper.pageSize()))) {
                sizes->setCurrentIndex(i);
                break;
            }
        }
    }
    const char* side = paper.orientation() == QPageLayout::Landscape ? "landscape" : "portrait";
    if (auto* button = dialog->findChild<QRadioButton*>(side); button && !button->isChecked())
        button->click();
}

} // namespace vako::ui
