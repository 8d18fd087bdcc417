#include "platform/qt/GuiApplication.h"

#include "platform/WindowSystem.h"

#include <QCoreApplication>
#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vako::qt {

namespace {

// The program speaks Japanese: the toolkit's own dialogs and buttons (file,
// print and page setup dialogs, standard buttons) take the toolkit's
// Japanese texts and write dates the Japanese way, whatever the system's
// language.
void LoadToolkitTranslation()
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    static QTranslator* translator = new QTranslator;
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    // Drawing needs no display: without one that answers (none named, or
    // an X display that is gone) the toolkit draws off screen rather than
    // stopping the program. Programs whose windows must be seen check
    // before they get here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !vako::MissingDisplayReason().empty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vako";
    static char* argv[] = {name, nullptr};
    // Kept until the process ends: fonts and paint devices made later may
    // refer to it from static objects.
    // A widget application, so that windows can be made later too.
    static QGuiApplication* application = new QApplication(argc, argv);
    (void)application;
    LoadToolkitTranslation();
}

void EnsureWidgetApplication() { EnsureGuiApplication(); }

} // namespace vako::qt
