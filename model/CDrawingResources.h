// CDrawingResources: the GDI objects the program makes once at start-up and
// keeps to the end, so that drawing code never makes pens or brushes for the
// common cases: pens of five line styles and solid brushes in the 16 colours
// of the colour table, a 50 % grey checkerboard brush, six shading pattern
// brushes, the system GUI font record and the installed-font list. Drawing
// code selects the objects it borrows and never deletes them.
#pragma once

#include "model/CInstalledFontList.h"
#include "platform/GdiObject.h"

class CDrawingResources {
public:
    static constexpr int kColorCount = 16;
    static constexpr int kShadingCount = 6;
    enum PenStyle { kSolid, kDot, kDash, kDashDot, kDashDotDot, kPenStyleCount };

    CDrawingResources();
    ~CDrawingResources();
    CDrawingResources(const CDrawingResources&) = delete;
    CDrawingResources& operator=(const CDrawingResources&) = delete;

    // Makes every object and fills the installed-font list from a screen
    // device context, once; later calls return at once.
    void Init();
    // Deletes every object made by Init and empties the installed-font list.
    void Release();
    BOOL IsInitialized() const { return m_bInitialized; }

    const LOGFONTA& GetGuiLogFont() const { return m_guiLogFont; }
    CPen* GetPen(PenStyle style, COLORREF color);
    CBrush* GetSolidBrush(COLORREF color);
    CBrush* GetHalftoneBrush() { return &m_halftoneBrush; }
    // Shading types 0 to 5; null for any other value.
    CBrush* GetShadingPatternBrush(int type);

private:
    BOOL m_bInitialized = FALSE;
    LOGFONTA m_guiLogFont{};
    CInstalledFontList m_installedFonts;
    CBitmap m_halftoneBitmap;
    CBrush m_halftoneBrush;
    CPen m_pens[kPenStyleCount][kColorCount];
    CBrush m_solidBrushes[kColorCount];
    CBitmap m_shadingBitmaps[kShadingCount]; // in the order the patterns are made
    CBrush m_shadingBrushes[kShadingCount];
};

// The program's drawing resources.
CDrawingResources& GetDrawingResources();

// The 16 colours of the colour table (black, silver, grey, white, maroon,
// red, purple, fuchsia, green, lime, olive, yellow, navy, blue, teal, aqua).
COLORREF GetColorTableColor(int index);
// Index of a colour in the colour table; 0 (black) for any other colour.
int GetColorTableIndex(COLORREF color);

void InitDrawingResources();
void GetGuiLogFont(LOGFONTA* font);
// The shared pens and brush of a colour (an unknown colour gives black).
CPen* GetSolidPen(COLORREF color);
CPen* GetDotPen(COLORREF color);
CPen* GetDashPen(COLORREF color);
CPen* GetDashDotPen(COLORREF color);
CPen* GetDashDotDotPen(COLORREF color);
CBrush* GetSolidBrush(COLORREF color);
CBrush* GetHalftoneBrush();
CBrush* GetShadingPatternBrush(int type);
