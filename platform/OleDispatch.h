// Late-bound automation of another program through its ProgID (the word
// processors' "Word.Application" and "JXW.Application"). This system has no
// automation servers: CreateDispatch starts nothing and fails, so every
// caller takes its "cannot start" path.
#pragma once

#include "platform/WinTypes.h"

#include <string>

class COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    ~COleDispatchDriver() { ReleaseDispatch(); }
    COleDispatchDriver(const COleDispatchDriver&) = delete;
    COleDispatchDriver& operator=(const COleDispatchDriver&) = delete;

    // Starts the server registered for progId and binds to its
    // application object; FALSE when it cannot be started.
    BOOL CreateDispatch(LPCSTR progId);
    void ReleaseDispatch() { m_bBound = FALSE; }
    BOOL IsBound() const { return m_bBound; }

private:
    BOOL m_bBound = FALSE;
};

// Whether an automation server is registered for progId.
bool IsAutomationServerRegistered(const std::string& progId);
