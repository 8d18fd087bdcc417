// The layout sheet "レイアウト設定": how the parts of the questions are
// grouped on the pages (the separate answer sheet pattern), which parts of
// each question row show, and, for output to the editor, where the
// boundary between the question and the answer column lies per main
// question. The print-format manager fills it, runs it and takes the
// values back after OK.
#pragma once

#include "platform/GdiObject.h"
#include "platform/ui/CPropertySheet.h"
#include "search/printgen/PrintFormatRecords.h"
#include "search/printsetup/CPropFieldGrid.h"
#include "search/printsetup/CWidthSliderContainer.h"

#include <array>
#include <vector>

class CPropPagePageSequence : public CPropertyPage {
public:
    CPropPagePageSequence();

    void SetData(int pattern);
    int GetData() const { return m_pattern; }

    BOOL OnInitDialog() override;
    // The resource id of the picture shown (0 before the page opened).
    UINT GetShownPicture() const { return m_shownPicture; }

    int m_pattern = 0;
    CString m_patternText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnPatternChanged();
    void ShowPicture();

    std::array<CBitmap, 4> m_pictures;
    UINT m_shownPicture = 0;
};

class CPropPageFieldViewPart : public CPropertyPage {
public:
    CPropPageFieldViewPart();

    void SetData(const PartViewRow* rows, int count);
    void GetData(PartViewRow* rows);

    BOOL OnInitDialog() override;

    CPropFieldGrid m_gridHost;
    int m_nRowCount = 0;
};

class CPropPageFieldLayout : public CPropertyPage {
public:
    CPropPageFieldLayout();

    void SetData(const MainQuestionLayout* layouts, int count);
    void GetData(MainQuestionLayout* layouts);

    BOOL OnInitDialog() override;
    // OK writes the sliders into the layouts.
    BOOL OnApply() override;

    int GetMode() const { return m_mode; }
    CWidthSliderContForPack& SingleSlider() { return m_single; }
    CWidthSliderGrid& SliderList() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnModeChanged();
    void EnableByMode();

    std::vector<MainQuestionLayout> m_layouts;
    int m_mode = 0;  // 0 none set, 1 one for all, 2 one per main question
    CWidthSliderContForPack m_single;
    CWidthSliderGrid m_list;
};

class CPropSheetFieldConfig : public CPropertySheet {
public:
    explicit CPropSheetFieldConfig(CWnd* parent);

    // Without an array only the count is kept.
    void SetLayouts(const MainQuestionLayout* layouts, int count);
    void SetViewRows(const PartViewRow* rows, int count);
    void SetPattern(int pattern);
    // Without an array nothing is done.
    void GetLayouts(MainQuestionLayout* layouts);
    void GetViewRows(PartViewRow* rows);
    void GetPattern(int& pattern);
    int GetViewRowCount() const { return m_nViewRows; }
    int GetLayoutCount() const { return m_nLayouts; }
    void SetShowLayoutPage(BOOL show) { m_bShowLayout = show; }
    void BuildPages();

    CPropPagePageSequence m_sequencePage;
    CPropPageFieldViewPart m_viewPage;
    CPropPageFieldLayout m_layoutPage;

private:
    BOOL m_bShowLayout = TRUE;
    int m_nLayouts = 0;
    int m_nViewRows = 0;
};
