// The points display dialog (256 "配点　表示設定"): whether points labels
// show, their bracket style, the grand total, and the scrolling form of
// the rows. The points command hands in the rows and the two settings and
// reads the rows and the bracket style back after OK.
#pragma once

#include "editor/ui/CHaitenListForm.h"
#include "platform/GdiObject.h"
#include "platform/ui/CDialog.h"

class CHaitenDisplayDlg : public CDialog {
public:
    explicit CHaitenDisplayDlg(CWnd* parent = nullptr);
    ~CHaitenDisplayDlg() override;

    void SetRows(const HAITEN_ROW* rows, int count) { m_form.SetRows(rows, count); }
    int GetRows(HAITEN_ROW* rows, int count) const { return m_form.GetRows(rows, count); }
    CHaitenListForm& GetForm() { return m_form; }

    int m_nBracketStyle = 0;   // 0 round, 1 square
    int m_nShowPoints = -1;    // 0 hide, 1 show

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnShowClicked();
    void OnBracketClicked();
    void ApplyShowFlag();

    CHaitenListForm m_form;
    CFont m_bold;
};
