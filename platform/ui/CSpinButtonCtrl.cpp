#include "platform/ui/CSpinButtonCtrl.h"

#include "platform/ui/QtWndWidget.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The two arrows, stacked.
class CSpinWidget : public vako::ui::CWndWidget<QWidget> {
public:
    CSpinWidget(CSpinButtonCtrl* spin, QWidget* parent) : CWndWidget(spin, parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int delta : {1, -1}) {
            auto* arrow = new QToolButton(this);
            arrow->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
            arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            arrow->setFocusPolicy(Qt::NoFocus);
            QObject::connect(arrow, &QToolButton::clicked, this, [this, delta] {
                if (auto* self = dynamic_cast<CSpinButtonCtrl*>(m_wnd))
                    self->Step(delta);
            });
            layout->addWidget(arrow);
        }
    }
};

// The leading whole number of a text; FALSE when it has none.
bool LeadingNumber(const CString& text, int& value)
{
    const char* start = text;
    char* end = nullptr;
    long number = std::strtol(start, &end, 10);
    if (end == start)
        return false;
    value = int(number);
    return true;
}

} // namespace

QWidget* CSpinButtonCtrl::CreateWidget(QWidget* parent) { return new CSpinWidget(this, parent); }

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id);
}

void CSpinButtonCtrl::SetRange(int lower, int upper)
{
    m_lower = lower;
    m_upper = upper;
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const
{
    lower = m_lower;
    upper = m_upper;
}

int CSpinButtonCtrl::GetPos() const
{
    int value = m_pos;
    if (CWnd* buddy = GetBuddy())
        LeadingNumber(buddy->GetWindowText(), value);
    return value;
}

void CSpinButtonCtrl::SetPos(int position)
{
    m_pos = std::clamp(position, std::min(m_lower, m_upper), std::max(m_lower, m_upper));
    if (CWnd* buddy = GetBuddy()) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", m_pos);
        buddy->SetWindowText(text);
    }
}

void CSpinButtonCtrl::Step(int delta)
{
    NMUPDOWN notice;
    notice.hdr.hwndFrom = this;
    notice.hdr.idFrom = m_nID;
    notice.hdr.code = UDN_DELTAPOS;
    notice.iPos = GetPos();
    notice.iDelta = delta;
    if (CWnd* parent = GetParent()) {
        if (parent->SendMessage(WM_NOTIFY, m_nID, reinterpret_cast<LPARAM>(&notice)) != 0)
            return;
    }
    SetPos(notice.iPos + delta);
}

void SetDlgSpinRange(CWnd& dialog, UINT id, int lower, int upper)
{
    if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(id)))
        spin->SetRange(lower, upper);
}
