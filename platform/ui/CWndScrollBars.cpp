// The scroll bars of a window: toolkit scroll bars laid over the right and
// bottom edges of the window's widget, outside what the window calls its
// client area. The window decides where the thumb stands: an action of the
// user reaches OnHScroll or OnVScroll, and the thumb goes back to the
// position the window set unless the window set a new one.
#include "platform/ui/CWnd.h"
#include "platform/ui/QtWndWidget.h"

#include <QPainter>
#include <algorithm>
#include <QPolygon>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// A raised (or pressed) classic button: face, light top and left edges,
// dark bottom and right edges.
void PaintBarButton(QPainter& painter, const QRect& r, const QPalette& palette, bool sunken)
{
    if (r.isEmpty())
        return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    painter.fillRect(r, palette.color(QPalette::Button));
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), sunken ? dark : light);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), sunken ? dark : light);
    if (!sunken) {
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
    }
}

// The arrow of a line button, pointing along the bar (forward: right or
// down).
void PaintBarArrow(QPainter& painter, const QRect& r, Qt::Orientation orientation, bool forward, const QColor& color)
{
    if (r.isEmpty())
        return;
    const int half = std::max(3, std::min(r.width(), r.height()) * 2 / 7);
    const QPoint c = r.center();
    QPolygon arrow;
    if (orientation == Qt::Vertical)
        arrow << QPoint(c.x() - half, c.y() + (forward ? -half / 2 : half / 2))
              << QPoint(c.x() + half, c.y() + (forward ? -half / 2 : half / 2))
              << QPoint(c.x(), c.y() + (forward ? half / 2 + 1 : -half / 2 - 1));
    else
        arrow << QPoint(c.x() + (forward ? -half / 2 : half / 2), c.y() - half)
              << QPoint(c.x() + (forward ? -half / 2 : half / 2), c.y() + half)
              << QPoint(c.x() + (forward ? half / 2 + 1 : -half / 2 - 1), c.y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPolygon(arrow);
}

// Draws a bar in the classic flat look, its parts where the style places
// them, with solid fills only: the toolkit hands patterned and gradient
// fills as long as a bar to its thread pool, and the hand-off costs more
// than the edit that changed the bar's range.
void PaintClassicBar(QScrollBar& bar, const QStyleOptionSlider& option)
{
    QPainter painter(&bar);
    const QStyle* style = bar.style();
    auto part = [&](QStyle::SubControl control) {
        return style->subControlRect(QStyle::CC_ScrollBar, &option, control, &bar);
    };
    const QPalette& palette = bar.palette();
    painter.fillRect(bar.rect(), palette.color(QPalette::Midlight));
    const bool down = bar.isSliderDown();
    const QColor arrow = palette.color(bar.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    const QRect back = part(QStyle::SC_ScrollBarSubLine);
    const QRect forward = part(QStyle::SC_ScrollBarAddLine);
    PaintBarButton(painter, back, palette, false);
    PaintBarArrow(painter, back, bar.orientation(), false, arrow);
    PaintBarButton(painter, forward, palette, false);
    PaintBarArrow(painter, forward, bar.orientation(), true, arrow);
    if (bar.maximum() > bar.minimum() && bar.isEnabled())
        PaintBarButton(painter, part(QStyle::SC_ScrollBarSlider), palette, down);
}

class LayerScrollBar : public QScrollBar {
public:
    LayerScrollBar(CWnd* owner, int which, QWidget* parent)
        : QScrollBar(which == SB_HORZ ? Qt::Horizontal : Qt::Vertical, parent), m_owner(owner), m_which(which)
    {
        setObjectName(which == SB_HORZ ? "vako-scroll-horz" : "vako-scroll-vert");
        setFocusPolicy(Qt::NoFocus);
        hide();
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) { OnAction(action); });
    }

    SCROLLINFO m_info;
    int m_trackPos = 0;

    // Shown while the range is larger than the page.
    bool Wanted() const { return m_info.nPage > 0 ? m_info.nMax - m_info.nMin + 1 > int(m_info.nPage)
                                                   : m_info.nMax > m_info.nMin; }

    void paintEvent(QPaintEvent*) override
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        PaintClassicBar(*this, option);
    }

    void Apply()
    {
        const QSignalBlocker block(this);
        const int page = int(m_info.nPage);
        setRange(m_info.nMin, std::max(m_info.nMin, m_info.nMax - std::max(page - 1, 0)));
        setPageStep(std::max(page, 1));
        setSingleStep(std::max(page / 10, 1));
        setSliderPosition(m_info.nPos);
        setValue(m_info.nPos);
    }

