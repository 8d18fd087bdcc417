#include "editor/ui/DialogLengthRules.h"

#include "elements/Units.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kMaxSizePoints = 900;
constexpr int kMaxSpacingPoints = 10;
constexpr int kMaxLineWidth = 1000;

// Half a point as the size boxes add it: MulDiv(5, 2540, 72) / 10.
int HalfPointUnits() { return MulDiv(5, 2540, 72) / 10; }

// The leading whole number of a text as atoi reads it (0 without one).
int LeadingInteger(const std::string& text) { return std::atoi(text.c_str()); }

} // namespace

const std::vector<const char*>& FontSizeList()
{
    static const std::vector<const char*> sizes = {"8",  "9",  "10", "10.5", "11", "12", "14", "16", "18",
                                                   "20", "22", "24", "26",   "28", "36", "48", "72"};
    return sizes;
}

BOOL ParseFontSizeText(const char* text, int& size)
{
    const std::string value = text ? text : "";
    const size_t point = value.find('.');
    if (point == 0)
        return FALSE;
    const int whole = LeadingInteger(value.substr(0, point));
    if (whole < 1 || whole > kMaxSizePoints)
        return FALSE;
    int units = MulDiv(whole, 2540, 72);
    if (point != std::string::npos) {
        const std::string fraction = value.substr(point + 1);
        if (!fraction.empty() && fraction != "5")
            return FALSE;
        if (!fraction.empty())
            units += HalfPointUnits();
    }
    size = units;
    return TRUE;
}

BOOL ParseSpacingText(const char* text, int& units)
{
    const std::string value = text ? text : "";
    const size_t point = value.find('.');
    const int whole = point == 0 ? 0 : LeadingInteger(value.substr(0, point));
    if (whole < 0 || whole > kMaxSpacingPoints)
        return FALSE;
    int tenths = 0;
    if (point != std::string::npos && point + 1 < value.size())
        tenths = LeadingInteger(value.substr(point + 1, 1));
    units = PointsToUnits(whole, tenths);
    return TRUE;
}

LineWidthResult ReadLineWidthText(const char* text, int& units)
{
    const std::string value = text ? text : "";
    const size_t point = value.find('.');
    const int whole = point == 0 ? 0 : LeadingInteger(value.substr(0, point));
    if (whole < 0 || whole > kMaxSpacingPoints) {
        ReportBadNumber("線幅");
        return LineWidthResult::Refused;
    }
    int width = MulDiv(whole, 2540, 72);
    if (point != std::string::npos) {
        const std::string fraction = value.substr(point + 1);
        if (!fraction.empty() && fraction != "5")
            return LineWidthResult::KeepOpen;
        if (!fraction.empty())
            width += HalfPointUnits();
    }
    if (width <= 0 || width > kMaxLineWidth) {
        ReportBadNumber("線幅");
        return LineWidthResult::Refused;
    }
    units = width;
    return LineWidthResult::Accepted;
}

BOOL StepDecimalText(const char* text, int delta, int lower, int upper, CString& result)
{
    const std::string value = text ? text : "";
    if (value.size() <= 1 || value.find('.') == std::string::npos)
        return FALSE;
    const int whole = static_cast<int>(ParseDecimalNumber(value.c_str()));
    const int stepped = whole + delta + (delta < 0 ? 1 : 0);
    if (stepped < lower || stepped > upper)
        return FALSE;
    result.Format("%d", stepped);
    return TRUE;
}

void ReportBadNumber(const char* caption)
{
    vako::ui::ShowMessageBox("数値が正しくありません。", caption, MB_OK | MB_ICONINFORMATION);
}

const CString& CSpacingText::Open(int units)
{
    m_stored = units;
    m_shown = FormatPointSize(units);
    m_opened = true;
    return m_shown;
}

BOOL CSpacingText::Read(const CString& text, const char* caption, int& units) const
{
    if (m_opened && text == m_shown) {
        units = m_stored;
        return TRUE;
    }
    if (!ParseSpacingText(text, units)) {
        ReportBadNumber(caption);
        return FALSE;
    }
    return TRUE;
}

void HandleDecimalSpin(CDialog& dialog, UINT spin, UINT edit)
{
    dialog.MapNotify(spin, UDN_DELTAPOS, [&dialog, spin, edit](NMHDR* header, LRESULT* result) {
        auto* notice = reinterpret_cast<NMUPDOWN*>(header);
        auto* control = dynamic_cast<CSpinButtonCtrl*>(dialog.GetDlgItem(spin));
        if (!control)
            return;
        int lower = 0, upper = 0;
        control->GetRange(lower, upper);
        CString text;
        dialog.GetDlgItemText(int(edit), text);
        CString stepped;
        if (StepDecimalText(text, notice->iDelta, lower, upper, stepped)) {
            dialog.SetDlgItemText(int(edit), stepped);
            *result = 1;
        }
    });
}
