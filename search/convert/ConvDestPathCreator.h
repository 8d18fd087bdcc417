// Where converted documents go: the save dialog of the kind (its filter
// and proposed name), a check that the chosen file may be written (dialog
// 809 while it is in use), and numbered names for several prints, none of
// which may exist yet.
#pragma once

#include "platform/AnsiString.h"
#include "platform/WinTypes.h"
#include "platform/ui/CDialog.h"

#include <vector>

class CWnd;

constexpr UINT IDD_CONV_FILE_OPENED = 809;
constexpr UINT IDC_CONV_FILE_ICON = 880;
constexpr UINT IDC_CONV_RETRY = 881;
constexpr UINT IDC_CONV_RENAME = 882;
constexpr UINT IDC_CONV_CANCEL = 883;
// The exclamation picture dialog 809 shows.
constexpr UINT IDB_CONV_EXCLAMATION = 20301;

// Registers dialog 809 and its picture in the active resource module.
void RegisterConvertResources();

// "The file is in use": 0 retry, 1 choose another name, 2 give up (also
// Esc and the close box).
class QvpConvDlgFileOpened : public CDialog {
public:
    explicit QvpConvDlgFileOpened(CWnd* parent = nullptr) : CDialog(IDD_CONV_FILE_OPENED, parent) {}
    void OnCancel() override { EndDialog(2); }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class ConvDestPathCreator {
public:
    virtual ~ConvDestPathCreator() = default;

    // A save dialog, then the writable check; empty when the user gave up.
    virtual CString ChooseDestination(CWnd* owner);
    // count names into list: one chosen as above, or "<name>_01<.ext>"...
    // from one save dialog; FALSE when the user gave up or one of the
    // numbered names exists (the user is told which).
    virtual BOOL ChooseDestinations(CWnd* owner, std::vector<CString>& list, int count);
    // The chosen full path; empty when cancelled.
    virtual CString ShowSaveDialog(CWnd* owner, const CString& initialName, BOOL askOverwrite);
    // path, or another name the user chose while it was in use; empty when
    // the user gave up.
    virtual CString EnsureWritable(CWnd* owner, const CString& path);
    virtual BOOL IsWritable(const CString& path);
    // TRUE unless path is a regular file (links are not followed) that can
    // be opened for writing and that no other program holds a write lock
    // on. It is opened without blocking and never created or truncated.
    virtual BOOL IsLocked(const CString& path);
    // A file, folder or any other entry of that name (a dangling link too).
    virtual BOOL Exists(const CString& path);
    virtual void ReportExists(const CString& path, CWnd* owner);
    virtual CString GetExtension() const = 0;
    virtual CString GetKindName() const = 0;

protected:
    // Dialog 809's answer.
    virtual int AskFileInUse(CWnd* owner);
};

class ConvDestPathCreatorHtml : public ConvDestPathCreator {
public:
    CString GetExtension() const override { return "htm"; }
    CString GetKindName() const override { return "HTML"; }
};

// The Word and Ichitaro stand-ins write Office Open XML and OpenDocument
// text, under those formats' own endings.
class ConvDestPathCreatorWord : public ConvDestPathCreator {
public:
    CString GetExtension() const override { return "docx"; }
    CString GetKindName() const override { return "Word"; }
};

class ConvDestPathCreatorTaro : public ConvDestPathCreator {
public:
    CString GetExtension() const override { return "odt"; }
    CString GetKindName() const override { return "一太郎"; }
};
