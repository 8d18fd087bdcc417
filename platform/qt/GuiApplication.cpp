#include "platform/qt/GuiApplication.h"

#include <QCoreApplication>
#include <QApplication>
#include <QGuiApplication>

namespace vako::qt {

void EnsureGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vako";
    static char* argv[] = {name, nullptr};
    // Kept until the process ends: fonts and paint devices made later may
    // refer to it from static objects.
    // A widget application, so that windows can be made later too.
    static QGuiApplication* application = new QApplication(argc, argv);
    (void)application;
}

void EnsureWidgetApplication() { EnsureGuiApplication(); }

} // namespace vako::qt
