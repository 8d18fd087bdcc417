#include "platform/ui/WindowPicture.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/QtWndWidget.h"

#include <QPixmap>
#include <QWidget>

namespace vako::ui {

BOOL SaveWindowPicture(CWnd* window, const char* path)
{
    QWidget* widget = window ? window->GetWidget() : nullptr;
    if (!widget || !path)
        return FALSE;
    ProcessPendingEvents();
    return widget->grab().save(FromAnsi(path)) ? TRUE : FALSE;
}

} // namespace vako::ui
