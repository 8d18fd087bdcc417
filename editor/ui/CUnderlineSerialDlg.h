// The underline numbering dialog (408 "下線連番設定"): the underline kind,
// the numbering kind with its start number (0: automatic), an own label,
// the label's face and size. With the new flag set (settings opened
// without a numbered source) the kind, the start controls of kinds 1-4,
// the own-label radio and its edit are disabled.
#pragma once

#include "editor/ui/CLineStyleSample.h"
#include "editor/ui/DialogLengthRules.h"
#include "platform/ui/CDialog.h"

class CUnderlineSerialDlg : public CDialog {
public:
    explicit CUnderlineSerialDlg(CWnd* parent = nullptr);

    int m_nUnderlineKind = -1;  // list index 0..7 for kinds 1..8
    int m_nNumberingKind = 0;   // 0..5
    int m_nStartNumber = 0;
    CString m_strOwnLabel;
    CString m_strFace;
    int m_nSize = 5;            // hundredths of a millimetre
    BOOL m_bNew = FALSE;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void FillStartLists();
    int ReadStartNumber() const;

    CLineStyleSample m_kind;
    CComboBox m_fonts;
    CString m_strStart;
    CString m_strSize;
    int m_nCircled = 0;
    int m_nKana = 0;
    int m_nLower = 0;
    int m_nUpper = 0;
    CSpacingText m_size;
};
