#include "search/DiscDialogs.h"

#include "platform/ui/MessageBox.h"

namespace {
CDiscDialogPresenter* g_presenter = nullptr;
}

void SetDiscDialogPresenter(CDiscDialogPresenter* presenter)
{
    g_presenter = presenter;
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

void CMDlgSelCDDrive::OnOK()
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

void CMDlgInsertCD::BuildMessage()
{
    m_message = "ドライブ " + m_drive + " に\n\n「" + m_title + "」\n\nをセットしてください。";
}

void CMDlgInsertCD::ChangeDrive()
{
    CMDlgSelCDDrive chooser(m_drives);
    chooser.SetDrive(m_drive);
    if (chooser.DoModal() == IDOK) {
        m_drive = chooser.GetDrive();
        BuildMessage();
    }
}

int CMDlgInsertCD::DoModal()
{
    BuildMessage();
    return g_presenter ? g_presenter->ShowInsertDisc(*this) : IDCANCEL;
}
