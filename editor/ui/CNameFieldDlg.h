// The name field dialog (338 "記名欄"): a grid with one row per page, a
// check box per page and a picture of the page with or without its name
// box. The command hands in the page count and the flags and reads the
// flags back after OK (then 1 or 0).
#pragma once

#include "grid/CQVCtrl.h"
#include "platform/GdiObject.h"
#include "platform/ui/CDialog.h"

#include <vector>

class CNameFieldGrid : public CQVCtrl {
public:
    static constexpr int kMaxPages = 1024;

    ~CNameFieldGrid() override;

    int m_nPageCount = 0;
    int m_nColumns = 2;
    // One flag per page, as many as there are pages (at most kMaxPages).
    std::vector<int> m_flags;

    void OnSetup() override;
    void OnTopHdgDblClick(int col, int row, const RECT& rect, CPoint point, int processed) override;
    void OnSideHdgDblClick(int col, int row, const RECT& rect, CPoint point, int processed) override;
    void OnCellLButton(int col, int row, int press, const RECT& rect, CPoint point, int processed) override;

private:
    void SetPage(int row, BOOL on);

    CFont m_font;
    CBitmap m_withBox;
    CBitmap m_withoutBox;
};

class CNameFieldDlg : public CDialog {
public:
    explicit CNameFieldDlg(CWnd* parent = nullptr);

    CNameFieldGrid m_grid;

    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Dialogs that host a grid create it one pixel inside their marker static.
BOOL CreateGridOnMarker(CDialog& dialog, CQVCtrl& grid, UINT marker);
// Their grid font: "ＭＳ Ｐゴシック" at 12 pixels.
void MakeGridFont(CFont& font);
