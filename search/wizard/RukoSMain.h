// The run object of one call of the search library: it shows a splash
// while it makes the library's services, hands the caller's blocks to the
// search information, runs the wizard and releases every service before the
// call returns. A failure ends the call with result 0 after telling the
// user.
#pragma once

#include "search/SearchProcBlocks.h"

#include <functional>

class CRukoSDlg;
class CMDlgSplash;
class CPathManager;
class CMdbController;
class CSQLStatementProcessor;
class CPrintDataGenerator;
class SearchInfoWrapper;
class QvpFormatManager;
class UnRegManager;
class CWordDuplicationChecker;
class CAutoQListGenerator;

class CRukoSMain {
public:
    CRukoSMain();
    virtual ~CRukoSMain();
    CRukoSMain(const CRukoSMain&) = delete;
    CRukoSMain& operator=(const CRukoSMain&) = delete;

    // The call's result: the wizard's (1 after a finished search and after
    // closing a fresh search, 2 after closing a re-search, -1 when it
    // cannot be made), or 0 after a failure.
    int Run(const void* input, SEARCH_PROC_OUTPUT* output, int mode);
    void Init();
    void InitSearchInfo(const void* input, SEARCH_PROC_OUTPUT* output, int mode);
    void Fini();
    // Shows the system's text of an error code, captioned "Error".
    virtual void ShowSystemError(int code);

    // Tests: told the name of each service as the run releases it.
    static void SetReleaseObserver(std::function<void(const char*)> observer);

private:
    // Opens the question databases; a bank that cannot be opened ends the
    // call after the database controller's own message.
    void OpenDatabases();

    CRukoSDlg* m_mainDialog = nullptr;
    CMDlgSplash* m_splash = nullptr;
    CPathManager* m_pathManager = nullptr;
    CMdbController* m_database = nullptr;
    CSQLStatementProcessor* m_statements = nullptr;
    CPrintDataGenerator* m_printData = nullptr;
    SearchInfoWrapper* m_searchInfo = nullptr;
    QvpFormatManager* m_formats = nullptr;
    UnRegManager* m_unregistered = nullptr;
    CWordDuplicationChecker* m_duplicates = nullptr;
    CAutoQListGenerator* m_questionLists = nullptr;
};

// One call of an entry point: the library's resources active for the whole
// call, a run object on the stack. A call made while another runs (the
// editor keeps the library loaded) is refused with 0.
int RunSearchProc(const void* input, SEARCH_PROC_OUTPUT* output, int mode);
