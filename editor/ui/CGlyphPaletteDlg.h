// CGlyphPaletteDlg: the modeless glyph palette of the kunten settings
// dialog (template 449): the external-character palette in vertical mode.
// Enter does nothing; closing it (Escape, the close box) posts WM_USER+20
// to its owner, which hides it, instead of closing.
#pragma once

#include "editor/ui/CGlyphTabCtrl.h"
#include "platform/ui/CDialog.h"

class CGlyphPaletteDlg : public CDialog {
public:
    enum { IDD = 449 };
    static constexpr UINT kOwnerNotify = 0x0414;  // WM_USER+20

    CGlyphPaletteDlg();
    ~CGlyphPaletteDlg() override;

    // Non-zero on success.
    BOOL Create(CWnd* owner, int mode);
    CGlyphTabCtrl& GetTabCtrl() { return m_tabCtrl; }
    CWnd* GetOwnerWindow() const { return m_pOwner; }

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void OnSize(UINT type, int cx, int cy) override;

    int m_nMode = CGlyphTabCtrl::kModeExternal;
    BOOL m_bVertical = TRUE;

private:
    CGlyphTabCtrl m_tabCtrl;
    CWnd* m_pOwner = nullptr;
};
