#include "model/CDrawingResources.h"

#include "platform/CDC.h"

namespace {

const COLORREF kColorTable[CDrawingResources::kColorCount] = {
    RGB(0, 0, 0),     RGB(192, 192, 192), RGB(128, 128, 128), RGB(255, 255, 255),
    RGB(128, 0, 0),   RGB(255, 0, 0),     RGB(128, 0, 128),   RGB(255, 0, 255),
    RGB(0, 128, 0),   RGB(0, 255, 0),     RGB(128, 128, 0),   RGB(255, 255, 0),
    RGB(0, 0, 128),   RGB(0, 0, 255),     RGB(0, 128, 128),   RGB(0, 255, 255),
};

const int kPenStyles[CDrawingResources::kPenStyleCount] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT};

// The 8 x 8 one-bit shading patterns, one byte per row from the top, bit 7
// the leftmost pixel, a 0 bit black (a line). They are made in this order;
// kShadingOfType gives the pattern of each shading type.
const BYTE kShadingRows[CDrawingResources::kShadingCount][8] = {
    {0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00}, // horizontal lines
    {0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB, 0xBB}, // vertical lines
    {0xDD, 0xEE, 0x77, 0xBB, 0xDD, 0xEE, 0x77, 0xBB}, // diagonals falling to the right
    {0xBB, 0x77, 0xEE, 0xDD, 0xBB, 0x77, 0xEE, 0xDD}, // diagonals rising to the right
    {0xBB, 0xBB, 0xBB, 0x00, 0xBB, 0xBB, 0xBB, 0x00}, // square grid
    {0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB}, // diagonal grid
};
const int kShadingOfType[CDrawingResources::kShadingCount] = {0, 1, 3, 2, 4, 5};

// The 50 % grey checkerboard, rows of two bytes, the top row 0x55.
const BYTE kHalftoneBits[16] = {0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA,
                                0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA};

} // namespace

CDrawingResources::CDrawingResources() = default;

CDrawingResources::~CDrawingResources()
{
    Release();
}

void CDrawingResources::Init()
{
    if (m_bInitialized)
        return;
    HGDIOBJ guiFont = GetStockObject(DEFAULT_GUI_FONT);
    GetObjectA(guiFont, int(sizeof m_guiLogFont), &m_guiLogFont);

    m_halftoneBitmap.CreateBitmap(8, 8, 1, 1, kHalftoneBits);
    m_halftoneBrush.CreatePatternBrush(&m_halftoneBitmap);
    for (int style = 0; style < kPenStyleCount; ++style) {
        for (int c = 0; c < kColorCount; ++c)
            m_pens[style][c].CreatePen(kPenStyles[style], 1, kColorTable[c]);
    }
    for (int c = 0; c < kColorCount; ++c)
        m_solidBrushes[c].CreateSolidBrush(kColorTable[c]);
    for (int i = 0; i < kShadingCount; ++i) {
        BYTE bits[16];
        for (int row = 0; row < 8; ++row) {
            bits[2 * row] = kShadingRows[i][row];
            bits[2 * row + 1] = 0;
        }
        m_shadingBitmaps[i].CreateBitmap(8, 8, 1, 1, bits);
        m_shadingBrushes[i].CreatePatternBrush(&m_shadingBitmaps[i]);
    }

    if (HDC screen = GetDC(nullptr)) {
        m_installedFonts.Fill(screen);
        ReleaseDC(nullptr, screen);
    }
    m_bInitialized = TRUE;
}

void CDrawingResources::Release()
{
    m_halftoneBrush.DeleteObject();
    m_halftoneBitmap.DeleteObject();
    for (auto& pens : m_pens) {
        for (CPen& pen : pens)
            pen.DeleteObject();
    }
    for (CBrush& brush : m_solidBrushes)
        brush.DeleteObject();
    for (int i = 0; i < kShadingCount; ++i) {
        m_shadingBrushes[i].DeleteObject();
        m_shadingBitmaps[i].DeleteObject();
    }
    CInstalledFontList::RemoveAll();
    m_guiLogFont = LOGFONTA{};
    m_bInitialized = FALSE;
}

CPen* CDrawingResources::GetPen(PenStyle style, COLORREF color)
{
    if (style < 0 || style >= kPenStyleCount)
        style = kSolid;
    return &m_pens[style][GetColorTableIndex(color)];
}

CBrush* CDrawingResources::GetSolidBrush(COLORREF color)
{
    return &m_solidBrushes[GetColorTableIndex(color)];
}

CBrush* CDrawingResources::GetShadingPatternBrush(int type)
{
    if (type < 0 || type >= kShadingCount)
        return nullptr;
    return &m_shadingBrushes[kShadingOfType[type]];
}

CDrawingResources& GetDrawingResources()
{
    static CDrawingResources resources;
    return resources;
}

COLORREF GetColorTableColor(int index)
{
    return index >= 0 && index < CDrawingResources::kColorCount ? kColorTable[index] : kColorTable[0];
}

int GetColorTableIndex(COLORREF color)
{
    for (int i = 0; i < CDrawingResources::kColorCount; ++i) {
        if (kColorTable[i] == color)
            return i;
    }
    return 0;
}

void InitDrawingResources()
{
    GetDrawingResources().Init();
}

void GetGuiLogFont(LOGFONTA* font)
{
    if (font)
        *font = GetDrawingResources().GetGuiLogFont();
}

CPen* GetSolidPen(COLORREF color) { return GetDrawingResources().GetPen(CDrawingResources::kSolid, color); }
CPen* GetDotPen(COLORREF color) { return GetDrawingResources().GetPen(CDrawingResources::kDot, color); }
CPen* GetDashPen(COLORREF color) { return GetDrawingResources().GetPen(CDrawingResources::kDash, color); }
CPen* GetDashDotPen(COLORREF color) { return GetDrawingResources().GetPen(CDrawingResources::kDashDot, color); }
CPen* GetDashDotDotPen(COLORREF color)
{
    return GetDrawingResources().GetPen(CDrawingResources::kDashDotDot, color);
}
CBrush* GetSolidBrush(COLORREF color) { return GetDrawingResources().GetSolidBrush(color); }
CBrush* GetHalftoneBrush() { return GetDrawingResources().GetHalftoneBrush(); }
CBrush* GetShadingPatternBrush(int type) { return GetDrawingResources().GetShadingPatternBrush(type); }
