#include "editor/ui/CPageSetupSheet.h"

#include "editor/resources/DialogIds.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>

namespace {

constexpr int kMaxSpacing = 10;
constexpr UINT kMaxMargin = 100;
// The least width of a column and height of the text, in millimetres:
// below it question numbers, answer fields and points labels no longer fit
// beside each other on a line.
constexpr int kMinTextRoom = 50;

struct Paper {
    const char* name;
    int width;
    int height;
};
constexpr Paper kPapers[] = {{"A4", 210, 297}, {"B4", 257, 364}, {"B5", 182, 257}};

// Replaces the picture of static id (the replaced bitmap goes).
void ShowPicture(CDialog& dialog, UINT id, UINT picture)
{
    if (auto* view = dynamic_cast<CStatic*>(dialog.GetDlgItem(id)))
        view->LoadPicture(picture);
}

} // namespace

// ---- paper page ---------------------------------------------------------

CPageSizePage::CPageSizePage() : CPropertyPage(IDD_PAGE_SIZE)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
    HandleDecimalSpin(*this, IDC_LINE_SPACING_SPIN, IDC_LINE_SPACING);
    HandleDecimalSpin(*this, IDC_CHAR_SPACING_SPIN, IDC_CHAR_SPACING);
    MapCommand(IDC_PRINT, [this] { GetSheet()->EndSheet(IDC_PRINT); });
    MapCommand(IDC_PRINT_PREVIEW, [this] { GetSheet()->EndSheet(IDC_PRINT_PREVIEW); });
}

void CPageSizePage::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_PAPER, m_nPaper);
    DDX_Radio(pDX, IDC_PORTRAIT, m_nOrientation);
    DDX_Radio(pDX, IDC_ONE_COLUMN, m_nColumns);
    DDX_Text(pDX, IDC_LINE_SPACING, m_strLineSpacing);
    DDX_Text(pDX, IDC_CHAR_SPACING, m_strCharSpacing);
}

BOOL CPageSizePage::OnInitDialog()
{
    m_strLineSpacing = m_lineText.Open(m_nLineSpacing);
    m_strCharSpacing = m_charText.Open(m_nCharSpacing);
    if (auto* papers = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PAPER))) {
        papers->ResetContent();
        for (const Paper& paper : kPapers)
            papers->AddString(paper.name);
    }
    if (m_bVertical) {
        ShowPicture(*this, IDC_COLUMN_PICTURE_ONE, IDB_ONE_COLUMN_VERTICAL);
        ShowPicture(*this, IDC_COLUMN_PICTURE_TWO, IDB_TWO_COLUMNS_VERTICAL);
    }
    SetDlgSpinRange(*this, IDC_LINE_SPACING_SPIN, 0, kMaxSpacing);
    SetDlgSpinRange(*this, IDC_CHAR_SPACING_SPIN, 0, kMaxSpacing);
    DerivePaper();
    UpdateData(FALSE);
    return TRUE;
}

namespace {

CPageSetupSheet* SetupSheetOf(const CPropertyPage& page) { return dynamic_cast<CPageSetupSheet*>(page.GetSheet()); }

} // namespace

void CPageSizePage::DerivePaper()
{
    for (int i = 0; i < int(std::size(kPapers)); ++i) {
        const Paper& paper = kPapers[i];
        if (m_nWidth == paper.width && m_nHeight == paper.height) {
            m_nPaper = i;
            m_nOrientation = 0;
            return;
        }
        if (m_nWidth == paper.height && m_nHeight == paper.width) {
            m_nPaper = i;
            m_nOrientation = 1;
            return;
        }
    }
}

BOOL CPageSizePage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    int line = 0;
    if (!m_lineText.Read(m_strLineSpacing, "行間", line))
        return FALSE;
    int character = 0;
    if (!m_charText.Read(m_strCharSpacing, "文字間", character))
        return FALSE;
    m_nLineSpacing = line;
    m_nCharSpacing = character;
    if (m_nPaper >= 0 && m_nPaper < int(std::size(kPapers))) {
        const Paper& paper = kPapers[m_nPaper];
        m_nWidth = m_nOrientation == 1 ? paper.height : paper.width;
        m_nHeight = m_nOrientation == 1 ? paper.width : paper.height;
    }
    // The margins page checks the room for the text when it was opened;
    // otherwise a smaller paper may leave the margins kept too little.
    const CPageSetupSheet* sheet = SetupSheetOf(*this);
    return !sheet || sheet->m_marginPage.GetWidget() || sheet->TextAreaFits();
}

// ---- margins page -------------------------------------------------------

CPageMarginPage::CPageMarginPage() : CPropertyPage(IDD_PAGE_MARGIN)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
    // The print buttons take the margins typed here (the sheet leaves the
    // page first).
    MapCommand(IDC_PRINT, [this] { GetSheet()->EndSheet(IDC_PRINT); });
    MapCommand(IDC_PRINT_PREVIEW, [this] { GetSheet()->EndSheet(IDC_PRINT_PREVIEW); });
}

void CPageMarginPage::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_MARGIN_BOTTOM, m_nBottom);
    DDV_MinMaxUInt(pDX, m_nBottom, 0, kMaxMargin);
    DDX_Text(pDX, IDC_MARGIN_LEFT, m_nLeft);
    DDV_MinMaxUInt(pDX, m_nLeft, 0, kMaxMargin);
    DDX_Text(pDX, IDC_MARGIN_RIGHT, m_nRight);
    DDV_MinMaxUInt(pDX, m_nRight, 0, kMaxMargin);
    DDX_Text(pDX, IDC_MARGIN_TOP, m_nTop);
    DDV_MinMaxUInt(pDX, m_nTop, 0, kMaxMargin);
}

