#include "tests/support/ToolkitFileDialogScript.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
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
