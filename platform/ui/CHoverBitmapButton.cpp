#include "platform/ui/CHoverBitmapButton.h"

#include "platform/ui/Cursor.h"

#include <QCheckBox>
#include <QPushButton>

CHoverBitmapButton::CHoverBitmapButton() = default;
CHoverBitmapButton::~CHoverBitmapButton() = default;

BOOL CHoverBitmapButton::Setup(const HoverBitmapSet& set)
{
    // Owner-drawn with a picture, reporting its clicks.
    m_dwStyle = (m_dwStyle & ~BS_TYPEMASK) | BS_OWNERDRAW | BS_BITMAP | BS_NOTIFY;
    return LoadBitmapSet(set);
}

BOOL CHoverBitmapButton::LoadBitmapSet(const HoverBitmapSet& set)
{
    m_set = set;
    DeleteBitmaps();
    if (!LoadBitmaps() || !CheckSizes()) {
        DeleteBitmaps();
        Invalidate();
        return FALSE;
    }
    m_loaded = TRUE;
    if (QWidget* widget = GetWidget()) {
        const bool shown = !widget->isHidden();
        widget->hide();
        widget->resize(m_width, m_height);
        if (shown)
            widget->show();
        widget->update();
    }
    if (m_set.cursorId)
        vako::ui::SetWindowCursor(this, AfxLoadCursor(m_set.cursorId));
    return TRUE;
}

BOOL CHoverBitmapButton::LoadBitmaps()
{
    const UINT ids[5] = {GetNormalId(), GetHoverId(), GetPressedId(), GetMarkedId(), GetDisabledId()};
    for (int i = 0; i < 5; ++i) {
        m_pictures[size_t(i)] = std::make_unique<CBitmap>();
        if (!ids[i] || !AfxLoadPictureBitmap(ids[i], *m_pictures[size_t(i)]))
            return FALSE;
    }
    return TRUE;
}

BOOL CHoverBitmapButton::CheckSizes()
{
    BITMAP first{};
    m_pictures[0]->GetBitmap(&first);
    m_width = first.bmWidth;
    m_height = first.bmHeight;
    for (size_t i = 1; i < m_pictures.size(); ++i) {
        BITMAP other{};
        m_pictures[i]->GetBitmap(&other);
        if (other.bmWidth != m_width || other.bmHeight != m_height)
            return FALSE;
    }
    return TRUE;
}

void CHoverBitmapButton::DeleteBitmaps()
{
    for (auto& picture : m_pictures)
        picture.reset();
    m_loaded = FALSE;
}

void CHoverBitmapButton::SetMarked(BOOL marked)
{
    m_marked = marked;
    if (m_set.disableWhenMarked)
        EnableButton(!marked);
    Invalidate(FALSE);
}

void CHoverBitmapButton::EnableButton(BOOL enable)
{
    EnableWindow(m_marked && m_set.disableWhenMarked ? FALSE : enable);
}

int CHoverBitmapButton::SelectBitmap(UINT state) const
{
    if (state & ODS_SELECTED)
        return 2;
    if (m_marked)
        return 3;
    // The layer reports the mouse over disabled windows too: a button that
    // cannot be clicked must not light up under it.
    if (state & ODS_DISABLED)
        return 4;
    if ((state & ODS_FOCUS) || m_hover)
        return 1;
    return 0;
}

UINT CHoverBitmapButton::PictureIdOf(int picture) const
{
    switch (picture) {
    case 1: return GetHoverId();
    case 2: return GetPressedId();
    case 3: return GetMarkedId();
    case 4: return GetDisabledId();
    default: return GetNormalId();
    }
}

void CHoverBitmapButton::DrawItem(LPDRAWITEMSTRUCT draw)
{
    CDC* dc = draw->hDC;
    if (!m_loaded) {
        // Without its pictures the button still shows what it does.
        const RECT& r = draw->rcItem;
        dc->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
        const RECT edges[4] = {{r.left, r.top, r.right, r.top + 1}, {r.left, r.bottom - 1, r.right, r.bottom},
                               {r.left, r.top, r.left + 1, r.bottom}, {r.right - 1, r.top, r.right, r.bottom}};
        for (const RECT& edge : edges)
            dc->FillSolidRect(&edge, GetSysColor(COLOR_BTNSHADOW));
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(GetSysColor((draw->itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
        RECT text = r;
        CString caption = GetWindowText();
        dc->DrawText(caption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* picture = m_pictures[size_t(SelectBitmap(draw->itemState))].get();
    CBitmap* old = memory.SelectObject(picture);
    dc->BitBlt(0, 0, m_width, m_height, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}

void CHoverBitmapButton::OnMouseMove(UINT flags, CPoint point)
{
    // The layer reports hover and leave to every window.
    if (!m_tracking)
        m_tracking = TRUE;
    Default();
}

void CHoverBitmapButton::OnMouseHover(UINT flags, CPoint point)
{
    m_hover = TRUE;
    Invalidate(FALSE);
}

void CHoverBitmapButton::OnMouseLeave()
{
    m_tracking = FALSE;
    m_hover = FALSE;
    Invalidate(FALSE);
}

// ---- CThreeStateCheckButton ----------------------------------------------

BOOL CThreeStateCheckButton::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CButton::Create(text, (style & ~BS_TYPEMASK) | BS_AUTOCHECKBOX, rect, parent, id))
        return FALSE;
    Install();
    return TRUE;
}

BOOL CThreeStateCheckButton::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!CWnd::SubclassDlgItem(id, parent))
        return FALSE;
    Install();
    return TRUE;
}

void CThreeStateCheckButton::Install()
{
    auto* box = qobject_cast<QCheckBox*>(GetWidget());
    if (!box)
        return;
    box->setTristate(true);
    box->setProperty("vakoLastCheck", int(box->checkState()));
    // The user's click: on from off, off from on and from indeterminate.
    QObject::connect(box, &QCheckBox::stateChanged, box, [box](int) {
        if (box->property("vakoProgramCheck").toBool())
            return;
        const auto last = Qt::CheckState(box->property("vakoLastCheck").toInt());
        const Qt::CheckState next = last == Qt::Unchecked ? Qt::Checked : Qt::Unchecked;
        box->setProperty("vakoProgramCheck", true);
        box->setCheckState(next);
        box->setProperty("vakoLastCheck", int(next));
        box->setProperty("vakoProgramCheck", false);
    });
}
