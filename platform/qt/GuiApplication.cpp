#include "platform/qt/GuiApplication.h"

#include "platform/TempFiles.h"
#include "platform/WindowSystem.h"
#include "platform/qt/PrintDialogTexts.h"

#include <QCoreApplication>
#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vako::qt {

namespace {

constexpr char kJapaneseLocale[] = "ja_JP.UTF-8";

// The toolkit's Japanese texts lack the file list's type names ("Folder",
// "Drive", "Shortcut") under the context the toolkit asks for them in; the
// same words are there under the file dialog's own context.
class CFileTypeNames : public QTranslator {
public:
    explicit CFileTypeNames(const QTranslator& toolkit) : m_toolkit(toolkit) {}
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        return m_toolkit.translate("QFileDialog", sourceText, disambiguation, n);
    }
    bool isEmpty() const override { return false; }

private:
    const QTranslator& m_toolkit;
};

// The toolkit's file dialogs write dates and sizes in the system's locale,
// which it reads from the environment once, at its first use. Reading it
// with a Japanese environment before the application object exists makes
// those dates Japanese; the environment is put back before the application
// object sets the C library's locale from it, so nothing else of the
// process changes (and no warning about a locale the system lacks).
void ReadSystemLocaleAsJapanese()
{
    const QByteArray saved = qgetenv("LC_ALL");
    const bool wasSet = qEnvironmentVariableIsSet("LC_ALL");
    qputenv("LC_ALL", kJapaneseLocale);
    (void)QLocale::system();
    if (wasSet)
        qputenv("LC_ALL", saved);
    else
        qunsetenv("LC_ALL");
}

// The program speaks Japanese: the toolkit's own dialogs and buttons (file,
// print and page setup dialogs, standard buttons) take the toolkit's
// Japanese texts and write dates the Japanese way, whatever the system's
// language. The texts the toolkit's catalogue lacks come from the
// program, asked after the catalogue.
void LoadToolkitTranslation()
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    static CPrintDialogTexts* printDialogTexts = new CPrintDialogTexts;
    QCoreApplication::installTranslator(printDialogTexts);
    static QTranslator* translator = new QTranslator;
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        static CFileTypeNames* typeNames = new CFileTypeNames(*translator);
        QCoreApplication::installTranslator(typeNames);
    }
}

// A bold run in a face without a bold of its own (the Japanese faces) is
// emboldened by the toolkit, but only below 64 pixels unless told
// otherwise: text as large as that on paper at printer resolution (10.5 pt
// at 600 dpi and more), as the print preview draws it, or on a screen
// zoomed in, would come out in normal weight while the printed PDF strokes
// it bold. The toolkit reads the switch whenever it makes a font, so it is
// set before any font is made.
void EmboldenAtEverySize()
{
    if (!qEnvironmentVariableIsSet("QT_NO_SYNTHESIZED_BOLD_LIMIT"))
        qputenv("QT_NO_SYNTHESIZED_BOLD_LIMIT", "1");
}

// The toolkit takes $TMPDIR as it stands, for its own temporary files and,
// without XDG_RUNTIME_DIR, for the folder of its runtime files, and the
// programs started from here inherit it. A $TMPDIR the suite's rule passes
// over (one that cannot be used, or a path another user could point
// elsewhere) is given the folder the rule chose instead, so that nothing
// of the process is made where the program's own work files may not go.
void KeepTheToolkitInTheTemporaryFolder()
{
    if (qEnvironmentVariableIsSet("TMPDIR"))
        qputenv("TMPDIR", QByteArray::fromStdString(TemporaryFolderBase()));
}

} // namespace

void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    // Drawing needs no display: without one that answers (none named, an
    // X display that is gone, a Wayland display the toolkit cannot use)
    // the toolkit draws off screen rather than stopping the program.
    // Programs whose windows must be seen have settled the platform before
    // they get here, and it is not decided again.
    vako::SettleToolkitPlatform();
    ReadSystemLocaleAsJapanese();
    EmboldenAtEverySize();
    KeepTheToolkitInTheTemporaryFolder();
    static int argc = 1;
    static char name[] = "vako";
    static char* argv[] = {name, nullptr};
    // Kept until the process ends: fonts and paint devices made later may
    // refer to it from static objects.
    // A widget application, so that windows can be made later too.
    // The input-method front ends are left to ask the input method of
    // each key without waiting for its answer: the type-ahead keeper keeps
    // the input in order behind the answers, and waits for none longer
    // than a bound of its own.
    static QGuiApplication* application = new QApplication(argc, argv);
    (void)application;
    LoadToolkitTranslation();
}

void EnsureWidgetApplication() { EnsureGuiApplication(); }

} // namespace vako::qt
