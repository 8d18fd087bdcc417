// Re-search information: the block of tagged lines a print carries about
// how it was made (textbook, contents range, conditions, formats, output,
// questions), written from the wizard's storages, and read back from the
// caller's file to rebuild them for a re-search. The file is outside input:
// every value it gives reaches a storage only as an integer.
#pragma once

#include "platform/AnsiString.h"
#include "platform/File.h"
#include "search/WizardDataStorage.h"

#include <memory>
#include <vector>

class SearchInfoWrapper;
class CMdbControllerBase;

class RPIException {
public:
    enum { kReadFailed = 1, kWriteFailed = 2 };
    explicit RPIException(int code) : m_code(code) {}
    virtual ~RPIException() = default;
    int GetCode() const { return m_code; }
    CString GetText() const;
    // Shows the text with the stop icon.
    void ShowMessage() const;

private:
    int m_code;
};

typedef std::vector<std::vector<CString>> ResearchGroups;

// The tokenizer of the caller's file: UTF-16 units after a byte-order mark,
// tokens split at blanks, commas and CR (which eats the unit after it),
// "[" starting a token and "]" ending one; a token opening with "[" opens a
// group, the others join the group opened last.
class CResearchParameterAnalizer {
public:
    // False when the file cannot be opened.
    bool Analyze(const CString& path, ResearchGroups& groups);
    // The same over bytes already read (the whole file, mark included).
    static void AnalyzeBytes(const std::string& bytes, ResearchGroups& groups);
};

// Storages by page: 0 textbook, 1 conditions, 2 formats (automatic), 3 sub-
// questions (automatic), 4 output, 5 formats (manual), 6 sub-questions
// (manual).
typedef std::vector<CWizardDataStorageBase*> WizardStorages;

class CRestoreWDSExecutorBase;

class CResearchParameterInterpreter {
public:
    CResearchParameterInterpreter(SearchInfoWrapper& info, CMdbControllerBase* db, CString versionText,
        std::vector<CString> deletableFolders);
    virtual ~CResearchParameterInterpreter() = default;

    // Rebuilds the storages from the file, then deletes the file when it is
    // a plain file in one of the deletable folders. RPIException (1) when
    // the file cannot be read or a question row cannot be loaded.
    virtual void Read(const WizardStorages& storages, const CString& path);
    // Writes the block; RPIException (2) when writing fails.
    virtual void Write(const WizardStorages& storages, CFile& file);
    // Hands the groups to the executors and finishes the storages.
    virtual void Dispatch(const WizardStorages& storages, const ResearchGroups& groups);

    static const char* ProgramId() { return "Ruko"; }

private:
    std::vector<std::unique_ptr<CRestoreWDSExecutorBase>> MakeExecutors(const WizardStorages& storages);
    void DeleteIfCallersFile(const CString& path) const;

    SearchInfoWrapper& m_info;
    CMdbControllerBase* m_db;
    CString m_versionText;
    std::vector<CString> m_deletableFolders;
};

class CResearchProcessor {
public:
    // The services the run holds: the caller's blocks and the bank; the
    // version and the temporary folder from the path manager.
    explicit CResearchProcessor(SearchInfoWrapper& info);
    CResearchProcessor(SearchInfoWrapper& info, CMdbControllerBase* db, CString versionText,
        std::vector<CString> deletableFolders);

    void RestoreFrom(const WizardStorages& storages, const CString& path);
    void WriteTo(const WizardStorages& storages, CFile& file);
    std::unique_ptr<CResearchParameterInterpreter> CreateInterpreter();

private:
    SearchInfoWrapper& m_info;
    CMdbControllerBase* m_db;
    CString m_versionText;
    std::vector<CString> m_deletableFolders;
};