BOOL CPageMarginPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (UINT id : {IDC_MARGIN_TOP_SPIN, IDC_MARGIN_BOTTOM_SPIN, IDC_MARGIN_LEFT_SPIN, IDC_MARGIN_RIGHT_SPIN})
        SetDlgSpinRange(*this, id, 0, int(kMaxMargin));
    return TRUE;
}

BOOL CPageMarginPage::OnApply()
{
    const CPageSetupSheet* sheet = SetupSheetOf(*this);
    return !sheet || sheet->TextAreaFits();
}

// ---- separate answer sheet page -------------------------------------------

CPageFieldPage::CPageFieldPage() : CPropertyPage(IDD_PAGE_FIELD)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
    MapControl(IDC_PATTERN, CBN_SELCHANGE, [this] { ShowPattern(); });
    MapCommand(IDC_ANSWER_VISIBILITY, [this] {
        if (m_pDocument)
            m_pDocument->EditAnswerDisplay(nullptr);
    });
    MapCommand(IDC_NAME_FIELDS, [this] {
        if (m_pDocument)
            m_pDocument->EditNameFields(nullptr);
    });
    MapCommand(IDC_RESET_FIELD_SIZES, [this] { ResetFieldSizes(); });
}

void CPageFieldPage::DoDataExchange(CDataExchange* pDX) { DDX_CBIndex(pDX, IDC_PATTERN, m_nPattern); }

BOOL CPageFieldPage::OnInitDialog()
{
    if (auto* patterns = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PATTERN))) {
        patterns->ResetContent();
        for (const char* name : {"しない", "パターン１", "パターン２", "パターン３"})
            patterns->AddString(name);
    }
    CPropertyPage::OnInitDialog();
    ShowPattern();
    return TRUE;
}

void CPageFieldPage::ShowPattern()
{
    static const UINT horizontal[] = {IDB_PATTERN_NONE, IDB_PATTERN1, IDB_PATTERN2, IDB_PATTERN3};
    static const UINT vertical[] = {IDB_PATTERN_NONE_VERTICAL, IDB_PATTERN1_VERTICAL, IDB_PATTERN2_VERTICAL,
                                    IDB_PATTERN3_VERTICAL};
    auto* patterns = dynamic_cast<CComboBox*>(GetDlgItem(IDC_PATTERN));
    const int index = patterns ? patterns->GetCurSel() : -1;
    if (index < 0 || index > 3)
        return;
    ShowPicture(*this, IDC_PATTERN_PICTURE, m_bVertical ? vertical[index] : horizontal[index]);
}

void CPageFieldPage::ResetFieldSizes()
{
    if (!m_pDocument)
        return;
    if (vako::ui::ShowMessageBox("この操作を行うと、全てのフィールドのサイズがリセットされます。\n\n実行してよろしいですか？",
                                 m_strAppTitle, MB_OKCANCEL | MB_ICONINFORMATION) == IDOK)
        m_pDocument->ResetFieldSizes();
}

// ---- the sheet ----------------------------------------------------------------

CPageSetupSheet::CPageSetupSheet(CWnd* parent, UINT firstPage) : CPropertySheet(IDS_PAGE_SETUP, parent, firstPage)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    AddPage(&m_sizePage);
    AddPage(&m_marginPage);
    AddPage(&m_fieldPage);
}

namespace {

// The largest sum of the two margins across a length of paper (whole
// millimetres) that leaves each of its columns kMinTextRoom.
int LargestMargins(int paper, int columns, LONG gap)
{
    const LONG room = LONG(paper) * 100 - LONG(columns) * kMinTextRoom * 100 - LONG(columns - 1) * gap;
    return room < 0 ? -1 : int(room / 100);
}

} // namespace

BOOL CPageSetupSheet::TextAreaFits() const
{
    const CPageSizePage& paper = m_sizePage;
    const CPageMarginPage& margins = m_marginPage;
    // The lines of two columns share the width of the paper; in vertical
    // writing their height.
    const int columns = paper.m_nColumns == 1 ? 2 : 1;
    const int acrossMost = LargestMargins(paper.m_nWidth, paper.m_bVertical ? 1 : columns, m_nColumnGap);
    const int downMost = LargestMargins(paper.m_nHeight, paper.m_bVertical ? columns : 1, m_nColumnGap);
    if (LONG(margins.m_nLeft) + LONG(margins.m_nRight) <= acrossMost &&
        LONG(margins.m_nTop) + LONG(margins.m_nBottom) <= downMost)
        return TRUE;
    CString text;
    text.Format("余白が大きすぎて、本文を入れる場所が足りません。\n"
                "本文には幅と高さがそれぞれ %d mm 以上（２段組みでは１段ごとに %d mm 以上）必要です。\n"
                "この用紙と段組みでは、左右の余白の合計を %d mm 以下、上下の余白の合計を %d mm 以下にしてください。",
                kMinTextRoom, kMinTextRoom, std::max(acrossMost, 0), std::max(downMost, 0));
    vako::ui::ShowMessageBox(text, "余白", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
