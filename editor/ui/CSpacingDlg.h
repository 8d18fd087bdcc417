// The line spacing (320 "行間") and character spacing (321 "文字間")
// dialogs: one length in hundredths of a millimetre, typed in points by
// the spacing rule (0..10 points, one decimal digit); the up-down steps
// 0..10. The line spacing command passes twice the document's spacing.
#pragma once

#include "editor/ui/DialogLengthRules.h"
#include "platform/ui/CDialog.h"

class CSpacingDlg : public CDialog {
public:
    int m_nSpacing = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    CSpacingDlg(UINT templateId, UINT edit, UINT spin, const char* caption, CWnd* parent);
    void DoDataExchange(CDataExchange* pDX) override;

private:
    UINT m_editId;
    UINT m_spinId;
    const char* m_caption;
    CString m_strSpacing;
    CSpacingText m_text;
};

class CLineSpacingDlg : public CSpacingDlg {
public:
    explicit CLineSpacingDlg(CWnd* parent = nullptr);
};

class CCharSpacingDlg : public CSpacingDlg {
public:
    explicit CCharSpacingDlg(CWnd* parent = nullptr);
};
