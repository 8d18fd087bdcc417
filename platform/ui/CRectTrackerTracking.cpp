// The tracking loop of CRectTracker over the toolkit: the mouse's moves and
// its release reach the tracker before the window, through a filter on the
// application, while a nested event loop runs.
#include "platform/ui/CRectTracker.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/QtWndWidget.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// The dotted outline of the rectangle being tracked, over the window.
class CTrackerOutline : public QWidget {
public:
    explicit CTrackerOutline(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

class CTrackingFilter : public QObject {
public:
    CTrackingFilter(QWidget* widget, std::function<void(QPoint)> moved) : m_widget(widget), m_moved(std::move(moved)) {}
    bool released = false;
    bool cancelled = false;
    QEventLoop loop;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Shift as it was with this move (AdjustRect asks for it).
            vako::ui::PushEventModifiers(mouse->modifiers());
            if (m_widget)
                m_moved(m_widget->mapFromGlobal(mouse->globalPosition().toPoint()));
            vako::ui::PopEventModifiers();
            return true;
        }
        case QEvent::MouseButtonRelease:
            // The rectangle stays where the last move put it.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                released = true;
                loop.quit();
            }
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                cancelled = true;
                loop.quit();
            }
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QWidget> m_widget;
    std::function<void(QPoint)> m_moved;
};

// The outline shown over widget, if any. The outline has no meta-object of
// its own, so the toolkit's typed look-up would take any child widget for
// it (and the end of tracking would delete that child).
CTrackerOutline* FindOutline(QWidget* widget)
{
    for (QObject* child : widget->children())
        if (auto* outline = dynamic_cast<CTrackerOutline*>(child))
            return outline;
    return nullptr;
}

bool Same(const CRect& a, const CRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

CRect CRectTracker::HandleRect(int handle) const
{
    CRect box = m_rect;
    box.NormalizeRect();
    const int size = m_nHandleSize;
    const bool outside = (m_nStyle & resizeOutside) != 0;
    const int left = outside ? box.left - size : box.left;
    const int right = outside ? box.right : box.right - size;
    const int top = outside ? box.top - size : box.top;
    const int bottom = outside ? box.bottom : box.bottom - size;
    const int midX = (box.left + box.right - size) / 2;
    const int midY = (box.top + box.bottom - size) / 2;
    POINT at{};
    switch (handle) {
    case hitTopLeft: at = {left, top}; break;
    case hitTopRight: at = {right, top}; break;
    case hitBottomRight: at = {right, bottom}; break;
    case hitBottomLeft: at = {left, bottom}; break;
    case hitTop: at = {midX, top}; break;
    case hitRight: at = {right, midY}; break;
    case hitBottom: at = {midX, bottom}; break;
    case hitLeft: at = {left, midY}; break;
    default: return CRect();
    }
    return CRect(at.x, at.y, at.x + size, at.y + size);
}

int CRectTracker::HitTest(CPoint point) const
{
    if (m_nStyle & (resizeInside | resizeOutside)) {
        for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
            const CRect area = HandleRect(handle);
            if (point.x >= area.left && point.x < area.right && point.y >= area.top && point.y < area.bottom)
                return handle;
        }
    }
    CRect box = m_rect;
    box.NormalizeRect();
    if (point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom)
        return hitMiddle;
    return hitNothing;
}

BOOL CRectTracker::SetCursor(CWnd* window, CPoint point) const
{
    QWidget* widget = window ? window->GetWidget() : nullptr;
    const int hit = HitTest(point);
    if (!widget || hit == hitNothing)
        return FALSE;
    static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeBDiagCursor, Qt::SizeFDiagCursor,
                                             Qt::SizeBDiagCursor, Qt::SizeVerCursor,   Qt::SizeHorCursor,
                                             Qt::SizeVerCursor,   Qt::SizeHorCursor,   Qt::SizeAllCursor};
    widget->setCursor(shapes[hit]);
    return TRUE;
}

BOOL CRectTracker::Track(CWnd* window, CPoint point, BOOL allowInvert)
{
    const int handle = HitTest(point);
    if (handle == hitNothing)
        return FALSE;
    return TrackHandle(handle, window, point, allowInvert, FALSE);
}

BOOL CRectTracker::TrackRubberBand(CWnd* window, CPoint point, BOOL allowInvert)
{
    m_rect = CRect(point.x, point.y, point.x, point.y);
    return TrackHandle(hitBottomRight, window, point, allowInvert, TRUE);
}

BOOL CRectTracker::TrackHandle(int handle, CWnd* window, CPoint point, BOOL allowInvert, BOOL rubberBand)
{
    QWidget* widget = window ? window->GetWidget() : nullptr;
    if (!widget)
        return FALSE;
    const CRect original = m_rect;
    const CRect start = m_rect;
    auto moved = [&](QPoint at) {
        const int dx = at.x() - point.x;
        const int dy = at.y() - point.y;
        CRect next = start;
        if (handle == hitMiddle) {
            next.OffsetRect(dx, dy);
        } else {
            if (handle == hitTopLeft || handle == hitBottomLeft || handle == hitLeft)
                next.left += dx;
            if (handle == hitTopRight || handle == hitBottomRight || handle == hitRight)
                next.right += dx;
            if (handle == hitTopLeft || handle == hitTopRight || handle == hitTop)
                next.top += dy;
            if (handle == hitBottomLeft || handle == hitBottomRight || handle == hitBottom)
                next.bottom += dy;
        }
        AdjustRect(handle, &next);
        if (Same(next, m_rect))
            return;
        const CRect old = m_rect;
        m_rect = next;
        DrawTrackerRect(&m_rect, window);
        OnChangedRect(old);
    };
    CTrackingFilter filter(widget, moved);
    QPointer<QWidget> guard(widget);
    qApp->installEventFilter(&filter);
    DrawTrackerRect(&m_rect, window);
    window->SetCapture();
    filter.loop.exec();
    qApp->removeEventFilter(&filter);
    if (!guard)
        return FALSE;
    CWnd::ReleaseCapture();
    if (!filter.cancelled)
        DrawTrackerRect(&m_rect, window);
    DrawTrackerRect(nullptr, window);
    if (filter.cancelled) {
        m_rect = original;
        return FALSE;
    }
    if (!allowInvert)
        m_rect.NormalizeRect();
    if (rubberBand) {
        CRect band = m_rect;
        band.NormalizeRect();
        return band.right > band.left || band.bottom > band.top;
    }
    return !Same(m_rect, original);
}

void CRectTracker::DrawTrackerRect(LPCRECT rect, CWnd* window)
{
    QWidget* widget = window ? window->GetWidget() : nullptr;
    if (!widget)
        return;
    CTrackerOutline* outline = FindOutline(widget);
    if (!rect) {
        delete outline;
        return;
    }
    if (!outline)
        outline = new CTrackerOutline(widget);
    CRect box = *rect;
    box.NormalizeRect();
    outline->setGeometry(box.left, box.top, std::max(box.right - box.left, 1), std::max(box.bottom - box.top, 1));
    outline->show();
    outline->raise();
}
