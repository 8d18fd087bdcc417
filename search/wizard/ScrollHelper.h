// Scroll bookkeeping for a window whose content is larger than its client
// area: the window forwards its scroll, wheel and key messages and its
// message pre-translation here. The bars' ranges are the content's size;
// the page is the client area.
#pragma once

#include "platform/ui/CWnd.h"

class ScrollHelper {
public:
    ScrollHelper(CWnd* window, int verticalStep, int horizontalStep);
    virtual ~ScrollHelper() = default;

    // The bars' pages become the client width and height.
    virtual void UpdateScrollBars();
    // TRUE when the window scrolled.
    virtual BOOL OnVScroll(UINT code, UINT position);
    virtual BOOL OnHScroll(UINT code, UINT position) { return FALSE; }
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    // Space, Home and the arrow keys scroll; TRUE when the key was taken.
    virtual BOOL OnKeyDown(UINT key);
    // Dispatches those keys at once, before a dialog takes them for
    // moving the focus; TRUE when it did.
    virtual BOOL PreTranslate(MSG* message);

private:
    void Send(UINT message, UINT code, int position = 0);

    CWnd* m_window;
    int m_verticalStep;
    int m_horizontalStep;
};
