#include "search/printsetup/CPropSheetFieldConfig.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CStatic.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogTemplate.h"
#include "search/printsetup/PrintSetupResourceIds.h"

#include <algorithm>

using namespace ruko;

namespace {

constexpr const char* kPatternNames[] = {"しない", "パターン１", "パターン２", "パターン３"};
constexpr UINT kSingleSliderId = 101;
constexpr UINT kSliderListId = 102;
constexpr int kSliderHeight = 60;
constexpr int kRowHeight = 60;

RECT ControlRect(CDialog& dialog, UINT id)
{
    RECT rect{};
    if (CWnd* control = dialog.GetDlgItem(id)) {
        control->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
    }
    return rect;
}

} // namespace

// ---- pattern page ----------------------------------------------------------------

CPropPagePageSequence::CPropPagePageSequence() : CPropertyPage(IDD_PAGE_SEQUENCE)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
    MapControl(IDC_SEQUENCE_PATTERN, CBN_SELCHANGE, [this] { OnPatternChanged(); });
}

void CPropPagePageSequence::SetData(int pattern)
{
    m_pattern = pattern;
    m_patternText = pattern >= 0 && pattern < 4 ? kPatternNames[pattern] : "";
}

BOOL CPropPagePageSequence::OnInitDialog()
{
    if (auto* patterns = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SEQUENCE_PATTERN))) {
        patterns->ResetContent();
        for (const char* name : kPatternNames)
            patterns->AddString(name);
    }
    for (size_t i = 0; i < m_pictures.size(); ++i)
        AfxLoadPictureBitmap(IDB_SETUP_PATTERN_FIRST + UINT(i), m_pictures[i]);
    // The answer-display and name-field buttons act on an open worksheet
    // only: here they are not shown.
    for (UINT id : {IDC_SEQUENCE_VISIBILITY, IDC_SEQUENCE_NAME_FIELDS})
        if (CWnd* button = GetDlgItem(id))
            button->ShowWindow(SW_HIDE);
    CPropertyPage::OnInitDialog();
    ShowPicture();
    return TRUE;
}

void CPropPagePageSequence::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBString(pDX, IDC_SEQUENCE_PATTERN, m_patternText);
}

void CPropPagePageSequence::OnPatternChanged()
{
    auto* patterns = dynamic_cast<CComboBox*>(GetDlgItem(IDC_SEQUENCE_PATTERN));
    const int index = patterns ? patterns->GetCurSel() : -1;
    if (index < 0 || index > 3)
        return;
    m_pattern = index;
    m_patternText = kPatternNames[index];
    ShowPicture();
}

void CPropPagePageSequence::ShowPicture()
{
    if (m_pattern < 0 || m_pattern > 3)
        return;
    if (auto* picture = dynamic_cast<CStatic*>(GetDlgItem(IDC_SEQUENCE_PICTURE))) {
        picture->SetBitmap(AsBitmap(m_pictures[size_t(m_pattern)].GetSafeHandle()));
        m_shownPicture = IDB_SETUP_PATTERN_FIRST + UINT(m_pattern);
    }
}

// ---- visibility page -----------------------------------------------------------

CPropPageFieldViewPart::CPropPageFieldViewPart() : CPropertyPage(IDD_FIELD_VIEW_PART)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
    MapCommand(IDC_VIEW_FIELDS, [this] { m_gridHost.ApplyPattern(0); });
    MapCommand(IDC_VIEW_ANSWERS, [this] { m_gridHost.ApplyPattern(1); });
    MapCommand(IDC_VIEW_EXPLANATIONS, [this] { m_gridHost.ApplyPattern(2); });
}

void CPropPageFieldViewPart::SetData(const PartViewRow* rows, int count)
{
    m_nRowCount = count;
    m_gridHost.SetRows(rows, count);
}

void CPropPageFieldViewPart::GetData(PartViewRow* rows) { m_gridHost.GetRows(rows); }

BOOL CPropPageFieldViewPart::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    if (const DialogTemplate* page = vako::ui::FindDialogResource(IDD_FIELD_VIEW_PART))
        m_gridHost.Grid().SetFontFace(page->fontFace.c_str());
    m_gridHost.AttachToDialog(*this, IDC_VIEW_GRID_FRAME);
    return FALSE;
}

// ---- field-layout page -------------------------------------------------------------

CPropPageFieldLayout::CPropPageFieldLayout() : CPropertyPage(IDD_FIELD_LAYOUT)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
    for (UINT id : {IDC_LAYOUT_NONE, IDC_LAYOUT_ALL, IDC_LAYOUT_EACH})
        MapCommand(id, [this] { OnModeChanged(); });
}

