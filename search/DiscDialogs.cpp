#include "search/DiscDialogs.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"

namespace {

CDiscDialogPresenter* g_presenter = nullptr;

// Shows the dialogs as the windows of their templates.
class CDiscDialogWindows : public CDiscDialogPresenter {
public:
    int ShowInsertDisc(CMDlgInsertCD& dialog) override { return dialog.CDialog::DoModal(); }
    int ShowSelectDrive(CMDlgSelCDDrive& dialog) override { return dialog.CDialog::DoModal(); }
};

} // namespace

void SetDiscDialogPresenter(CDiscDialogPresenter* presenter)
{
    g_presenter = presenter;
}

void RegisterDiscDialogTemplates()
{
    DialogTemplate insert;
    insert.id = IDD_INSERT_CD;
    insert.title = CMDlgInsertCD::Title();
    insert.cx = 240;
    insert.cy = 95;
    insert.controls = {
        LText("", IDC_INSERT_MESSAGE, 7, 7, 160, 81),
        DefPushButton("OK", IDOK, 173, 7, 60, 14),
        PushButton("ｷｬﾝｾﾙ", IDCANCEL, 173, 24, 60, 14),
        PushButton("ドライブ変更...", IDC_CHANGE_DRIVE, 173, 74, 60, 14),
    };
    vako::ui::RegisterDialogResource(std::move(insert));

    DialogTemplate select;
    select.id = IDD_SELECT_CD_DRIVE;
    select.title = CMDlgSelCDDrive::Title();
    select.cx = 186;
    select.cy = 67;
    select.controls = {
        LText(CMDlgSelCDDrive::Prompt(), IDC_STATIC, 7, 7, 172, 8),
        ComboBoxControl(IDC_DRIVE_LIST, 7, 20, 172, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
        DefPushButton("OK", IDOK, 69, 46, 50, 14),
        PushButton("ｷｬﾝｾﾙ", IDCANCEL, 129, 46, 50, 14),
    };
    vako::ui::RegisterDialogResource(std::move(select));
}

void InstallDiscDialogWindows()
{
    static CDiscDialogWindows windows;
    RegisterDiscDialogTemplates();
    SetDiscDialogPresenter(&windows);
}

CMDlgSelCDDrive::CMDlgSelCDDrive(std::vector<DiscDrive> drives, CWnd* parent)
    : CDialog(IDD_SELECT_CD_DRIVE, parent), m_drives(std::move(drives))
{
}

void CMDlgSelCDDrive::FillDrives()
{
    m_entries.clear();
    m_selection = -1;
    for (const DiscDrive& drive : m_drives) {
        CString entry;
        entry.Format(drive.type == kDriveRemote ? "[%s] Remote Drive" : "[%s] CD-ROM",
            static_cast<const char*>(drive.folder));
        if (m_selection < 0 && drive.folder == m_drive)
            m_selection = static_cast<int>(m_entries.size());
        m_entries.push_back(entry);
    }
    if (m_selection < 0 && !m_entries.empty())
        m_selection = 0;
}

BOOL CMDlgSelCDDrive::OnInitDialog()
{
    CDialog::OnInitDialog();  // takes list 853 over
    for (const CString& entry : m_entries)
        m_list.AddString(entry);
    UpdateData(FALSE);
    return TRUE;
}

void CMDlgSelCDDrive::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_DRIVE_LIST, m_list);
    DDX_CBIndex(pDX, IDC_DRIVE_LIST, m_selection);
}

void CMDlgSelCDDrive::OnOK()
{
    // With a window, the entry chosen in the list.
    if (GetWidget() && !UpdateData(TRUE))
        return;
    ChooseDrive();
    EndDialog(IDOK);
}

void CMDlgSelCDDrive::ChooseDrive()
{
    if (m_entries.empty() || m_selection < 0 || m_selection >= static_cast<int>(m_entries.size())) {
        m_drive.Empty();
        return;
    }
    // The folder between the brackets of the entry.
    const CString& entry = m_entries[m_selection];
    int close = entry.ReverseFind(']');
    m_drive = close > 1 ? entry.Mid(1, close - 1) : CString();
}

int CMDlgSelCDDrive::DoModal()
{
    FillDrives();
    return g_presenter ? g_presenter->ShowSelectDrive(*this) : IDCANCEL;
}

CMDlgInsertCD::CMDlgInsertCD(std::vector<DiscDrive> drives, CWnd* parent)
    : CDialog(IDD_INSERT_CD, parent), m_drives(std::move(drives))
{
    MapCommand(IDC_CHANGE_DRIVE, [this] { ChangeDrive(); });
}

BOOL CMDlgInsertCD::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_INSERT_MESSAGE, m_message);
    return TRUE;
}

void CMDlgInsertCD::BuildMessage()
{
    m_message = "ドライブ " + m_drive + " に\n\n「" + m_title + "」\n\nをセットしてください。";
}

void CMDlgInsertCD::ChangeDrive()
{
    CMDlgSelCDDrive chooser(m_drives, this);
    chooser.SetDrive(m_drive);
    if (chooser.DoModal() == IDOK) {
        m_drive = chooser.GetDrive();
        BuildMessage();
        SetDlgItemText(IDC_INSERT_MESSAGE, m_message);
    }
}

int CMDlgInsertCD::DoModal()
{
    BuildMessage();
    return g_presenter ? g_presenter->ShowInsertDisc(*this) : IDCANCEL;
}
