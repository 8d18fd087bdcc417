// A static control: a label the program sets (SS_CENTER centres it,
// SS_RIGHT puts it right; long text wraps at the control's width, line
// breaks in the text stay), a frame (SS_BLACKFRAME, or SS_SUNKEN around a
// text) or a picture (SS_BITMAP: the bitmap given to SetBitmap, not owned).
#pragma once

#include "platform/ui/CWnd.h"
#include "platform/ui/DialogTemplate.h"

#include <memory>

class CStatic : public CWnd {
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = IDC_STATIC);
    void SetWindowText(LPCSTR text) override;
    CString GetWindowText() const override;
    // The previous bitmap; the control shows a copy of the pixels.
    HBITMAP SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const { return m_bitmap; }
    // Shows a registered picture, kept by the control.
    BOOL LoadPicture(UINT id);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    HBITMAP m_bitmap = nullptr;
    std::unique_ptr<CBitmap> m_picture;
};
