#include "tests/support/ToolkitFileDialogScript.h"

#include "tests/support/EscapeCancels.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTimer>

void ChooseTypeAndAccept(int type, const char* typedUtf8, int attempts)
{
    const QString typed = typedUtf8 ? QString::fromUtf8(typedUtf8) : QString();
    QTimer::singleShot(20, [type, typed, attempts] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (attempts > 0)
                ChooseTypeAndAccept(type, typed.isNull() ? nullptr : typed.toUtf8().constData(), attempts - 1);
            return;
        }
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (!types || !name) {
            dialog->reject();
            return;
        }
        if (!typed.isNull()) {
            // Typing takes the place of the file the dialog had chosen in
            // its list: the name box has the focus then.
            if (auto* list = dialog->findChild<QListView*>("listView"))
                list->clearSelection();
            name->setText(typed);
        }
        // A click in the list gives both signals, in this order.
        types->setCurrentIndex(type);
        emit types->activated(type);
        emit types->textActivated(types->itemText(type));
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

namespace {

// Once the file dialog shows: its view in the other mode when asked
// (the list for the details, the details for the list), the keys on
// control index of KeyTakers, Escape pressed there as the keyboard sends
// it. tried tells whether there was such a control; open gets where the
// dialog stayed open, which is then cancelled.
void EscapeOnFileDialogControl(size_t index, bool otherView, bool& tried, std::vector<std::string>& open,
                                      int attempts = 500)
{
    QTimer::singleShot(10, [index, otherView, &tried, &open, attempts] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (attempts > 0)
                EscapeOnFileDialogControl(index, otherView, tried, open, attempts - 1);
            return;
        }
        const QFileDialog::ViewMode shownMode = dialog->viewMode();
        if (otherView) {
            const char* button = shownMode == QFileDialog::Detail ? "listModeButton" : "detailModeButton";
            if (auto* other = dialog->findChild<QAbstractButton*>(button))
                other->click();
        }
        QApplication::processEvents();
        const std::vector<QWidget*> takers = vako::tests::KeyTakers(dialog, {});
        if (index >= takers.size()) {
            dialog->reject();
            return;
        }
        tried = true;
        takers[index]->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QWidget* keys = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        const std::string name = keys->objectName().isEmpty() ? keys->metaObject()->className()
                                                              : keys->objectName().toStdString();
        QTest::keyClick(keys, Qt::Key_Escape);
        const bool stayed = dialog->isVisible();
        // The toolkit keeps the view a dialog closes with for the next one.
        dialog->setViewMode(shownMode);
        if (stayed) {
            open.push_back(name + (otherView ? " (the other view)" : ""));
            dialog->reject();
        }
    });
}

} // namespace

std::vector<std::string> WhereEscapeLeavesFileDialogOpen(const std::function<bool()>& run)
{
    std::vector<std::string> open;
    for (bool otherView : {false, true}) {
        for (size_t control = 0;; ++control) {
            bool tried = false;
            EscapeOnFileDialogControl(control, otherView, tried, open);
            const bool accepted = run();
            if (!tried)
                break;
            if (accepted)
                open.push_back("accepted (control " + std::to_string(control) + ")");
        }
    }
    return open;
}

