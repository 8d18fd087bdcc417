// The font defaults sheet: one face, italic option and size for full-width
// characters, half-width letters and half-width digits (the text page,
// 368 "文字"), and in editions with formulas the same for the formula
// defaults (369 "数式"). The caller fills each page's rows and reads them
// back after OK; Cancel changes nothing.
#pragma once

#include "editor/ui/CFontSizeCombo.h"
#include "platform/ui/CPropertySheet.h"

#include <array>
#include <memory>

class CFontDefaultPage : public CPropertyPage {
public:
    static constexpr int kRows = 3;
    static constexpr int kDefaultSize = 370;  // 10.5 points as the size box gives it

    CFontDefaultPage();

    std::array<LOGFONTA, kRows> m_fonts{};
    std::array<int, kRows> m_italic{0, 1, 0};
    std::array<int, kRows> m_sizes{kDefaultSize, kDefaultSize, kDefaultSize};

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    CComboBox* GetFontList(int row) const { return m_lists[size_t(row)].get(); }
    CFontSizeCombo& GetSizeBox() { return m_size; }

protected:
    CFontDefaultPage(UINT templateId, std::array<UINT, kRows> italicIds);
    void DoDataExchange(CDataExchange* pDX) override;

private:
    BOOL MakeFontList(int row);
    void ShowSize();

    std::array<UINT, kRows> m_italicIds;
    std::array<std::unique_ptr<CComboBox>, kRows> m_lists;
    CFontSizeCombo m_size;
};

class CFontMathDefaultPage : public CFontDefaultPage {
public:
    CFontMathDefaultPage();
};

class CFontDefaultSheet : public CPropertySheet {
public:
    // captionId: 32792 "フォント既定値" or 32793 "フォント".
    CFontDefaultSheet(CWnd* parent, UINT captionId, UINT firstPage = 0);

    CFontDefaultPage m_textPage;
    CFontMathDefaultPage m_mathPage;
};
