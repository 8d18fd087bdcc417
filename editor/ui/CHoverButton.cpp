#include "editor/ui/CHoverButton.h"

#include "platform/ui/Resources.h"

BOOL CHoverButton::SetBitmaps(UINT normal, UINT pressed, UINT hover, UINT disabled)
{
    m_nNormal = normal;
    m_nPressed = pressed ? pressed : normal;
    m_nHover = hover ? hover : normal;
    m_nDisabled = disabled ? disabled : normal;
    const PictureTemplate* picture = vako::ui::FindPictureResource(normal);
    m_size = picture ? SIZE{picture->width, picture->height} : SIZE{};
    for (UINT id : {m_nNormal, m_nPressed, m_nHover, m_nDisabled}) {
        if (!vako::ui::FindPictureResource(id))
            return FALSE;
    }
    Invalidate(FALSE);
    return TRUE;
}

UINT CHoverButton::PictureFor(UINT itemState) const
{
    if (itemState & ODS_SELECTED)
        return m_nPressed;
    if (m_bHover)
        return m_nHover;
    if (itemState & ODS_DISABLED)
        return m_nDisabled;
    return m_nNormal;
}

void CHoverButton::DrawItem(LPDRAWITEMSTRUCT draw)
{
    if (const PictureTemplate* picture = vako::ui::FindPictureResource(PictureFor(draw->itemState)))
        picture->draw(draw->hDC, m_size.cx, m_size.cy);
}

void CHoverButton::OnMouseHover(UINT, CPoint)
{
    m_bHover = TRUE;
    Invalidate(FALSE);
}

void CHoverButton::OnMouseLeave()
{
    m_bHover = FALSE;
    Invalidate(FALSE);
}
