// The two data-disc dialogs: "insert the disc" (template 801) with its
// message and its "change drive" button, and the drive chooser (template
// 802) listing the disc and network folders. They are shown through a
// presenter: InstallDiscDialogWindows installs the one that shows them as
// windows (where the library has windows), tests may install a scripted
// one that acts on their logic alone. Without a presenter the dialogs
// answer Cancel, as a run without windows must.
#pragma once

#include "platform/AnsiString.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "search/DiscDrives.h"

#include <vector>

class CMDlgInsertCD;
class CMDlgSelCDDrive;

constexpr int IDD_INSERT_CD = 801;
constexpr int IDD_SELECT_CD_DRIVE = 802;
constexpr int IDC_CHANGE_DRIVE = 851;
constexpr int IDC_INSERT_MESSAGE = 852;
constexpr int IDC_DRIVE_LIST = 853;

class CDiscDialogPresenter {
public:
    virtual ~CDiscDialogPresenter() = default;
    // Shows a dialog modally; returns IDOK or IDCANCEL. The insert dialog's
    // "change drive" button calls its ChangeDrive; the chooser's OK calls
    // its OnOK after choosing an entry with SetSelection.
    virtual int ShowInsertDisc(CMDlgInsertCD& dialog) = 0;
    virtual int ShowSelectDrive(CMDlgSelCDDrive& dialog) = 0;
};

// Installs the presenter the dialogs go through; null removes it.
void SetDiscDialogPresenter(CDiscDialogPresenter* presenter);
// Registers the dialogs' templates and installs the presenter that shows
// them as modal windows.
void InstallDiscDialogWindows();
void RegisterDiscDialogTemplates();

class CMDlgSelCDDrive : public CDialog {
public:
    explicit CMDlgSelCDDrive(std::vector<DiscDrive> drives, CWnd* parent = nullptr);

    static const char* Title() { return "CDドライブ選択"; }
    static const char* Prompt() { return "使用するドライブを選択してください"; }

    void SetDrive(const CString& drive) { m_drive = drive; }
    const CString& GetDrive() const { return m_drive; }
    // Lists "[folder] CD-ROM" and "[folder] Remote Drive" entries and selects
    // the one of the preset drive (the first when it is not listed).
    void FillDrives();
    const std::vector<CString>& GetEntries() const { return m_entries; }
    int GetSelection() const { return m_selection; }
    void SetSelection(int index) { m_selection = index; }
    // OK: the drive is the folder of the chosen entry; empty with no entries.
    void OnOK() override;
    int DoModal() override;
    // The window: the entries in list 853, the chosen one selected.
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    std::vector<DiscDrive> m_drives;
    std::vector<CString> m_entries;
    int m_selection = -1;
    CString m_drive;
    CComboBox m_list;

    void ChooseDrive();
};

class CMDlgInsertCD : public CDialog {
public:
    explicit CMDlgInsertCD(std::vector<DiscDrive> drives, CWnd* parent = nullptr);

    static const char* Title() { return "CD-ROMをセットしてください"; }

    void SetTitle(const CString& title) { m_title = title; }
    void SetDrive(const CString& drive) { m_drive = drive; }
    const CString& GetDrive() const { return m_drive; }
    // The text of static 852, built when the dialog opens and after the
    // drive changes.
    const CString& GetMessage() const { return m_message; }
    void BuildMessage();
    // "ドライブ変更...": the chooser, preset with the current drive; on OK
    // its drive becomes this dialog's.
    void ChangeDrive();
    int DoModal() override;
    // The window: the message in static 852.
    BOOL OnInitDialog() override;

private:
    std::vector<DiscDrive> m_drives;
    CString m_drive;
    CString m_title;
    CString m_message;
};
