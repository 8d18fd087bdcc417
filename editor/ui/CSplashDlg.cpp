#include "editor/ui/CSplashDlg.h"

#include "editor/resources/DialogIds.h"
#include "platform/ui/CStatic.h"


CSplashDlg::CSplashDlg() : CDialog(IDD_SPLASH) {}

BOOL CSplashDlg::Create(CWnd* parent) { return CDialog::Create(IDD_SPLASH, parent); }

BOOL CSplashDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* picture = dynamic_cast<CStatic*>(GetDlgItem(IDC_SPLASH_PICTURE));
    if (!picture)
        return TRUE;
    if (!m_picture.GetSafeHandle())
        AfxLoadPictureBitmap(IDB_SPLASH, m_picture);
    if (m_picture.GetSafeHandle())
        picture->SetBitmap(m_picture);
    HBITMAP shown = picture->GetBitmap();
    if (!shown)
        return TRUE;
    // The window takes the picture's size; its top-left corner stays.
    BITMAP size{};
    m_picture.GetBitmap(&size);
    ResizeWindow(size.bmWidth, size.bmHeight);
    picture->MoveWindow(0, 0, size.bmWidth, size.bmHeight);
    return TRUE;
}
