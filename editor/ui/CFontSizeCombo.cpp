#include "editor/ui/CFontSizeCombo.h"

#include "editor/ui/DialogLengthRules.h"
#include "model/CDrawingResources.h"
#include "elements/Units.h"

namespace {
constexpr int kTextLimit = 4;
constexpr int kDefaultPixelsPerInch = 96;
}

void CFontSizeCombo::Initialise()
{
    if (!GetSafeHwnd())
        return;
    int perInch = kDefaultPixelsPerInch;
    {
        CClientDC screen(nullptr);
        const int asked = screen.GetDeviceCaps(LOGPIXELSY);
        if (asked > 0)
            perInch = asked;
    }
    LOGFONTA font{};
    GetGuiLogFont(&font);
    font.lfHeight = -MulDiv(10, perInch, 72);
    font.lfWidth = 0;
    SetFont(font);
    LimitText(kTextLimit);
    ResetContent();
    for (const char* size : FontSizeList())
        AddString(size);
    SetCurSel(-1);
    SetWindowText("");
}

int CFontSizeCombo::SetSize(int units)
{
    if (!GetSafeHwnd())
        return -1;
    const CString text = FormatPointSize(units);
    const int index = FindStringExact(-1, text);
    if (index >= 0) {
        if (GetCurSel() != index)
            SetCurSel(index);
        return index;
    }
    SetCurSel(-1);
    SetWindowText(text);
    return -1;
}

int CFontSizeCombo::GetSize(int& units) const
{
    if (!GetSafeHwnd())
        return 0;
    CString text;
    const int selected = GetCurSel();
    if (selected >= 0)
        GetLBText(selected, text);
    else
        text = GetWindowText();
    int size = 0;
    if (!ParseFontSizeText(text, size))
        return 0;
    units = size;
    return 1;
}
