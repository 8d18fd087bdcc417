// CWinApp: the application. It runs the program: InitInstance, the event
// loop with idle-time updates, ExitInstance. It keeps the profile (a
// settings file per user: the folder of the registry key in the user's
// configuration folder, the application's name as file name), the recent
// file list, the document templates and the printer, and handles the
// framework's application commands.
#pragma once

#include "platform/AnsiString.h"
#include "platform/ui/CCmdTarget.h"

#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CDocument;
class CWnd;
class QPrinter;
namespace vako::ui {
struct PrintRefusal;
}

class CCommandLineInfo {
public:
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };

    CCommandLineInfo() = default;
    virtual ~CCommandLineInfo() = default;
    // One argument: flag is TRUE for a switch (its leading "/" or "-"
    // removed); last is TRUE for the last argument.
    virtual void ParseParam(const char* param, BOOL flag, BOOL last);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    int m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;

private:
    void ParseParamFlag(const char* param);
    void ParseParamNotFlag(const char* param);
    void ParseLast(BOOL last);
};

// The recent-file list: newest first, at most maxCount paths, kept in the
// profile section "Recent File List" as File1, File2 ...
class CRecentFileList {
public:
    CRecentFileList(UINT firstId, int maxCount);
    int GetSize() const { return int(m_files.size()); }
    int GetMaxSize() const { return m_nMaxSize; }
    const CString& operator[](int index) const { return m_files[size_t(index)]; }
    void Add(LPCSTR path);
    void Remove(int index);
    void ReadList();
    void WriteList() const;
    // Shows the list in the menu in place of the first entry's item.
    void UpdateMenu(class CCmdUI* cmdUI);

private:
    UINT m_nFirstId;
    int m_nMaxSize;
    std::vector<CString> m_files;
    std::string m_originalText;
};

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance();
    virtual int Run();
    // Idle time: updates the main frame's bars and title. FALSE: no more
    // idle work.
    virtual BOOL OnIdle(long count);

    // Profile.
    void SetRegistryKey(LPCSTR key);
    void LoadStdProfileSettings(UINT maxRecentFiles = 4);
    void SaveStdProfileSettings();
    UINT GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue);
    BOOL WriteProfileInt(LPCSTR section, LPCSTR entry, int value);
    CString GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue = nullptr);
    // A stored file path, every character of it kept (see Utf8ToAnsiPath).
    CString GetProfilePath(LPCSTR section, LPCSTR entry);
    BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value);
    // FALSE when the value is missing.
    BOOL GetProfileBinary(LPCSTR section, LPCSTR entry, std::vector<BYTE>& data);
    BOOL WriteProfileBinary(LPCSTR section, LPCSTR entry, const BYTE* data, UINT size);
    // The profile file (UTF-8 path).
    std::string GetProfilePath() const;
    // Writes what the profile holds to its file now.
    void FlushProfile();

    // Documents.
    void AddDocTemplate(CDocTemplate* documentTemplate);  // takes it over
    CDocTemplate* GetFirstDocTemplate() const;
    virtual CDocument* OpenDocumentFile(LPCSTR path);
    virtual void AddToRecentFileList(LPCSTR path);
    // Hands each argument to info: one that begins with "-" is a switch;
    // one that begins with "/" is a switch only when the rest names one the
    // program knows (IsCommandLineSwitch), since "/" also begins every
    // absolute path ("/w" is the switch, "/notes.qvp" the file).
    void ParseCommandLine(CCommandLineInfo& info);
    // Whether name (without its "/" or "-") is a switch of this program:
    // here the framework's own (print, print-to, DDE, embedding,
    // automation, unregister).
    virtual BOOL IsCommandLineSwitch(const char* name) const;
    // Runs the command line's shell command. FALSE ends the program: an
    // open that failed, and the print verb, which opens the document with
    // its frame hidden, prints it straight to the printer (the one named
    // for print-to) and is then done; a print that could not be made is
    // said on standard error and leaves kExitShellPrintFailed.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    // Whether the program's work this run is in windows a person must see
    // (FALSE for the print verb, which shows none). Asked before the
    // toolkit starts: without a display such a run ends at once.
    virtual BOOL ShowsWindows();
    void EnableShellOpen() {}
    // The file dialog of the framework's open and save: FALSE when
    // cancelled.
    BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL open, CDocTemplate* documentTemplate);
    BOOL SaveAllModified();

    // Commands.
    void OnFileNew();
    void OnFileOpen();
    BOOL OnOpenRecentFile(UINT id);
    void OnFilePrintSetup();
    void OnAppExit();
    virtual void WinHelp(DWORD data, UINT command);

    // The application's printer: every printing and page setup uses it.
    QPrinter* GetPrinter();
    // Paper size (DMPAPER_ codes) and orientation (1 portrait, 2 landscape).
    void SetPrinterPaper(short paperSize, short orientation);
    void GetPrinterPaper(short& paperSize, short& orientation);

    // The program's arguments (UTF-8), as main received them.
    void SetArguments(int argc, char** argv);
    // The program file's full path (UTF-8).
    std::string GetProgramPath() const;

    CString m_strAppName;
    const char* m_pszAppName = nullptr;
    CString m_strRegistryKey;
    CString m_strHelpFilePath;  // code page 932
    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = 1;  // SW_SHOWNORMAL
    int m_nLoopExitCode = 0;  // the code the event loop ended with
    std::unique_ptr<CRecentFileList> m_pRecentFileList;

private:
    BOOL PrintFromShell(const CCommandLineInfo& info);
    // Puts the application's printer on the queue the print verb names:
    // the print system's default for print, the one named for print-to;
    // never another. The cause when it cannot.
    vako::ui::PrintRefusal ChooseShellPrinter(const CCommandLineInfo& info);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    std::vector<std::string> m_arguments;
};

// The exit status after the print verb could not print (the document did
// not open, no printer to print on, the print system refused the job);
// beside the editor's conversion statuses 10 and 20.
constexpr int kExitShellPrintFailed = 30;

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Runs the application object: InitInstance, the event loop, ExitInstance;
// returns the exit code. A run that shows windows without a display to
// show them on ends at once with vako::kExitNoDisplay and a message.
int AfxWinMain(int argc, char** argv);

// Paper sizes.
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_A3 = 8;
constexpr short DMPAPER_A4 = 9;
constexpr short DMPAPER_A5 = 11;
constexpr short DMPAPER_B4 = 12;
constexpr short DMPAPER_B5 = 13;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
