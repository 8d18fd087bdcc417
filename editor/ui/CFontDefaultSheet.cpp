#include "editor/ui/CFontDefaultSheet.h"

#include "editor/resources/DialogIds.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/DialogLengthRules.h"
#include "model/CDrawingResources.h"
#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "elements/Units.h"
#include "platform/ui/DataExchange.h"

#include <cstdlib>
#include <cstring>

extern int g_nEdition;

namespace {

constexpr UINT kListIds[] = {IDC_FONT_LIST, IDC_FONT_LIST_ROW2, IDC_FONT_LIST_ROW3};
constexpr UINT kPlaceIds[] = {IDC_FONT_PLACE_ROW1, IDC_FONT_PLACE_ROW2, IDC_FONT_PLACE_ROW3};
constexpr DWORD kOpenTypeFlag = 0x40000;  // NTM_TT_OPENTYPE
constexpr int kRebuiltHeight = -371;      // PointsToUnits(10, 5) as a character height

bool ShowsMathPage()
{
    for (int edition : {0, 201, 202, 411, 421, 431}) {
        if (g_nEdition == edition)
            return true;
    }
    return false;
}

} // namespace

CFontDefaultPage::CFontDefaultPage() : CFontDefaultPage(IDD_FONT_DEFAULT, {IDC_ITALIC_ROW1, IDC_ITALIC_ROW2, IDC_ITALIC_ROW3}) {}

CFontDefaultPage::CFontDefaultPage(UINT templateId, std::array<UINT, kRows> italicIds)
    : CPropertyPage(templateId), m_italicIds(italicIds)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

CFontMathDefaultPage::CFontMathDefaultPage()
    : CFontDefaultPage(IDD_FONT_MATH_DEFAULT, {IDC_MATH_ITALIC_ROW1, IDC_MATH_ITALIC_ROW2, IDC_MATH_ITALIC_ROW3})
{
}

void CFontDefaultPage::DoDataExchange(CDataExchange* pDX)
{
    for (int row = 0; row < kRows; ++row)
        DDX_Check(pDX, int(m_italicIds[size_t(row)]), m_italic[size_t(row)]);
}

BOOL CFontDefaultPage::MakeFontList(int row)
{
    CWnd* place = GetDlgItem(kPlaceIds[row]);
    if (!place)
        return FALSE;
    RECT rect{};
    place->GetWindowRect(&rect);
    ScreenToClient(&rect);
    place->ShowWindow(SW_HIDE);
    auto list = std::make_unique<CComboBox>();
    if (!list->Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_VISIBLE | WS_TABSTOP, rect, this, kListIds[row]))
        return FALSE;
    LOGFONTA gui{};
    GetGuiLogFont(&gui);
    CClientDC screen(nullptr);
    gui.lfHeight = -MulDiv(10, screen.GetDeviceCaps(LOGPIXELSY), 72);
    gui.lfWidth = 0;
    list->SetFont(gui);
    HICON icons[2] = {AfxLoadPictureIcon(IDI_FONT_OTHER), AfxLoadPictureIcon(IDI_FONT_OPENTYPE)};
    int chosen = 0;
    for (int i = 0; i < GetInstalledFontCount(); ++i) {
        const char* face = GetInstalledFontFace(i);
        list->InsertItem(i, face, icons[(GetInstalledFontFlags(i) & kOpenTypeFlag) ? 1 : 0]);
        if (chosen == 0 && std::strcmp(face, m_fonts[size_t(row)].lfFaceName) == 0)
            chosen = i;
    }
    for (HICON icon : icons)
        DestroyIcon(icon);
    list->SetCurSel(list->GetCount() > 0 ? chosen : -1);
    m_lists[size_t(row)] = std::move(list);
    return TRUE;
}

void CFontDefaultPage::ShowSize()
{
    const CString text = FormatPointSize(std::abs(m_sizes[0]));
    // The first item that begins with the text, else the text typed in.
    for (int i = 0; i < m_size.GetCount(); ++i) {
        CString item;
        m_size.GetLBText(i, item);
        if (std::strncmp(item, text, size_t(text.GetLength())) == 0) {
            m_size.SetCurSel(i);
            return;
        }
    }
    m_size.SetCurSel(-1);
    m_size.SetWindowText(text);
}

BOOL CFontDefaultPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (int row = 0; row < kRows; ++row) {
        if (!MakeFontList(row)) {
            if (CPropertySheet* sheet = GetSheet())
                sheet->EndDialog(IDCANCEL);
            return FALSE;
        }
    }
    m_size.SubclassDlgItem(IDC_FONT_SIZE, this);
    m_size.Initialise();
    ShowSize();
    if (m_lists[0])
        m_lists[0]->SetFocus();
    return FALSE;
}

