// CScrollBar: a scroll-bar control. Its requests reach the parent window's
// OnHScroll or OnVScroll: line and page steps, the ends, and the thumb
// while dragged (SB_THUMBTRACK) and when released (SB_THUMBPOSITION). The
// bar moves only when its owner sets the position.
#pragma once

#include "platform/ui/CWnd.h"

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    // style: SBS_HORZ or SBS_VERT with the window styles.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int SetScrollPos(int position, BOOL redraw = TRUE);
    int GetScrollPos() const;
    void SetScrollRange(int minimum, int maximum, BOOL redraw = TRUE);
    void GetScrollRange(int* minimum, int* maximum) const;
    // The page: how many positions one page step moves.
    void SetScrollPage(int page);
    int GetScrollPage() const;
    BOOL IsHorizontal() const { return !m_bVertical; }

    // Sends a request to the parent as the bar would.
    void SendScroll(UINT code, UINT position);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    bool m_bVertical = false;
};
