#include "platform/ui/CProgressCtrl.h"

#include "platform/ui/QtWndWidget.h"

#include <QProgressBar>

#include <algorithm>

namespace {
QProgressBar* ProgressCtrlBar(const CWnd* wnd) { return qobject_cast<QProgressBar*>(wnd->GetWidget()); }
}

CProgressCtrl::CProgressCtrl() = default;

CProgressCtrl::~CProgressCtrl() = default;

QWidget* CProgressCtrl::CreateWidget(QWidget* parent)
{
    auto* bar = new vako::ui::CWndWidget<QProgressBar>(this, parent);
    bar->setTextVisible(false);
    return bar;
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id))
        return FALSE;
    SetRange(m_nLower, m_nUpper);
    SetPos(m_nPos);
    return TRUE;
}

void CProgressCtrl::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    if (QProgressBar* bar = ProgressCtrlBar(this))
        bar->setRange(lower, upper);
    SetPos(m_nPos);
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    lower = m_nLower;
    upper = m_nUpper;
}

int CProgressCtrl::SetPos(int position)
{
    const int previous = m_nPos;
    m_nPos = std::clamp(position, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    if (QProgressBar* bar = ProgressCtrlBar(this))
        bar->setValue(m_nPos);
    return previous;
}

int CProgressCtrl::GetPos() const { return m_nPos; }

int CProgressCtrl::SetStep(int step)
{
    const int previous = m_nStep;
    m_nStep = step;
    return previous;
}

int CProgressCtrl::StepIt()
{
    const int previous = m_nPos;
    int next = m_nPos + m_nStep;
    if (next > m_nUpper)
        next = m_nLower + (next - m_nUpper);
    SetPos(next);
    return previous;
}
