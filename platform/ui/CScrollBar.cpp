#include "platform/ui/CScrollBar.h"

#include "platform/ui/QtWndWidget.h"

#include <QScrollBar>

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace {
QScrollBar* Bar(const CScrollBar* bar) { return qobject_cast<QScrollBar*>(bar->GetWidget()); }
} // namespace

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    m_bVertical = (style & SBS_VERT) != 0;
    return CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id);
}

QWidget* CScrollBar::CreateWidget(QWidget* parent)
{
    auto* bar = new vako::ui::CWndWidget<QScrollBar>(this, m_bVertical ? Qt::Vertical : Qt::Horizontal,
                                                     parent);
    bar->setTracking(false);  // the value changes when the thumb is released
    bar->setFocusPolicy(Qt::NoFocus);
    bar->setRange(0, 0);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this, bar](int action) {
        UINT code;
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
        case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
        case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
        default: return;
        }
        // The bar stays where it is unless the owner moves it.
        const int before = bar->value();
        bar->setSliderPosition(before);
        SendScroll(code, UINT(before));
    });
    QObject::connect(bar, &QAbstractSlider::sliderMoved, bar,
                     [this](int position) { SendScroll(SB_THUMBTRACK, UINT(position)); });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this, bar] {
        SendScroll(SB_THUMBPOSITION, UINT(bar->sliderPosition()));
        SendScroll(SB_ENDSCROLL, 0);
    });
    return bar;
}

void CScrollBar::SendScroll(UINT code, UINT position)
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    if (m_bVertical)
        parent->OnVScroll(code, position, this);
    else
        parent->OnHScroll(code, position, this);
}

int CScrollBar::SetScrollPos(int position, BOOL redraw)
{
    QScrollBar* bar = Bar(this);
    if (!bar)
        return 0;
    const int old = bar->value();
    bar->setValue(position);
    return old;
}

int CScrollBar::GetScrollPos() const
{
    QScrollBar* bar = Bar(this);
    return bar ? bar->value() : 0;
}

void CScrollBar::SetScrollRange(int minimum, int maximum, BOOL redraw)
{
    if (QScrollBar* bar = Bar(this))
        bar->setRange(minimum, std::max(minimum, maximum));
}

void CScrollBar::GetScrollRange(int* minimum, int* maximum) const
{
    QScrollBar* bar = Bar(this);
    *minimum = bar ? bar->minimum() : 0;
    *maximum = bar ? bar->maximum() : 0;
}

void CScrollBar::SetScrollPage(int page)
{
    if (QScrollBar* bar = Bar(this))
        bar->setPageStep(std::max(1, page));
}

int CScrollBar::GetScrollPage() const
{
    QScrollBar* bar = Bar(this);
    return bar ? bar->pageStep() : 0;
}
