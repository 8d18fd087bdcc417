#include "editor/ui/CGlyphPaletteDlg.h"

CGlyphPaletteDlg::CGlyphPaletteDlg() : CDialog(IDD) {}

CGlyphPaletteDlg::~CGlyphPaletteDlg() = default;

BOOL CGlyphPaletteDlg::Create(CWnd* owner, int mode)
{
    m_nMode = mode;
    m_pOwner = owner;
    return CDialog::Create(IDD, owner);
}

BOOL CGlyphPaletteDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tabCtrl.Build(this, m_nMode, m_bVertical);
    RECT client{};
    GetClientRect(&client);
    m_tabCtrl.PlaceInHost(client.right, client.bottom);
    return TRUE;
}

void CGlyphPaletteDlg::OnCancel()
{
    if (m_pOwner)
        m_pOwner->PostMessage(kOwnerNotify, 0, 0);
}

void CGlyphPaletteDlg::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    m_tabCtrl.PlaceInHost(cx, cy);
}