void CPropPageFieldLayout::SetData(const MainQuestionLayout* layouts, int count)
{
    m_layouts.assign(layouts, layouts + (layouts ? std::max(count, 0) : 0));
}

void CPropPageFieldLayout::GetData(MainQuestionLayout* layouts)
{
    if (layouts)
        std::copy(m_layouts.begin(), m_layouts.end(), layouts);
}

void CPropPageFieldLayout::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, IDC_LAYOUT_NONE, m_mode); }

BOOL CPropPageFieldLayout::OnInitDialog()
{
    std::vector<WidthSliderRecord> entries;
    size_t setCount = 0;
    for (const MainQuestionLayout& layout : m_layouts) {
        const bool set = layout.split != -1;
        entries.push_back({layout.mainNo, set ? TRUE : FALSE, set ? layout.split : 50});
        setCount += set ? 1 : 0;
    }
    if (setCount == 0)
        m_mode = 0;
    else if (setCount < entries.size())
        m_mode = 2;
    else
        m_mode = std::all_of(entries.begin(), entries.end(),
                             [&](const WidthSliderRecord& entry) { return entry.value == entries[0].value; })
                     ? 1
                     : 2;
    WidthSliderRecord single{0, TRUE, m_mode == 1 ? entries[0].value : 50};
    if (m_mode == 0)
        for (WidthSliderRecord& entry : entries)
            entry.set = TRUE;

    const RECT singleFrame = ControlRect(*this, IDC_LAYOUT_SINGLE_FRAME);
    const RECT listFrame = ControlRect(*this, IDC_LAYOUT_LIST_FRAME);
    m_single.SetRecord(single);
    m_single.Create(RECT{singleFrame.left, singleFrame.top, singleFrame.left + (listFrame.right - listFrame.left),
                         singleFrame.top + kSliderHeight},
                    this, kSingleSliderId, 0, 100, "");
    m_list.SetRows(entries.data(), int(entries.size()));
    m_list.Create(listFrame, this, kSliderListId, 0, 100, "大問", kRowHeight);
    m_single.ShowWindow(SW_SHOW);
    m_list.ShowWindow(SW_SHOW);
    CPropertyPage::OnInitDialog();
    EnableByMode();
    return TRUE;
}

void CPropPageFieldLayout::OnModeChanged()
{
    UpdateData(TRUE);
    EnableByMode();
}

void CPropPageFieldLayout::EnableByMode()
{
    m_single.EnableAll(m_mode == 1);
    m_list.EnableAll(m_mode == 2);
}

BOOL CPropPageFieldLayout::OnApply()
{
    if (!GetWidget())
        return TRUE;
    std::vector<WidthSliderRecord> rows(size_t(m_list.GetCount()));
    m_list.GetRows(rows.data());
    WidthSliderRecord single;
    m_single.GetRecord(single);
    for (size_t i = 0; i < m_layouts.size(); ++i) {
        MainQuestionLayout& layout = m_layouts[i];
        switch (m_mode) {
        case 1: layout.split = single.value; break;
        case 2: layout.split = i < rows.size() && rows[i].set ? rows[i].value : -1; break;
        default: layout.split = -1; break;
        }
    }
    return TRUE;
}

// ---- the sheet -------------------------------------------------------------------

CPropSheetFieldConfig::CPropSheetFieldConfig(CWnd* parent) : CPropertySheet(0, parent)
{
    m_strCaption = "レイアウト設定";
    m_psh.dwFlags |= PSH_NOAPPLYNOW;
    m_psh.dwFlags &= ~PSH_HASHELP;
}

void CPropSheetFieldConfig::SetLayouts(const MainQuestionLayout* layouts, int count)
{
    m_nLayouts = count;
    if (layouts)
        m_layoutPage.SetData(layouts, count);
}

void CPropSheetFieldConfig::SetViewRows(const PartViewRow* rows, int count)
{
    m_nViewRows = count;
    if (rows)
        m_viewPage.SetData(rows, count);
}

void CPropSheetFieldConfig::SetPattern(int pattern) { m_sequencePage.SetData(pattern); }

void CPropSheetFieldConfig::GetLayouts(MainQuestionLayout* layouts)
{
    if (layouts)
        m_layoutPage.GetData(layouts);
}

void CPropSheetFieldConfig::GetViewRows(PartViewRow* rows)
{
    if (rows)
        m_viewPage.GetData(rows);
}

void CPropSheetFieldConfig::GetPattern(int& pattern) { pattern = m_sequencePage.GetData(); }

void CPropSheetFieldConfig::BuildPages()
{
    while (GetPageCount() > 0)
        RemovePage(0);
    AddPage(&m_sequencePage);
    AddPage(&m_viewPage);
    if (m_bShowLayout)
        AddPage(&m_layoutPage);
}
