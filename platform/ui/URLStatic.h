// A static text shown as a link: blue and underlined on a transparent
// background, the hand cursor over it, and a click opens its address with
// the desktop's opener.
#pragma once

#include "platform/ui/CStatic.h"

#include <string>

constexpr DWORD SS_NOTIFY = 0x0100;

class URLStatic : public CStatic {
public:
    // Takes over a dialog's static text and makes it a link.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    virtual void SetURL(LPCSTR text) { SetLink(text, text); }
    // Keeps the address and shows the caption, when both are given and the
    // address is shorter than 256 characters.
    virtual void SetLink(LPCSTR address, LPCSTR caption);
    const std::string& GetAddress() const { return m_address; }
    // The text colour it paints with.
    static constexpr COLORREF kLinkColor = RGB(0, 0, 255);

    void OnLButtonUp(UINT flags, CPoint point) override;

protected:
    virtual void MakeFont();
    virtual void MakeBrush();
    virtual void MakeNotify();

private:
    std::string m_address;
};
