// The files of one save, written under temporary names beside their
// targets: side files first, the print file last. Only when everything is
// written are the side files put in place, then the print file. The side
// files they replace are kept (under temporary names) until the print file
// is in place and are put back on any failure, so a save that fails leaves
// every existing file as it was and no temporary behind. A journal beside
// the print file names the kept files while the files are being replaced:
// a save cut short there (the program killed) is completed or undone by
// RecoverInterruptedSave, whichever the print file shows, so an old print
// file never stands with new side files.
#pragma once

#include "platform/AnsiString.h"
#include "platform/TempFiles.h"

#include <memory>
#include <string>
#include <vector>

class CSaveTransaction {
public:
    // A save of the print file (code page 932): every temporary file of
    // the save, its side files' too, is named as one of that print file's
    // (CStagedFile), so that the next save or open of it knows what a save
    // cut short left behind.
    explicit CSaveTransaction(const CString& printFile);
    CSaveTransaction(const CSaveTransaction&) = delete;
    CSaveTransaction& operator=(const CSaveTransaction&) = delete;

    // A temporary file for a side file or for the print file (targets in
    // code page 932), to be written under the returned path (code page
    // 932); throws when it cannot be made (a CSaveFailure when a journal
    // not this user's stands where the save's journal goes). Staging the
    // print file first settles a save of the same print file that was cut
    // short and removes the temporary files such saves left.
    CString StageSideFile(const CString& target);
    CString StagePrintFile(const CString& target);
    // Puts the side files in place, then the print file. FALSE when one
    // cannot be; the side files already replaced are then put back and the
    // temporary files removed.
    BOOL Commit();
    // Removes every temporary file.
    void Discard();
    // The line telling that a journal found when the print file was staged
    // was not acted on, and why (code page 932); empty when none was.
    const std::string& RecoveryNotice() const { return m_recoveryNotice; }

private:
    struct Replaced;
    std::unique_ptr<vako::CStagedFile> NewStagedFile(const CString& target, CString& temporary) const;
    void RollBack(std::vector<Replaced>& replaced, size_t placed);
    // The print file whose temporary names this save gives (UTF-8).
    std::string m_document;
    std::string m_recoveryNotice;
    // The kept side files stay locked until the save is over.
    std::vector<vako::CHeldFileLock> m_keptLocks;

    std::vector<std::unique_ptr<vako::CStagedFile>> m_sideFiles;
    std::unique_ptr<vako::CStagedFile> m_printFile;
};

// Completes or undoes a save of the print file (UTF-8 path) that was cut
// short while its files were being replaced: when the new print file is in
// place the kept old side files go, otherwise they are put back and the new
// ones removed. Nothing happens when no save of it was cut short, nor
// while the save is still going on (in another editor).
//
// The journal is acted on only when this user's save wrote it: a regular
// file of ours that nobody else can write, read without following a link
// and without waiting, naming only the print file's own files in its own
// folder (the print file, its side files and its saves' temporary files).
// Any other journal is left as it is, nothing it names is touched, and the
// line returned (code page 932) tells that it was not used and why; empty
// otherwise.
std::string RecoverInterruptedSave(const std::string& printFileUtf8);
