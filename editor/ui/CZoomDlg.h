// The zoom dialog (351 "表示倍率"): a percentage of 50 to 200.
#pragma once

#include "platform/ui/CDialog.h"

class CZoomDlg : public CDialog {
public:
    explicit CZoomDlg(CWnd* parent = nullptr);
    UINT m_nZoom = 100;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
