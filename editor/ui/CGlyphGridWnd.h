// CGlyphGridWnd: the window of a glyph palette that draws one page of glyphs
// in a grid of 10 x 8 cells and sends the clicked glyph to its target as
// the palette insert message WM_USER+10 (one message per glyph unit, with
// the LOGFONTA of the glyph's face, valid only during the call).
//
// Pages are the TEXT tables of GlyphTables.h; a loaded table points into
// its resource, which lives as long as the program.
#pragma once

#include "platform/GdiObject.h"
#include "platform/ui/CWnd.h"

#include <array>

class CGlyphGridWnd : public CWnd {
public:
    static constexpr int kMaxTables = 32;
    static constexpr int kColumns = 10;
    static constexpr int kRows = 8;
    static constexpr COLORREF kInactiveColor = RGB(0, 128, 0);

    // One record of a table, read from its 14 code units.
    struct GlyphRecord {
        WCHAR active = u'0';
        WCHAR font = u'0';
        int glyphCount = 1;
        WCHAR glyphs[2] = {};
    };

    CGlyphGridWnd();
    ~CGlyphGridWnd() override;

    // A visible child with id 1.
    BOOL Create(const RECT& rect, CWnd* parent);
    // Appends the TEXT table; 0 (nothing appended) when it cannot be found.
    int LoadTable(UINT resourceId);
    void ShowPage(int index);
    int GetPage() const { return m_nPage; }
    int GetTableCount() const { return m_nTables; }
    int GetRecordCount(int page) const;
    GlyphRecord GetRecord(int page, int index) const;

    // Null: the application's main window receives the glyphs.
    void SetTarget(CWnd* target) { m_pTarget = target; }
    CWnd* GetTarget() const { return m_pTarget; }
    void SetVertical(BOOL vertical) { m_bVertical = vertical; }
    BOOL IsVertical() const { return m_bVertical; }

    // The 1-based record index of the current page at a client point of a
    // width x height grid; -1 past the page's records.
    int HitTest(POINT point, int width, int height) const;
    // The face record of a font selector, as the click sends it.
    const LOGFONTA& FaceOfSelector(WCHAR selector) const;
    // The frame drawn under the pointer (empty when none was drawn).
    const RECT& GetHoverRect() const { return m_rcHover; }

    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC* dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

    // Draws the current page on dc over a width x height client area.
    void DrawPage(CDC* dc, int width, int height);

private:
    struct Table {
        const BYTE* first = nullptr;  // the first record, inside the resource
        int count = 0;
    };
    // The selector's index among the four faces (0 ＭＳ 明朝, 1 ＭＳ Ｐ明朝,
    // 2 the external-character face, 3 Times New Roman).
    static int FaceIndex(WCHAR selector);
    void SendGlyph(WCHAR unit, const LOGFONTA& face);

    std::array<Table, kMaxTables> m_tables{};
    int m_nTables = 0;
    int m_nPage = 0;
    CWnd* m_pTarget = nullptr;
    BOOL m_bVertical = FALSE;
    std::array<LOGFONTA, 4> m_faces{};
    std::array<CFont, 4> m_drawingFonts;
    CBrush m_whiteBrush;
    CBrush m_greyBrush;
    RECT m_rcHover{};
};
