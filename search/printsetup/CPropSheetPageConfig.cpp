#include "search/printsetup/CPropSheetPageConfig.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/DataExchange.h"
#include "search/printgen/PrintFormatRecords.h"
#include "search/printsetup/PrintSetupResourceIds.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace ruko;

namespace {

constexpr const char* kPaperNames[] = {"A4", "B4", "B5"};
constexpr int kMaxSpacing = 10;
constexpr int kMaxMargin = 100;

CString Number(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return CString(text);
}

// A typed number within minimum..maximum; text that is not a number gives 0.
int ReadNumber(const CString& text, int minimum, int maximum)
{
    const long value = std::strtol(text, nullptr, 10);
    return int(std::clamp<long>(value, minimum, maximum));
}

// The print buttons of the two pages do nothing here: they are not shown.
void HidePrintButtons(CDialog& page)
{
    for (UINT id : {IDC_SETUP_PRINT, IDC_SETUP_PREVIEW})
        if (CWnd* button = page.GetDlgItem(id))
            button->ShowWindow(SW_HIDE);
}

} // namespace

// ---- paper page ----------------------------------------------------------

CPropPagePageFormat::CPropPagePageFormat() : CPropertyPage(IDD_PAGE_FORMAT) { m_psp.dwFlags &= ~PSP_HASHELP; }

void CPropPagePageFormat::SetData(const int values[5])
{
    m_paperSize = values[0];
    m_orientation = values[1];
    m_columns = values[2];
    m_lineSpacing = values[3];
    m_letterSpacing = values[4];
    m_paperText = m_paperSize >= 0 && m_paperSize < 3 ? kPaperNames[m_paperSize] : "";
    m_lineSpacingText = Number(m_lineSpacing);
    m_letterSpacingText = Number(m_letterSpacing);
}

void CPropPagePageFormat::GetData(int values[5])
{
    for (int i = 0; i < 3; ++i)
        if (m_paperText == kPaperNames[i])
            m_paperSize = i;
    m_lineSpacing = ReadNumber(m_lineSpacingText, 0, kMaxSpacing);
    m_letterSpacing = ReadNumber(m_letterSpacingText, 0, kMaxSpacing);
    values[0] = m_paperSize;
    values[1] = m_orientation;
    values[2] = m_columns;
    values[3] = m_lineSpacing;
    values[4] = m_letterSpacing;
}

BOOL CPropPagePageFormat::OnInitDialog()
{
    if (auto* papers = dynamic_cast<CComboBox*>(GetDlgItem(IDC_FORMAT_PAPER))) {
        papers->ResetContent();
        for (const char* name : kPaperNames)
            papers->AddString(name);
    }
    SetDlgSpinRange(*this, IDC_FORMAT_LINE_SPACING_SPIN, 0, kMaxSpacing);
    SetDlgSpinRange(*this, IDC_FORMAT_LETTER_SPACING_SPIN, 0, kMaxSpacing);
    HidePrintButtons(*this);
    return CPropertyPage::OnInitDialog();
}

void CPropPagePageFormat::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBString(pDX, IDC_FORMAT_PAPER, m_paperText);
    DDX_Radio(pDX, IDC_FORMAT_PORTRAIT, m_orientation);
    DDX_Radio(pDX, IDC_FORMAT_ONE_COLUMN, m_columns);
    DDX_Text(pDX, IDC_FORMAT_LINE_SPACING, m_lineSpacingText);
    DDX_Text(pDX, IDC_FORMAT_LETTER_SPACING, m_letterSpacingText);
}

// ---- margin page ---------------------------------------------------------

CPropPagePageMargin::CPropPagePageMargin() : CPropertyPage(IDD_PAGE_MARGIN) { m_psp.dwFlags &= ~PSP_HASHELP; }

void CPropPagePageMargin::SetData(const int values[4])
{
    m_top = values[0];
    m_bottom = values[1];
    m_left = values[2];
    m_right = values[3];
    m_topText = Number(m_top);
    m_bottomText = Number(m_bottom);
    m_leftText = Number(m_left);
    m_rightText = Number(m_right);
}

void CPropPagePageMargin::GetData(int values[4])
{
    m_top = ReadNumber(m_topText, 0, kMaxMargin);
    m_bottom = ReadNumber(m_bottomText, 0, kMaxMargin);
    m_left = ReadNumber(m_leftText, 0, kMaxMargin);
    m_right = ReadNumber(m_rightText, 0, kMaxMargin);
    values[0] = m_top;
    values[1] = m_bottom;
    values[2] = m_left;
    values[3] = m_right;
}

BOOL CPropPagePageMargin::OnInitDialog()
{
    for (UINT id : {IDC_MARGIN_TOP_SPIN, IDC_MARGIN_LEFT_SPIN, IDC_MARGIN_RIGHT_SPIN, IDC_MARGIN_BOTTOM_SPIN})
        SetDlgSpinRange(*this, id, 0, kMaxMargin);
    HidePrintButtons(*this);
    return CPropertyPage::OnInitDialog();
}

void CPropPagePageMargin::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_MARGIN_TOP, m_topText);
    DDX_Text(pDX, IDC_MARGIN_LEFT, m_leftText);
    DDX_Text(pDX, IDC_MARGIN_RIGHT, m_rightText);
    DDX_Text(pDX, IDC_MARGIN_BOTTOM, m_bottomText);
}

// ---- the sheet -------------------------------------------------------------

CPropSheetPageConfig::CPropSheetPageConfig(CWnd* parent) : CPropertySheet(0, parent)
{
    m_strCaption = "用紙設定";
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
}

void CPropSheetPageConfig::SetMargins(int top, int bottom, int left, int right)
{
    const int values[4] = {top, bottom, left, right};
    m_marginPage.SetData(values);
}

void CPropSheetPageConfig::SetFormat(int paperSize, int orientation, int columns, int lineSpacing, int letterSpacing)
{
    const int values[5] = {paperSize, orientation, columns, lineSpacing, letterSpacing};
    m_formatPage.SetData(values);
}

void CPropSheetPageConfig::GetMargins(int& top, int& bottom, int& left, int& right)
{
    int values[4];
    m_marginPage.GetData(values);
    int format[5];
    m_formatPage.GetData(format);
    const int size = std::clamp(format[0], 0, 2);
    const bool landscape = format[1] == 1;
    const int height = landscape ? kFormatPaperWidth[size] : kFormatPaperHeight[size];
    const int width = landscape ? kFormatPaperHeight[size] : kFormatPaperWidth[size];
    KeepBodyOnPaper(height, kMinimumBodyHeight, values[0], values[1]);
    KeepBodyOnPaper(width, kMinimumBodyWidth, values[2], values[3]);
    top = values[0];
    bottom = values[1];
    left = values[2];
    right = values[3];
}

void CPropSheetPageConfig::GetFormat(int& paperSize, int& orientation, int& columns, int& lineSpacing,
                                     int& letterSpacing)
{
    int values[5];
    m_formatPage.GetData(values);
    paperSize = values[0];
    orientation = values[1];
    columns = values[2];
    lineSpacing = values[3];
    letterSpacing = values[4];
}

void CPropSheetPageConfig::BuildPages()
{
    while (GetPageCount() > 0)
        RemovePage(0);
    AddPage(&m_formatPage);
    AddPage(&m_marginPage);
}

void KeepBodyOnPaper(int length, int minimum, int& first, int& second)
{
    const int room = std::max(0, length - minimum);
    const int total = first + second;
    if (total <= room)
        return;
    first = first * room / total;
    second = room - first;
}
