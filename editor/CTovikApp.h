// CTovikApp: the editor's application object. It fixes the edition,
// parses the command line, binds the re-search library, loads the profile,
// registers the document template and the print-package file type, opens
// the first document and, in the conversion modes, hands it to the Word or
// Ichitaro export and quits. On exit it writes the profile back and returns
// the exit code a conversion left.
#pragma once

#include "editor/ResearchLibrary.h"
#include "editor/ui/MenuTables.h"
#include "elements/PropertyGroups.h"
#include "platform/ui/CWinApp.h"

#include <string>

// The process-wide edition code; this build is edition 101.
extern int g_nEdition;

// The command-line record: the framework's, with the editor's switches.
class CTovikCommandLineInfo : public CCommandLineInfo {
public:
    explicit CTovikCommandLineInfo(class CTovikApp* app) : m_pApp(app) {}
    void ParseParam(const char* param, BOOL flag, BOOL last) override;

private:
    CTovikApp* m_pApp;
};

// Run modes of the command line.
constexpr int kRunModeNone = 0;
constexpr int kRunModeOpenTemporary = 1;  // "k1"
constexpr int kRunModeWordBit = 2;        // "w"
constexpr int kRunModeTarouBit = 4;       // "t"
constexpr int kRunModeQuitBit = 8;        // "wq", "tq"

// Exit statuses of a conversion, besides 0 for a document written whole.
// The tens name the word processor; a script and the search wizard tell a
// document that was not written from one written with parts of the
// worksheet left out, which they still count as written.
constexpr int kExitWordNotWritten = 10;
constexpr int kExitWordPartsLeftOut = 11;
constexpr int kExitTaroNotWritten = 20;
constexpr int kExitTaroPartsLeftOut = 21;

class CTovikApp : public CWinApp {
public:
    CTovikApp();
    ~CTovikApp() override;

    // The run mode a switch (without its "/" or "-") sets; -1 for a switch
    // that sets none.
    static int RunModeOfSwitch(const char* text);
    // The run-mode switches besides the framework's.
    BOOL IsCommandLineSwitch(const char* name) const override;

    BOOL InitInstance() override;
    // The conversions and the print verb show no window.
    BOOL ShowsWindows() override;
    int ExitInstance() override;
    void WinHelp(DWORD data, UINT command) override;
    // Opens the user guide at a page ("editor.html", "editor-dialogs.html#
    // dialog-<id>"); says so when the guide is missing.
    static void OpenGuidePage(const std::string& page);
    // The guide's section of a dialog, by its template id.
    static std::string DialogHelpPage(UINT templateId);

    void LoadSettings();
    void SaveSettings();
    // Registers the print-package type with the desktop; FALSE when a file
    // could not be written.
    BOOL RegisterPrintFileType(BOOL withIcon);

    // Writes the paper size and orientation into the application's printer.
    void SetPrinterPaper(short paperSize, short orientation);

    // The commands of the application.
    void OnFileOpen();
    BOOL OnOpenRecentFile(UINT id);
    void OnCharacterMap();
    // Shows the about box.
    void OnAppAbout();

    CMenuIconTable& GetMenuIconTable() { return m_menuIcons; }
    CMenuTextTable& GetMenuTextTable() { return m_menuTexts; }
    const CResearchLibrary& GetResearchLibrary() const { return m_research; }
    CResearchLibrary& GetResearchLibrary() { return m_research; }

    int m_nRunMode = kRunModeNone;
    CString m_strWordOutputPath;
    CString m_strTaroOutputPath;
    int m_nExitCode = 0;
    CString m_strAppTitle;
    CString m_strDefaultExt;
    RECT m_rcInitial{};
    int m_bMaximized = 0;
    int m_nWritingMode = 0;
    int m_nZoom = 100;
    int m_bWordRegistered = 0;
    int m_bTaroRegistered = 0;
    CKasenRenbanProperties m_kasenDefaults;
    LONG m_nUnderlineStyle = 1;
    LONG m_nUnderlineWidth = 1;
    int m_nKuntenDialogMemory = 0;
    // The folder the last Word or Ichitaro document was saved into from the
    // menu this run (code page 932, no trailing slash); empty before.
    CString m_strLastExportFolder;
    // Plain arguments seen since the last switch (the parser's count).
    int m_nPlainArguments = 0;

private:
    void LoadFontSettings();
    void SaveFontSettings();
    void ReportMissingResearchLibrary();
    BOOL OpenFromShell(CTovikCommandLineInfo& info);
    void FinishTemporaryOpen();
    // Records in the settings section "Servers" that this program serves
    // progId (its path), or forgets it.
    void RecordServer(const char* progId, BOOL registered);
    static constexpr const char* kServersSection = "Servers";

    CMenuIconTable m_menuIcons;
    CMenuTextTable m_menuTexts;
    CResearchLibrary m_research;
};

CTovikApp* GetTovikApp();

// The window message registered for printer changes (neither sent nor
// handled by this program).
extern const UINT g_nPrinterChangedMessage;
