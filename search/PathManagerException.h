// The path manager's failures: a code whose fixed text the exception shows
// itself in a message box with the stop icon.
#pragma once

#include "platform/AnsiString.h"

class PathManagerException {
public:
    enum Code {
        kInitFailed = 0,
        kRegistryValueMissing = 1,
        kTempFolderNotCreated = 2,
        kTempFolderNotFound = 3,
        kTempFileNotCreated = 4,
        kDataFileNotFound = 5,
        kEditorNotInstalled = 6,
    };

    explicit PathManagerException(int code = kInitFailed) : m_code(code) {}
    virtual ~PathManagerException() = default;
    virtual int GetCode() const { return m_code; }
    virtual void SetCode(int code) { m_code = code; }
    virtual void ShowMessage() const;
    // The text of the code.
    CString GetText() const;

private:
    int m_code;
};
