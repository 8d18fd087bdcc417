// Kept apart from the tests' texts: the toolkit's headers take only UTF-8
// narrow literals.
#include "ViewerPixels.h"

#include "platform/CDC.h"
#include "platform/qt/QtDevices.h"

#include "platform/ui/CWnd.h"

#include <QCoreApplication>
#include <QImage>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

void PaintAndRead(int width, int height, const std::function<void(CDC*)>& paint,
                  const std::function<void(const std::function<DWORD(int, int)>&)>& read)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        std::unique_ptr<CDC> dc = vako::qt::CreateImageDC(&image);
        paint(dc.get());
    }
    read([&image](int x, int y) { return DWORD(image.pixel(x, y) & 0xFFFFFF); });
}

void TurnWheel(CWnd& window, int delta)
{
    QWidget* widget = window.GetWidget();
    if (!widget)
        return;
    const QPointF inside(5, 5);
    QWheelEvent event(inside, widget->mapToGlobal(inside), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}
