// The two row-and-column dialogs: the matrix size (294 "行列", columns
// checked first) and the table to insert (295 "表組み", rows first); each
// count 1..99 with an up-down.
#pragma once

#include "platform/ui/CDialog.h"

class CGridSizeDlg : public CDialog {
public:
    UINT m_nRows = 1;
    UINT m_nColumns = 1;
    BOOL OnInitDialog() override;

protected:
    CGridSizeDlg(UINT templateId, bool columnsFirst, CWnd* parent);
    void DoDataExchange(CDataExchange* pDX) override;

private:
    bool m_bColumnsFirst;
};

class CMatrixDlg : public CGridSizeDlg {
public:
    explicit CMatrixDlg(CWnd* parent = nullptr);
};

class CTableInsertDlg : public CGridSizeDlg {
public:
    explicit CTableInsertDlg(CWnd* parent = nullptr);
};
