#include "platform/qt/GuiApplication.h"

#include <QCoreApplication>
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
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

} // namespace vako::qt
