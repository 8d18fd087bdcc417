#include "platform/ui/PrintDialogs.h"

#include <QChildEvent>
#include <QComboBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>

namespace vako::ui {

namespace {

// The print dialog that keeps the paper it opened with. Its properties
// dialog, made by the toolkit when the teacher opens it (or when the dialog
// is accepted), starts from the printer's default paper: when it shows, it
// is set to the kept paper; when it never showed, or was cancelled, the kept
// paper goes back on the printer after the toolkit wrote its own.
class PaperKeepingPrintDialog final : public QPrintDialog {
public:
    PaperKeepingPrintDialog(QPrinter* printer, const QPageLayout& paper, QWidget* parent)
        : QPrintDialog(printer, parent), m_paper(paper)
    {
        installEventFilter(this);
    }

    void accept() override
    {
        QPrintDialog::accept();
        if (!m_paperChosen) {
            printer()->setPageSize(m_paper.pageSize());
            printer()->setPageOrientation(m_paper.orientation());
        }
    }

protected:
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
};

} // namespace

bool ExecPrintDialog(QPrinter* printer, QWidget* parent, int minPage, int maxPage)
{
    // A range chosen for one print is not kept for the next.
    printer->setPrintRange(QPrinter::AllPages);
    printer->setPageRanges(QPageRanges());
    const QPageLayout paper = printer->pageLayout();
    PaperKeepingPrintDialog dialog(printer, paper, parent);
    dialog.setMinMax(minPage, maxPage);
    return dialog.exec() == QDialog::Accepted;
}

void ExecPageSetupDialog(QPrinter* printer, QWidget* parent)
{
    const QPageLayout paper = printer->pageLayout();
    QPageSetupDialog dialog(printer, parent);
    ShowPaperIn(&dialog, paper);
    dialog.exec();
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
