// The updater's application object: its start-up does the whole run and
// ends the program without an event loop; the exit status tells the
// outcome.
#pragma once

#include "platform/ui/CWinApp.h"

class COstrelApp : public CWinApp {
public:
    COstrelApp();

    // Silent: no boxes, the outcome in the exit status and on standard
    // error only.
    void SetSilent(bool silent) { m_silent = silent; }

    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    bool m_silent = false;
    int m_exitStatus = 0;
};
