#include "editor/ui/CFontNameCombo.h"

#include "model/CInstalledFontList.h"
#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/ui/WinUser.h"

#include <cstring>

namespace {
constexpr const char* kMinchoFace = "@ＭＳ 明朝";
constexpr const char* kGaijiFace = "@Korvane Gaiji";
constexpr int kGlyphStep = 12;
constexpr int kGlyphInset = 24;
}

CFontNameCombo::CFontNameCombo()
{
    // A record stays empty when its face is not installed.
    FindInstalledFont(kMinchoFace, &m_mincho);
    FindInstalledFont(kGaijiFace, &m_gaiji);
}

void CFontNameCombo::SetGlyphSize(int height)
{
    for (LOGFONTA* font : {&m_mincho, &m_gaiji}) {
        font->lfHeight = -height;
        font->lfWidth = 0;
        font->lfEscapement = 2700;
        font->lfOrientation = 2700;
    }
    SetFont(m_mincho);
}

void CFontNameCombo::AddItem(const char* glyphs, const char* face)
{
    m_glyphs.push_back(CStringW(AnsiToUtf16(glyphs ? glyphs : "")));
    m_faces.push_back(face ? face : "");
    AddString("");
}

void CFontNameCombo::ResetContent()
{
    m_glyphs.clear();
    m_faces.clear();
    CComboBox::ResetContent();
}

void CFontNameCombo::MeasureItem(LPMEASUREITEMSTRUCT measure)
{
    measure->itemHeight = kItemHeight;
    if (measure->itemID == 0)
        SetItemHeight(-1, kSelectionHeight);
}

void CFontNameCombo::DrawItem(LPDRAWITEMSTRUCT draw)
{
    DrawGlyphs(draw->hDC, int(draw->itemID), draw->rcItem, (draw->itemState & ODS_SELECTED) != 0);
}

BOOL CFontNameCombo::GetItem(int index, CStringW& glyphs, std::string& face) const
{
    if (index < 0 || index >= int(m_glyphs.size()))
        return FALSE;
    glyphs = m_glyphs[size_t(index)];
    face = m_faces[size_t(index)];
    return TRUE;
}

int CFontNameCombo::FindItem(const CStringW& glyphs, BOOL gaiji) const
{
    for (size_t i = 0; i < m_glyphs.size(); ++i) {
        if (!(m_glyphs[i] == glyphs))
            continue;
        if (gaiji && m_faces[i].find("Korvane Gaiji") == std::string::npos)
            continue;
        return int(i);
    }
    return -1;
}

void CFontNameCombo::DrawGlyphs(CDC* dc, int index, const RECT& rect, BOOL selected) const
{
    dc->FillSolidRect(&rect, selected ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
    dc->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0));
    dc->SetBkMode(TRANSPARENT);
    if (index < 0 || index >= int(m_glyphs.size()))
        return;
    const bool gaiji = m_faces[size_t(index)] == kGaijiFace;
    CFont font;
    font.CreateFontIndirect(gaiji ? &m_gaiji : &m_mincho);
    CFont* old = dc->SelectObject(&font);
    const CStringW& glyphs = m_glyphs[size_t(index)];
    for (int i = 0; i < glyphs.GetLength(); ++i) {
        const WCHAR unit = glyphs[i];
        dc->TextOutW(rect.right - kGlyphInset, rect.top + kGlyphStep * i, &unit, 1);
    }
    dc->SelectObject(old);
}
