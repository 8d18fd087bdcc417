// vako-file-dialog-check [PICTURE.png]: opens the dialog the programs show
// to save a file, reads the toolkit's own words on it (its buttons and
// labels), saves its picture when asked to, and cancels it. The words are
// printed; the check ends 0 when every one is Japanese, 1 when one is not
// (the toolkit's translations are missing: the package depends on them),
// and 2 when no dialog shows.
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CFileDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

QString g_picture;
QStringList g_words;

// A word of the toolkit is Japanese when it has a character beyond ASCII:
// the English words ("&Save", "File &name:") have none.
bool IsJapanese(const QString& word)
{
    for (QChar c : word)
        if (c.unicode() > 0x7f)
            return true;
    return false;
}

// Reads the dialog once it shows (up to about ten seconds) and cancels it.
void ReadAndCancel(int attempts)
{
    QTimer::singleShot(50, [attempts] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (attempts > 0)
                return ReadAndCancel(attempts - 1);
            std::fprintf(stderr, "vako-file-dialog-check: no file dialog showed\n");
            std::_Exit(2);
        }
        for (auto* box : dialog->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : box->buttons())
                g_words << button->text();
        for (auto* label : dialog->findChildren<QLabel*>())
            if (!label->text().trimmed().isEmpty())
                g_words << label->text();
        if (!g_picture.isEmpty())
            dialog->grab().save(g_picture);
        dialog->reject();
    });
}

} // namespace

int main(int argc, char** argv)
{
    vako::qt::EnsureWidgetApplication();
    if (argc > 1)
        g_picture = QString::fromLocal8Bit(argv[1]);
    CFileDialog dialog(FALSE, "qvb", nullptr, OFN_OVERWRITEPROMPT, nullptr, nullptr);
    ReadAndCancel(200);
    dialog.DoModal();
    int status = g_words.isEmpty() ? 1 : 0;
    for (const QString& word : g_words) {
        std::printf("%s%s\n", IsJapanese(word) ? "" : "not Japanese: ", word.toUtf8().constData());
        if (!IsJapanese(word))
            status = 1;
    }
    return status;
}