BOOL CFontDefaultPage::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    for (int row = 0; row < kRows; ++row) {
        CComboBox* list = m_lists[size_t(row)].get();
        const int index = list ? list->GetCurSel() : -1;
        LOGFONTA installed{};
        // The first font of the list (also shown for a face that is not
        // installed) keeps the row's face.
        if (index <= 0 || GetInstalledFont(index, &installed) < 0)
            continue;
        LOGFONTA& font = m_fonts[size_t(row)];
        font = LOGFONTA{};
        font.lfHeight = kRebuiltHeight;
        font.lfWeight = 400;
        font.lfCharSet = installed.lfCharSet;
        font.lfOutPrecision = installed.lfOutPrecision;
        font.lfClipPrecision = installed.lfClipPrecision;
        font.lfQuality = installed.lfQuality;
        font.lfPitchAndFamily = installed.lfPitchAndFamily;
        std::memcpy(font.lfFaceName, installed.lfFaceName, sizeof(font.lfFaceName));
    }
    int size = 0;
    if (!m_size.GetSize(size))
        size = kRebuiltHeight;
    m_sizes.fill(size);
    return TRUE;
}

CFontDefaultSheet::CFontDefaultSheet(CWnd* parent, UINT captionId, UINT firstPage)
    : CPropertySheet(captionId, parent, firstPage)
{
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
    AddPage(&m_textPage);
    if (ShowsMathPage())
        AddPage(&m_mathPage);
}

void CFontDefaultSheet::FillFrom(const CFontDefaults& defaults, BOOL vertical)
{
    m_textPage.m_fonts = {defaults.GetDefaultTextFont(vertical), defaults.GetDefaultAsciiFont(vertical),
                          defaults.GetDefaultDigitFont(vertical)};
    m_textPage.m_italic = {defaults.GetDefaultTextItalic(vertical), defaults.GetDefaultAsciiItalic(vertical),
                           defaults.GetDefaultDigitItalic(vertical)};
    m_textPage.m_sizes = {defaults.GetDefaultTextSize(), defaults.GetDefaultAsciiSize(),
                          defaults.GetDefaultDigitSize()};
    m_mathPage.m_fonts = {defaults.GetDefaultMathSymbolFont(), defaults.GetDefaultMathLetterFont(),
                          defaults.GetDefaultMathDigitFont()};
    m_mathPage.m_italic = {defaults.GetDefaultMathSymbolItalic(), defaults.GetDefaultMathLetterItalic(),
                           defaults.GetDefaultMathDigitItalic()};
    m_mathPage.m_sizes = {defaults.GetDefaultMathSymbolSize(), defaults.GetDefaultMathLetterSize(),
                          defaults.GetDefaultMathDigitSize()};
}

void CFontDefaultSheet::StoreInto(CFontDefaults& defaults, BOOL vertical) const
{
    defaults.SetDefaultTextFont(m_textPage.m_fonts[0], vertical);
    defaults.SetDefaultAsciiFont(m_textPage.m_fonts[1], vertical);
    defaults.SetDefaultDigitFont(m_textPage.m_fonts[2], vertical);
    defaults.SetDefaultTextItalic(m_textPage.m_italic[0], vertical);
    defaults.SetDefaultAsciiItalic(m_textPage.m_italic[1], vertical);
    defaults.SetDefaultDigitItalic(m_textPage.m_italic[2], vertical);
    defaults.SetDefaultTextSize(m_textPage.m_sizes[0]);
    defaults.SetDefaultAsciiSize(m_textPage.m_sizes[1]);
    defaults.SetDefaultDigitSize(m_textPage.m_sizes[2]);
    defaults.SetDefaultMathSymbolFont(m_mathPage.m_fonts[0]);
    defaults.SetDefaultMathLetterFont(m_mathPage.m_fonts[1]);
    defaults.SetDefaultMathDigitFont(m_mathPage.m_fonts[2]);
    defaults.SetDefaultMathSymbolItalic(m_mathPage.m_italic[0]);
    defaults.SetDefaultMathLetterItalic(m_mathPage.m_italic[1]);
    defaults.SetDefaultMathDigitItalic(m_mathPage.m_italic[2]);
    defaults.SetDefaultMathSymbolSize(m_mathPage.m_sizes[0]);
    defaults.SetDefaultMathLetterSize(m_mathPage.m_sizes[1]);
    defaults.SetDefaultMathDigitSize(m_mathPage.m_sizes[2]);
}
