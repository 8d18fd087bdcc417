// The editor's profile: window placement, writing mode, default fonts,
// underline-number defaults and zoom, read at start and written at exit.
#include "editor/CTovikApp.h"

#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "platform/CStringW.h"
#include "platform/CodePage.h"
#include "platform/ui/WinUser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const char* const kOptions = "Options";
const char* const kFont = "Settings\\Font";
const char* const kBango = "Settings\\Bango";
const char* const kSettings = "Settings";

// Copies a stored binary value into its field: never past the field's end;
// a shorter value fills the field's start. FALSE when there is no value.
BOOL ReadBinary(CWinApp& app, const char* section, const char* entry, void* field, size_t size)
{
    std::vector<BYTE> data;
    if (!app.GetProfileBinary(section, entry, data))
        return FALSE;
    std::memcpy(field, data.data(), std::min(size, data.size()));
    return TRUE;
}

BOOL ReadLogFont(CWinApp& app, const char* section, const char* entry, LOGFONTA& font)
{
    if (!ReadBinary(app, section, entry, &font, sizeof font))
        return FALSE;
    font.lfFaceName[sizeof font.lfFaceName - 1] = '\0';
    return TRUE;
}

void WriteBinary(CWinApp& app, const char* section, const char* entry, const void* data, size_t size)
{
    app.WriteProfileBinary(section, entry, static_cast<const BYTE*>(data), UINT(size));
}

// One default font of the profile: its names and its entry in the store.
struct FontSlot {
    const char* font;
    const char* italic;
    const char* height;  // null: the size belongs to the horizontal entry
    CFontDefaults::Entry entry;
    const char* defaultFace;
    bool optional;       // applied only when present
};

const FontSlot kSlots[] = {
    {"Default", "Italic", "Height", CFontDefaults::kText, "ＭＳ Ｐ明朝", false},
    {"HankakuDefault", "HankakuItalic", "HankakuHeight", CFontDefaults::kAscii, "Century", false},
    {"NumericDefault", "NumericItalic", "NumericHeight", CFontDefaults::kDigit, "Century", false},
    {"AtDefault", "AtItalic", nullptr, CFontDefaults::kVerticalText, nullptr, true},
    {"AtHankakuDefault", "AtHankakuItalic", nullptr, CFontDefaults::kVerticalAscii, nullptr, true},
    {"AtNumericDefault", "AtNumericItalic", nullptr, CFontDefaults::kVerticalDigit, nullptr, true},
    {"MathDefault", "MathItalic", "MathHeight", CFontDefaults::kMathLetter, "Century", false},
    {"MathNumericDefault", "MathNumericItalic", "MathNumericHeight", CFontDefaults::kMathDigit, "Century", false},
    {"MathOperatorDefault", "MathOperatorItalic", "MathOperatorHeight", CFontDefaults::kMathSymbol, "ＭＳ Ｐ明朝",
     false},
};

constexpr std::int32_t kDefaultHeight = 371;  // 10.5 points

} // namespace

