// The status bar: the message pane, the page pane and the key panes.
#pragma once

#include "platform/ui/CControlBar.h"

class CMainStatusBar : public CStatusBar {
public:
    BOOL Create(CWnd* frame);
    // The page pane's text.
    void SetPageText(LPCSTR text);
};
