#include "platform/OleDispatch.h"

BOOL COleDispatchDriver::CreateDispatch(LPCSTR progId)
{
    // No program registers an automation server here.
    m_bBound = FALSE;
    return FALSE;
}

bool IsAutomationServerRegistered(const std::string&)
{
    // No program registers an automation server here.
    return false;
}