void CTovikApp::LoadSettings()
{
    m_bMaximized = int(GetProfileInt(kOptions, "Maximized", 0));
    RECT rect{};
    if (ReadBinary(*this, kOptions, "InitialRect", &rect, sizeof rect)) {
        // Kept only when at least 10 × 10 pixels of it are on the screen.
        LONG width = std::min<LONG>(rect.right, GetSystemMetrics(SM_CXSCREEN)) - std::max<LONG>(rect.left, 0);
        LONG height = std::min<LONG>(rect.bottom, GetSystemMetrics(SM_CYSCREEN)) - std::max<LONG>(rect.top, 0);
        m_rcInitial = (width >= 10 && height >= 10) ? rect : RECT{};
    } else {
        m_rcInitial = RECT{};
    }
    if (g_nEdition == 0)
        m_nWritingMode = int(GetProfileInt(kOptions, "WritingMode", 0));
    LoadFontSettings();

    m_kasenDefaults.m_nKasenStyle = LONG(GetProfileInt(kBango, "Type", 1));
    LOGFONTA label{};
    label.lfHeight = 176;
    CopyFaceName(label.lfFaceName, sizeof label.lfFaceName, "ＭＳ Ｐ明朝");
    ReadLogFont(*this, kBango, "Font", label);
    m_kasenDefaults.m_nKasenFontSize = label.lfHeight;
    m_kasenDefaults.SetLabelFaceName(label.lfFaceName);
    m_kasenDefaults.m_nKasenForcedNumber = LONG(GetProfileInt(kBango, "Force", 0));
    m_kasenDefaults.m_strKasenLabel = CStringW(GetProfileString(kBango, "String", "").str().c_str());
    m_nUnderlineStyle = LONG(GetProfileInt(kBango, "UnderlineStyle", 1));
    m_nUnderlineWidth = LONG(GetProfileInt(kBango, "UnderlineWidth", 1));
    m_nZoom = int(GetProfileInt(kSettings, "Zoom", 100));
}

void CTovikApp::LoadFontSettings()
{
    CFontDefaults& store = GetFontDefaults();
    for (const FontSlot& slot : kSlots) {
        FontDefaultEntry& entry = store.GetEntry(slot.entry);
        LOGFONTA font = entry.logFont;
        if (!ReadLogFont(*this, kFont, slot.font, font)) {
            if (slot.optional)
                continue;
            FindInstalledFont(slot.defaultFace, &font);
            font.lfHeight = -kDefaultHeight;
            font.lfWidth = 0;
        }
        entry.logFont = font;
        std::int32_t italic = 0;
        if (ReadBinary(*this, kFont, slot.italic, &italic, sizeof italic) || !slot.optional)
            entry.italic = italic;
        if (slot.height) {
            std::int32_t height = kDefaultHeight;
            ReadBinary(*this, kFont, slot.height, &height, sizeof height);
            entry.size = height;
        }
    }
}

void CTovikApp::SaveSettings()
{
    WriteProfileInt(kOptions, "Maximized", m_bMaximized);
    WriteBinary(*this, kOptions, "InitialRect", &m_rcInitial, sizeof m_rcInitial);
    WriteProfileInt(kOptions, "WritingMode", m_nWritingMode);
    SaveFontSettings();
    WriteProfileInt(kBango, "Type", int(m_kasenDefaults.m_nKasenStyle));
    LOGFONTA label{};
    label.lfHeight = m_kasenDefaults.m_nKasenFontSize;
    CopyFaceName(label.lfFaceName, sizeof label.lfFaceName, m_kasenDefaults.m_szKasenFaceName);
    WriteBinary(*this, kBango, "Font", &label, sizeof label);
    WriteProfileInt(kBango, "Force", int(m_kasenDefaults.m_nKasenForcedNumber));
    WriteProfileString(kBango, "String", Utf16ToAnsi(m_kasenDefaults.m_strKasenLabel.View()).c_str());
    WriteProfileInt(kBango, "UnderlineStyle", int(m_nUnderlineStyle));
    WriteProfileInt(kBango, "UnderlineWidth", int(m_nUnderlineWidth));
    WriteProfileInt(kSettings, "Zoom", m_nZoom);
    FlushProfile();
}

void CTovikApp::SaveFontSettings()
{
    CFontDefaults& store = GetFontDefaults();
    for (const FontSlot& slot : kSlots) {
        const FontDefaultEntry& entry = store.GetEntry(slot.entry);
        WriteBinary(*this, kFont, slot.font, &entry.logFont, sizeof entry.logFont);
        std::int32_t italic = entry.italic;
        WriteBinary(*this, kFont, slot.italic, &italic, sizeof italic);
        if (slot.height) {
            std::int32_t height = entry.size;
            WriteBinary(*this, kFont, slot.height, &height, sizeof height);
        }
    }
}
