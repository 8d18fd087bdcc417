// The glyph lists of the kunten settings: a drop-down list whose items are
// short glyph strings (brackets and reading marks) drawn top to bottom in
// a vertical face, the vertical Mincho face or the vertical external-
// character face. Each item keeps its glyphs and the face that draws them;
// the list's own item texts stay empty.
#pragma once

#include "platform/CStringW.h"
#include "platform/ui/CComboBox.h"

#include <string>
#include <vector>

class CFontNameCombo : public CComboBox {
public:
    static constexpr int kItemHeight = 24;
    static constexpr int kSelectionHeight = 26;

    CFontNameCombo();

    // Both faces at h pixels, turned for vertical writing (escapement and
    // orientation 2700).
    void SetGlyphSize(int height);
    void AddItem(const char* glyphs, const char* face);
    // Empties the list and the items' glyphs and faces.
    void ResetContent();
    BOOL GetItem(int index, CStringW& glyphs, std::string& face) const;
    // The first item with these glyphs; with gaiji set, only one drawn in
    // the external-character face counts. -1 when none.
    int FindItem(const CStringW& glyphs, BOOL gaiji) const;
    // Every item 24 pixels high; the first one measured makes the
    // selection field 26 pixels high.
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;
    void DrawItem(LPDRAWITEMSTRUCT draw) override;
    // Draws item index in rect: highlighted when selected, each glyph 12
    // pixels below the one before it, 24 pixels left of the right edge.
    void DrawGlyphs(CDC* dc, int index, const RECT& rect, BOOL selected) const;

    const LOGFONTA& GetMinchoFace() const { return m_mincho; }
    const LOGFONTA& GetGaijiFace() const { return m_gaiji; }

private:
    std::vector<CStringW> m_glyphs;
    std::vector<std::string> m_faces;
    LOGFONTA m_mincho{};
    LOGFONTA m_gaiji{};
};
