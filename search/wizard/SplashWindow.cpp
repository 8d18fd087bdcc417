#include "search/wizard/SplashWindow.h"

#include "platform/ui/CStatic.h"
#include "search/wizard/RukoResourceIds.h"

using namespace ruko;

CMDlgSplashBase::CMDlgSplashBase() : CDialog(IDD_SPLASH) {}

CMDlgSplashBase::~CMDlgSplashBase() = default;

BOOL CMDlgSplashBase::Create(CWnd* parent)
{
    m_parentWindow = parent;
    if (!CDialog::Create(IDD_SPLASH, parent))
        return FALSE;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    vako::ui::ProcessPendingEvents();
    return TRUE;
}

BOOL CMDlgSplashBase::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (LoadPicture())
        FitToPicture();
    return TRUE;
}

BOOL CMDlgSplashBase::LoadPicture()
{
    auto* picture = dynamic_cast<CStatic*>(GetDlgItem(IDC_SPLASH_PICTURE));
    if (!picture || !AfxLoadPictureBitmap(GetBitmapId(), m_bitmap))
        return FALSE;
    picture->SetBitmap(m_bitmap);
    return TRUE;
}

void CMDlgSplashBase::FitToPicture()
{
    BITMAP size{};
    m_bitmap.GetBitmap(&size);
    RECT window;
    GetWindowRect(&window);
    const int centreX = (window.left + window.right) / 2;
    const int centreY = (window.top + window.bottom) / 2;
    ResizeWindow(size.bmWidth, size.bmHeight);
    MoveWindow(centreX - size.bmWidth / 2, centreY - size.bmHeight / 2, size.bmWidth, size.bmHeight);
    if (CWnd* picture = GetDlgItem(IDC_SPLASH_PICTURE))
        picture->MoveWindow(0, 0, size.bmWidth, size.bmHeight);
}

UINT CMDlgSplash::GetBitmapId() { return IDB_SPLASH; }
