#include "platform/ui/ScreenPicture.h"

#include "platform/qt/GuiApplication.h"
#include "platform/ui/CWnd.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace vako::ui {

BOOL SaveScreenPicture(LPCSTR path)
{
    vako::qt::EnsureWidgetApplication();
    // What is waiting to be drawn is drawn first.
    ProcessPendingEvents();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !path)
        return FALSE;
    return screen->grabWindow(0).save(QString::fromLocal8Bit(path), "PNG");
}

} // namespace vako::ui
