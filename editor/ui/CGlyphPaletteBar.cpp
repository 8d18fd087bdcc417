#include "editor/ui/CGlyphPaletteBar.h"

CGlyphPaletteBar::CGlyphPaletteBar() : CDialog(kCharacterTemplate) {}

CGlyphPaletteBar::~CGlyphPaletteBar() = default;

BOOL CGlyphPaletteBar::Create(CWnd* parentFrame, int mode, BOOL vertical)
{
    m_nMode = mode;
    const UINT templateId = mode == CGlyphTabCtrl::kModeExternal ? kExternalTemplate : kCharacterTemplate;
    if (!CDialog::Create(templateId, parentFrame))
        return FALSE;
    SetDlgCtrlID(kBarId);
    if (!m_tabCtrl.Build(this, mode, vertical))
        return FALSE;
    RECT client{};
    GetClientRect(&client);
    m_tabCtrl.PlaceInHost(client.right, client.bottom);
    return TRUE;
}

void CGlyphPaletteBar::OnCancel() { ShowWindow(SW_HIDE); }

void CGlyphPaletteBar::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    m_tabCtrl.PlaceInHost(cx, cy);
}
