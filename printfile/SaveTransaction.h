// The files of one save, written under temporary names beside their
// targets: side files first, the print file last. Only when everything is
// written are the side files put in place, then the print file; a save
// that fails leaves every existing file as it was and no temporary behind.
#pragma once

#include "platform/AnsiString.h"
#include "platform/TempFiles.h"

#include <memory>
#include <string>
#include <vector>

class CSaveTransaction {
public:
    CSaveTransaction() = default;
    CSaveTransaction(const CSaveTransaction&) = delete;
    CSaveTransaction& operator=(const CSaveTransaction&) = delete;

    // A temporary file for a side file or for the print file (targets in
    // code page 932), to be written under the returned path (code page
    // 932); throws when it cannot be made.
    CString StageSideFile(const CString& target);
    CString StagePrintFile(const CString& target);
    // Puts the side files in place, then the print file. FALSE when one
    // cannot be; those not yet in place are removed.
    BOOL Commit();
    // Removes every temporary file.
    void Discard();

private:
    static std::unique_ptr<vako::CStagedFile> NewStagedFile(const CString& target, CString& temporary);

    std::vector<std::unique_ptr<vako::CStagedFile>> m_sideFiles;
    std::unique_ptr<vako::CStagedFile> m_printFile;
};
