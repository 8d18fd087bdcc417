#include "patch/COstrelApp.h"

#include "patch/PatchUpdater.h"
#include "platform/ui/QtMessageBox.h"

COstrelApp::COstrelApp() : CWinApp("Ostrel") {}

BOOL COstrelApp::InitInstance()
{
    if (!m_silent)
        vako::ui::InstallToolkitMessageBox();
    CPatchUpdater updater(m_silent);
    m_exitStatus = updater.Run();
    return FALSE;
}

int COstrelApp::ExitInstance()
{
    CWinApp::ExitInstance();
    return m_exitStatus;
}
