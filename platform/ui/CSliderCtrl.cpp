#include "platform/ui/CSliderCtrl.h"

#include "platform/ui/QtWndWidget.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <numeric>

namespace {

QSlider* SliderOf(const CWnd* wnd) { return qobject_cast<QSlider*>(wnd->GetWidget()); }

} // namespace

QWidget* CSliderCtrl::CreateWidget(QWidget* parent)
{
    auto* slider = new vako::ui::CWndWidget<QSlider>(this, Qt::Horizontal, parent);
    slider->setFocusPolicy((m_dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(slider, &QSlider::sliderMoved, slider, [this](int position) {
        m_nPos = position;
        Notify(TB_THUMBTRACK, position);
    });
    QObject::connect(slider, &QSlider::sliderReleased, slider,
                     [this, slider] { MoveThumb(slider->sliderPosition(), TB_THUMBPOSITION); });
    QObject::connect(slider, &QSlider::actionTriggered, slider, [this, slider](int action) {
        UINT code = TB_ENDTRACK;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = TB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = TB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = TB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = TB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = TB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = TB_BOTTOM; break;
        default: return;  // the drag is told by sliderMoved and sliderReleased
        }
        MoveThumb(slider->sliderPosition(), code);
    });
    return slider;
}

BOOL CSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id))
        return FALSE;
    SetRange(m_nMin, m_nMax);
    SetPos(m_nPos);
    ShowTics();
    return TRUE;
}

void CSliderCtrl::SetRange(int minimum, int maximum, BOOL)
{
    m_nMin = minimum;
    m_nMax = std::max(minimum, maximum);
    if (QSlider* slider = SliderOf(this)) {
        QSignalBlocker block(slider);
        slider->setRange(m_nMin, m_nMax);
        slider->setPageStep(std::max(1, (m_nMax - m_nMin) / 5));
    }
    SetPos(m_nPos);
    ShowTics();
}

void CSliderCtrl::SetPos(int position)
{
    m_nPos = std::clamp(position, m_nMin, m_nMax);
    if (QSlider* slider = SliderOf(this)) {
        QSignalBlocker block(slider);
        slider->setValue(m_nPos);
    }
}

BOOL CSliderCtrl::SetTic(int position)
{
    if (position < m_nMin || position > m_nMax)
        return FALSE;
    m_tics.push_back(position);
    ShowTics();
    return TRUE;
}

void CSliderCtrl::ClearTics(BOOL)
{
    m_tics.clear();
    ShowTics();
}

// The toolkit draws ticks at even intervals from the minimum: the largest
// interval that meets every chosen position.
void CSliderCtrl::ShowTics()
{
    QSlider* slider = SliderOf(this);
    if (!slider)
        return;
    int interval = 0;
    for (int tic : m_tics)
        interval = std::gcd(interval, tic - m_nMin);
    if (interval == 0 && !m_tics.empty())
        interval = std::max(1, m_nMax - m_nMin);
    if (m_tics.empty() && !(m_dwStyle & TBS_AUTOTICKS))
        slider->setTickPosition(QSlider::NoTicks);
    else
        slider->setTickPosition((m_dwStyle & TBS_BOTH)  ? QSlider::TicksBothSides
                                : (m_dwStyle & TBS_TOP) ? QSlider::TicksAbove
                                                        : QSlider::TicksBelow);
    slider->setTickInterval(interval);
}

void CSliderCtrl::GetChannelRect(LPRECT rect) const
{
    *rect = RECT{};
    QSlider* slider = SliderOf(this);
    if (!slider)
        return;
    QStyleOptionSlider option;
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = m_nMin;
    option.maximum = m_nMax;
    option.sliderPosition = m_nMin;
    option.tickPosition = slider->tickPosition();
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    // The thumb's centre runs from half a thumb inside either end.
    const int inset = handle.width() / 2;
    *rect = RECT{groove.left() + inset, groove.top(), groove.right() + 1 - inset, groove.bottom() + 1};
}

void CSliderCtrl::MoveThumb(int position, UINT code)
{
    SetPos(position);
    Notify(code, m_nPos);
    Notify(TB_ENDTRACK, m_nPos);
}

void CSliderCtrl::Notify(UINT code, int position)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_HSCROLL, MAKELONG(WORD(code), WORD(position)),
                            reinterpret_cast<LPARAM>(static_cast<CWnd*>(this)));
}