private:
    void OnAction(int action)
    {
        UINT code = SB_ENDSCROLL;
        switch (action) {
        case SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case SliderSingleStepSub: code = SB_LINEUP; break;
        case SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case SliderPageStepSub: code = SB_PAGEUP; break;
        case SliderMove: code = SB_THUMBTRACK; break;
        case SliderToMinimum: code = SB_TOP; break;
        case SliderToMaximum: code = SB_BOTTOM; break;
        default: return;
        }
        m_trackPos = sliderPosition();
        if (m_which == SB_HORZ)
            m_owner->OnHScroll(code, UINT(m_trackPos), nullptr);
        else
            m_owner->OnVScroll(code, UINT(m_trackPos), nullptr);
        // The toolkit moves the thumb after this; it goes where the window says.
        setSliderPosition(m_info.nPos);
    }

    CWnd* m_owner;
    int m_which;
};

LayerScrollBar* FindBar(const QWidget* widget, int which)
{
    if (!widget)
        return nullptr;
    const char* name = which == SB_HORZ ? "vako-scroll-horz" : "vako-scroll-vert";
    for (QObject* child : widget->children()) {
        if (child->objectName() == QLatin1String(name))
            return static_cast<LayerScrollBar*>(child);
    }
    return nullptr;
}

} // namespace

QSize vako::ui::ClientSizeOf(const QWidget* widget)
{
    QSize size = widget->size();
    if (const LayerScrollBar* bar = FindBar(widget, SB_VERT); bar && bar->Wanted())
        size.rwidth() -= bar->sizeHint().width();
    if (const LayerScrollBar* bar = FindBar(widget, SB_HORZ); bar && bar->Wanted())
        size.rheight() -= bar->sizeHint().height();
    return size.expandedTo(QSize(0, 0));
}

void vako::ui::LayoutScrollBars(QWidget* widget)
{
    LayerScrollBar* vert = FindBar(widget, SB_VERT);
    LayerScrollBar* horz = FindBar(widget, SB_HORZ);
    const QSize client = ClientSizeOf(widget);
    if (vert) {
        vert->setGeometry(client.width(), 0, widget->width() - client.width(), client.height());
        vert->setVisible(vert->Wanted());
    }
    if (horz) {
        horz->setGeometry(0, client.height(), client.width(), widget->height() - client.height());
        horz->setVisible(horz->Wanted());
    }
}

int CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL)
{
    QWidget* widget = GetWidget();
    const DWORD style = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    if (!widget || !info || !(m_dwStyle & style))
        return 0;
    LayerScrollBar* scrollBar = FindBar(widget, bar);
    if (!scrollBar)
        scrollBar = new LayerScrollBar(this, bar, widget);
    const QSize clientBefore = vako::ui::ClientSizeOf(widget);
    SCROLLINFO& kept = scrollBar->m_info;
    if (info->fMask & SIF_RANGE) {
        kept.nMin = info->nMin;
        kept.nMax = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        kept.nPage = info->nPage;
    if (info->fMask & SIF_POS)
        kept.nPos = info->nPos;
    // The position stays within what the range and the page allow.
    const int highest = std::max(kept.nMin, kept.nMax - std::max(int(kept.nPage) - 1, 0));
    kept.nPos = std::clamp(kept.nPos, kept.nMin, highest);
    scrollBar->Apply();
    vako::ui::LayoutScrollBars(widget);
    // A bar that came or went changed the client area: the window hears of
    // it as of any other size change.
    const QSize clientAfter = vako::ui::ClientSizeOf(widget);
    if (clientAfter != clientBefore)
        OnSize(SIZE_RESTORED, clientAfter.width(), clientAfter.height());
    return kept.nPos;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const
{
    const LayerScrollBar* scrollBar = FindBar(GetWidget(), bar);
    const DWORD style = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    if (!info || !(m_dwStyle & style))
        return FALSE;
    SCROLLINFO kept = scrollBar ? scrollBar->m_info : SCROLLINFO{};
    if (mask & SIF_RANGE) {
        info->nMin = kept.nMin;
        info->nMax = kept.nMax;
    }
    if (mask & SIF_PAGE)
        info->nPage = kept.nPage;
    if (mask & SIF_POS)
        info->nPos = kept.nPos;
    if (mask & SIF_TRACKPOS)
        info->nTrackPos = scrollBar ? scrollBar->m_trackPos : 0;
    info->fMask = mask;
    return TRUE;
}

int CWnd::GetScrollPos(int bar) const
{
    SCROLLINFO info;
    return GetScrollInfo(bar, &info, SIF_POS) ? info.nPos : 0;
}
