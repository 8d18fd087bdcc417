// The page-setup sheet "用紙設定": the paper page (paper, orientation,
// columns, line and letter spacing) and the margin page. The print-format
// manager fills it, runs it and takes the values back after OK; the sheet
// keeps nothing beyond one run.
//
// Typed spacings and margins are kept to the up-downs' ranges (0-10 and
// 0-100), and margins that would leave the chosen paper too small a body
// are narrowed, so that the editor never lays out a negative body.
#pragma once

#include "platform/ui/CPropertySheet.h"

class CPropPagePageFormat : public CPropertyPage {
public:
    CPropPagePageFormat();

    // paper size, orientation, columns, line spacing, letter spacing.
    void SetData(const int values[5]);
    void GetData(int values[5]);

    BOOL OnInitDialog() override;

    int m_paperSize = 0;
    int m_orientation = 0;
    int m_columns = 0;
    int m_lineSpacing = 4;
    int m_letterSpacing = 0;
    CString m_paperText;
    CString m_lineSpacingText;
    CString m_letterSpacingText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CPropPagePageMargin : public CPropertyPage {
public:
    CPropPagePageMargin();

    // top, bottom, left, right in millimetres.
    void SetData(const int values[4]);
    void GetData(int values[4]);

    BOOL OnInitDialog() override;

    int m_top = 10;
    int m_bottom = 10;
    int m_left = 10;
    int m_right = 10;
    CString m_topText;
    CString m_bottomText;
    CString m_leftText;
    CString m_rightText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CPropSheetPageConfig : public CPropertySheet {
public:
    explicit CPropSheetPageConfig(CWnd* parent);

    void SetMargins(int top, int bottom, int left, int right);
    void SetFormat(int paperSize, int orientation, int columns, int lineSpacing, int letterSpacing);
    // The margins as typed, narrowed to leave the paper of the format page
    // the smallest body (below).
    void GetMargins(int& top, int& bottom, int& left, int& right);
    void GetFormat(int& paperSize, int& orientation, int& columns, int& lineSpacing, int& letterSpacing);
    void BuildPages();

    CPropPagePageFormat m_formatPage;
    CPropPagePageMargin m_marginPage;
};

// The smallest body the margins leave, in millimetres: down, room for a
// few lines; across, two columns of 40 mm and their 5 mm gutter, the least
// in which a boundary of the answer column gives the question and the
// answer part 20 mm each.
constexpr int kMinimumBodyHeight = 20;
constexpr int kMinimumBodyWidth = 85;

// Narrows a pair of opposite margins in proportion so that they leave at
// least minimum of length.
void KeepBodyOnPaper(int length, int minimum, int& first, int& second);
