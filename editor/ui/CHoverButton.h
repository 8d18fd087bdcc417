// CHoverButton: a button drawn from four pictures, normal, pressed, hover
// and disabled; the hover picture shows while the mouse rests on it.
#pragma once

#include "platform/ui/CComboBox.h"

class CHoverButton : public CButton {
public:
    // A missing id (0) takes the normal picture; FALSE when a picture is
    // missing.
    BOOL SetBitmaps(UINT normal, UINT pressed = 0, UINT hover = 0, UINT disabled = 0);
    SIZE GetBitmapSize() const { return m_size; }
    BOOL IsHovering() const { return m_bHover; }

    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    void OnMouseHover(UINT flags, CPoint point) override;
    void OnMouseLeave() override;
    // The picture the state bits choose.
    UINT PictureFor(UINT itemState) const;

private:
    UINT m_nNormal = 0;
    UINT m_nPressed = 0;
    UINT m_nHover = 0;
    UINT m_nDisabled = 0;
    SIZE m_size{};
    BOOL m_bHover = FALSE;
};
