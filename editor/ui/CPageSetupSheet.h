// The page setup sheet (caption 32791 "ページ設定"): paper, orientation,
// columns and spacing (296 "ページ"), the four margins (298 "余白") and the
// separate answer sheet pattern with three document buttons (319
// "別紙解答"). The sheet edits only the values it was given; the page setup
// command fills them and writes them back. Results: 1 OK, 2 Cancel, 1207
// print, 1208 print preview (both after the same steps as OK).
#pragma once

#include "editor/ui/DialogLengthRules.h"
#include "platform/ui/CPropertySheet.h"

// What the field page's buttons run on the document.
class CPageSetupDocument {
public:
    virtual ~CPageSetupDocument() = default;
    virtual void EditAnswerDisplay(CWnd* parent) = 0;
    virtual void EditNameFields(CWnd* parent) = 0;
    virtual void ResetFieldSizes() = 0;
};

class CPageSizePage : public CPropertyPage {
public:
    CPageSizePage();

    BOOL m_bVertical = FALSE;
    int m_nWidth = 210;         // millimetres
    int m_nHeight = 297;
    int m_nPaper = 0;           // 0 A4, 1 B4, 2 B5
    int m_nOrientation = 0;     // 0 縦, 1 横
    int m_nColumns = 0;         // 0 なし, 1 ２段組み
    CString m_strLineSpacing;
    CString m_strCharSpacing;
    int m_nLineSpacing = 0;     // hundredths of a millimetre
    int m_nCharSpacing = 0;

    BOOL OnInitDialog() override;
    // The paper page's OK step: spacing texts parsed, paper size set.
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void DerivePaper();

    CSpacingText m_lineText;
    CSpacingText m_charText;
};

class CPageMarginPage : public CPropertyPage {
public:
    CPageMarginPage();

    UINT m_nTop = 0;  // millimetres, 0..100
    UINT m_nBottom = 0;
    UINT m_nLeft = 0;
    UINT m_nRight = 0;

    BOOL OnInitDialog() override;
    // Refuses margins that leave the text too little room.
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CPageFieldPage : public CPropertyPage {
public:
    CPageFieldPage();

    int m_nPattern = 0;  // 0 しない, 1..3 パターン１..３
    BOOL m_bVertical = FALSE;
    CPageSetupDocument* m_pDocument = nullptr;  // not owned
    CString m_strAppTitle;                      // the reset question's caption

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowPattern();
    void ResetFieldSizes();
};

class CPageSetupSheet : public CPropertySheet {
public:
    // firstPage: 0 paper, 1 margins, 2 separate answer sheet.
    CPageSetupSheet(CWnd* parent, UINT firstPage);

    CPageSizePage m_sizePage;
    CPageMarginPage m_marginPage;
    CPageFieldPage m_fieldPage;
    // The gap between two columns (hundredths of a millimetre), which the
    // room for the text leaves out.
    LONG m_nColumnGap = 500;

    // Whether the paper, columns and margins chosen leave the text its
    // room; when not, the teacher is told what they need, and FALSE.
    BOOL TextAreaFits() const;
};
