#include "editor/ui/CSplashDlg.h"

#include "editor/resources/DialogIds.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/ShownPainted.h"

CSplashDlg::CSplashDlg() : CDialog(IDD_SPLASH) {}

BOOL CSplashDlg::Create(CWnd* parent)
{
    if (!CDialog::Create(IDD_SPLASH, parent))
        return FALSE;
    // Shown with its picture: the program reads no events until its frame
    // shows.
    vako::ui::PaintOnceShown(*this);
    return TRUE;
}

BOOL CSplashDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The template's static shows bitmap 143; without it the window keeps
    // its template size.
    auto* picture = dynamic_cast<CStatic*>(GetDlgItem(IDC_SPLASH_PICTURE));
    CBitmap* shown = picture ? CBitmap::FromHandle(picture->GetBitmap()) : nullptr;
    BITMAP size{};
    if (!shown || !shown->GetBitmap(&size))
        return TRUE;
    // The window takes the picture's size; its top-left corner stays.
    ResizeWindow(size.bmWidth, size.bmHeight);
    picture->MoveWindow(0, 0, size.bmWidth, size.bmHeight);
    return TRUE;
}
