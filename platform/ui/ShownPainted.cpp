#include "platform/ui/ShownPainted.h"

#include "platform/ui/CWnd.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

namespace vako::ui {

namespace {

// A window manager frames and maps a new window within milliseconds; one
// that takes longer finds the window painted by the program's own loop.
constexpr qint64 kOnScreenWithinMs = 1000;
constexpr int kEventsReadForMs = 10;

} // namespace

void PaintOnceShown(CWnd& window)
{
    QWidget* widget = window.GetWidget();
    if (!widget || !widget->isVisible() || !widget->windowHandle())
        return;
    const QWindow* native = widget->windowHandle();
    QElapsedTimer waited;
    waited.start();
    // The toolkit paints a window as the window system reports it shown.
    while (!native->isExposed() && !waited.hasExpired(kOnScreenWithinMs))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kEventsReadForMs);
    if (native->isExposed())
        widget->repaint();
}

} // namespace vako::ui
