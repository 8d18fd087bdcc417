#include "platform/CDC.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_DYNAMIC(CDC, CObject)

namespace {

// value * num / den rounded half away from zero, in 64 bits, clamped to LONG.
LONG ScaleRound(long long value, long long num, long long den)
{
    if (den == 0)
        return 0;
    long long product = value * num;
    if (den < 0) {
        den = -den;
        product = -product;
    }
    long long q = product / den;
    const long long r = product % den;
    if (2 * (r < 0 ? -r : r) >= den)
        q += product < 0 ? -1 : 1;
    q = std::clamp<long long>(q, INT32_MIN, INT32_MAX);
    return LONG(q);
}

ScreenBackendFactory& ScreenFactory()
{
    static auto* factory = new ScreenBackendFactory;
    return *factory;
}

constexpr int SP_ERROR = -1;

} // namespace

CDC::CDC() = default;

CDC::CDC(std::unique_ptr<CDCBackend> backend, BOOL printing)
{
    Attach(std::move(backend), printing);
}

CDC::~CDC()
{
    DeleteDC();
}

BOOL CDC::Attach(std::unique_ptr<CDCBackend> backend, BOOL printing)
{
    if (!backend || m_backend)
        return FALSE;
    m_backend = std::move(backend);
    m_measureCache.Clear();
    m_hDC = this;
    m_hAttribDC = this;
    m_bPrinting = printing;
    ResetAttributes();
    Select(GetStockObject(BLACK_PEN));
    Select(GetStockObject(WHITE_BRUSH));
    Select(GetStockObject(SYSTEM_FONT));
    SelectPalette(AsPalette(GetStockObject(DEFAULT_PALETTE)), FALSE);
    return TRUE;
}

BOOL CDC::CreateCompatibleDC(CDC* dc)
{
    if (m_backend)
        return FALSE;
    std::unique_ptr<CDCBackend> backend;
    if (dc && dc->m_backend) {
        backend = dc->m_backend->CreateCompatible();
    } else {
        HDC screen = ::GetDC(nullptr);
        if (screen) {
            backend = screen->m_backend->CreateCompatible();
            ::ReleaseDC(nullptr, screen);
        }
    }
    if (!backend || !Attach(std::move(backend), FALSE))
        return FALSE;
    m_memoryDC = true;
    Select(GetDefaultMemoryBitmap());
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_backend)
        return FALSE;
    m_backend->Flush();
    ReleaseSelections();
    m_backend.reset();
    m_measureCache.Clear();
    m_hDC = nullptr;
    m_hAttribDC = nullptr;
    m_memoryDC = false;
    return TRUE;
}

void CDC::Flush()
{
    if (m_backend)
        m_backend->Flush();
}

void CDC::ResetAttributes()
{
    m_hasClip = false;
    m_clip = RECT{};
    m_textColor = 0;
    m_bkColor = RGB(255, 255, 255);
    m_bkMode = OPAQUE;
    m_textAlign = TA_TOP | TA_LEFT;
    m_rop2 = R2_COPYPEN;
    m_stretchMode = BLACKONWHITE;
    m_polyFillMode = ALTERNATE;
    m_mapMode = MM_TEXT;
    m_windowOrg = CPoint();
    m_viewportOrg = CPoint();
    m_windowExt = CSize(1, 1);
    m_viewportExt = CSize(1, 1);
    m_position = CPoint();
}

void CDC::ReleaseSelections()
{
    if (m_bitmap) {
        m_backend->SelectBitmap(nullptr);
        if (m_bitmap->selectedInto == this)
            m_bitmap->selectedInto = nullptr;
    }
    HGDIOBJ selected[] = {m_pen, m_brush, m_font, m_bitmap, m_palette};
    m_pen = nullptr;
    m_brush = nullptr;
    m_font = nullptr;
    m_bitmap = nullptr;
    m_palette = nullptr;
    for (HGDIOBJ object : selected)
        ReleaseGdiObject(object);
}

int CDC::GetDeviceCaps(int index) const
{
    if (!m_backend)
        return 0;
    const DeviceCaps caps = m_backend->GetCaps();
    const int dpiX = caps.dpiX > 0 ? caps.dpiX : 96;
    const int dpiY = caps.dpiY > 0 ? caps.dpiY : 96;
    switch (index) {
    case TECHNOLOGY: return caps.technology;
    case HORZSIZE: return MulDiv(caps.widthPixels, 254, dpiX * 10);
    case VERTSIZE: return MulDiv(caps.heightPixels, 254, dpiY * 10);
    case HORZRES: return caps.widthPixels;
    case VERTRES: return caps.heightPixels;
    case BITSPIXEL: return caps.bitsPixel;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX: return dpiX;
    case LOGPIXELSY: return dpiY;
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case PHYSICALWIDTH: return caps.technology == DT_RASPRINTER ? caps.physicalWidth : 0;
    case PHYSICALHEIGHT: return caps.technology == DT_RASPRINTER ? caps.physicalHeight : 0;
    case PHYSICALOFFSETX: return caps.technology == DT_RASPRINTER ? caps.physicalOffsetX : 0;
    case PHYSICALOFFSETY: return caps.technology == DT_RASPRINTER ? caps.physicalOffsetY : 0;
    default: return 0;
    }
}

HGDIOBJ CDC::Select(HGDIOBJ object)
{
    if (!m_backend || !object)
        return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (object->objectType) {
    case OBJ_PEN: slot = reinterpret_cast<HGDIOBJ*>(&m_pen); break;
    case OBJ_BRUSH: slot = reinterpret_cast<HGDIOBJ*>(&m_brush); break;
    case OBJ_FONT: slot = reinterpret_cast<HGDIOBJ*>(&m_font); break;
    case OBJ_BITMAP: {
        if (!m_memoryDC)
            return nullptr;
        HBITMAP bitmap = static_cast<HBITMAP>(object);
        // A bitmap is drawn through one device context at a time; the shared
        // initial bitmap of memory device contexts is never drawn into.
        if (!bitmap->stock && bitmap->selectedInto && bitmap->selectedInto != this)
            return nullptr;
        if (m_bitmap && m_bitmap->selectedInto == this)
            m_bitmap->selectedInto = nullptr;
        if (!bitmap->stock)
            bitmap->selectedInto = this;
        // Text may measure differently on another target.
        if (bitmap != m_bitmap)
            m_measureCache.Clear();
        m_backend->SelectBitmap(bitmap);
        slot = reinterpret_cast<HGDIOBJ*>(&m_bitmap);
        break;
    }
    default: return nullptr;
    }
    HGDIOBJ previous = *slot;
    if (previous == object)
        return previous;
    RetainGdiObject(object);
    *slot = object;
    // An object whose deletion waited for this deselection goes now; its
    // handle must not be handed back.
    const bool goesAway = previous && previous->deletePending && previous->selectCount == 1 && !previous->stock;
    ReleaseGdiObject(previous);
    return goesAway ? nullptr : previous;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(Select(GetStockObject(index)));
}

CPen* CDC::SelectObject(CPen* pen)
{
    return pen ? CPen::FromHandle(AsPen(Select(pen->m_hObject))) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return brush ? CBrush::FromHandle(AsBrush(Select(brush->m_hObject))) : nullptr;
}

CFont* CDC::SelectObject(CFont* font)
{
    return font ? CFont::FromHandle(AsFont(Select(font->m_hObject))) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return bitmap ? CBitmap::FromHandle(AsBitmap(Select(bitmap->m_hObject))) : nullptr;
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return object ? CGdiObject::FromHandle(Select(object->m_hObject)) : nullptr;
}

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    return Select(object);
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground)
{
    return palette ? CPalette::FromHandle(SelectPalette(AsPalette(palette->m_hObject), forceBackground)) : nullptr;
}

HPALETTE CDC::SelectPalette(HPALETTE palette, BOOL)
{
    if (!m_backend || !palette)
        return nullptr;
    HPALETTE previous = m_palette;
    if (previous == palette)
        return previous;
    RetainGdiObject(palette);
    m_palette = palette;
    const bool goesAway = previous && previous->deletePending && previous->selectCount == 1 && !previous->stock;
    ReleaseGdiObject(previous);
    return goesAway ? nullptr : previous;
}

UINT CDC::RealizePalette()
{
    // True-colour devices map every colour exactly; nothing to realise.
    return 0;
}

COLORREF CDC::SetTextColor(COLORREF color)
{
    const COLORREF previous = m_textColor;
    m_textColor = color;
    return previous;
}

COLORREF CDC::SetBkColor(COLORREF color)
{
    const COLORREF previous = m_bkColor;
    m_bkColor = color;
    return previous;
}

int CDC::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    const int previous = m_bkMode;
    m_bkMode = mode;
    return previous;
}

UINT CDC::SetTextAlign(UINT align)
{
    const UINT previous = m_textAlign;
    m_textAlign = align;
    return previous;
}

int CDC::SetROP2(int mode)
{
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    const int previous = m_rop2;
    m_rop2 = mode;
    return previous;
}

int CDC::SetStretchBltMode(int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    const int previous = m_stretchMode;
    m_stretchMode = mode;
    return previous;
}

int CDC::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    const int previous = m_polyFillMode;
    m_polyFillMode = mode;
    return previous;
}

// ---- Mapping ----------------------------------------------------------

void CDC::SetExtentsForMode(int mode)
{
    const int dpiX = m_backend ? std::max(1, m_backend->GetCaps().dpiX) : 96;
    const int dpiY = m_backend ? std::max(1, m_backend->GetCaps().dpiY) : 96;
    int unitsPerInch = 0;
    switch (mode) {
    case MM_TEXT:
        m_windowExt = CSize(1, 1);
        m_viewportExt = CSize(1, 1);
        return;
    case MM_LOMETRIC:
    case MM_ISOTROPIC: unitsPerInch = 254; break;
    case MM_HIMETRIC: unitsPerInch = 2540; break;
    case MM_LOENGLISH: unitsPerInch = 100; break;
    case MM_HIENGLISH: unitsPerInch = 1000; break;
    case MM_TWIPS: unitsPerInch = 1440; break;
    default: return; // MM_ANISOTROPIC keeps the extents it finds
    }
    m_windowExt = CSize(unitsPerInch, unitsPerInch);
    m_viewportExt = CSize(dpiX, -dpiY);
}

int CDC::SetMapMode(int mode)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    const int previous = m_mapMode;
    m_mapMode = mode;
    SetExtentsForMode(mode);
    return previous;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    const CPoint previous = m_windowOrg;
    m_windowOrg = CPoint(x, y);
    return previous;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const CPoint previous = m_viewportOrg;
    m_viewportOrg = CPoint(x, y);
    return previous;
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    const CSize previous = m_windowExt;
    if ((m_mapMode != MM_ISOTROPIC && m_mapMode != MM_ANISOTROPIC) || cx == 0 || cy == 0)
        return previous;
    m_windowExt = CSize(cx, cy);
    AdjustIsotropic();
    return previous;
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    const CSize previous = m_viewportExt;
    if ((m_mapMode != MM_ISOTROPIC && m_mapMode != MM_ANISOTROPIC) || cx == 0 || cy == 0)
        return previous;
    m_viewportExt = CSize(cx, cy);
    AdjustIsotropic();
    return previous;
}

void CDC::AdjustIsotropic()
{
    if (m_mapMode != MM_ISOTROPIC)
        return;
    const long long dpiX = m_backend ? std::max(1, m_backend->GetCaps().dpiX) : 96;
    const long long dpiY = m_backend ? std::max(1, m_backend->GetCaps().dpiY) : 96;
    const long long wx = std::llabs(m_windowExt.cx), wy = std::llabs(m_windowExt.cy);
    const long long vx = std::llabs(m_viewportExt.cx), vy = std::llabs(m_viewportExt.cy);
    // Length of one logical unit on each axis, compared without division:
    // vx / (wx * dpiX) against vy / (wy * dpiY).
    const long long lengthX = vx * wy * dpiY;
    const long long lengthY = vy * wx * dpiX;
    if (lengthX > lengthY) {
        const LONG cx = ScaleRound(wx * dpiX, vy, wy * dpiY);
        m_viewportExt.cx = m_viewportExt.cx < 0 ? -std::max<LONG>(cx, 1) : std::max<LONG>(cx, 1);
    } else if (lengthY > lengthX) {
        const LONG cy = ScaleRound(wy * dpiY, vx, wx * dpiX);
        m_viewportExt.cy = m_viewportExt.cy < 0 ? -std::max<LONG>(cy, 1) : std::max<LONG>(cy, 1);
    }
}

POINT CDC::ToDevice(int x, int y) const
{
    POINT p;
    p.x = ScaleRound(static_cast<long long>(x) - m_windowOrg.x, m_viewportExt.cx, m_windowExt.cx) + m_viewportOrg.x;
    p.y = ScaleRound(static_cast<long long>(y) - m_windowOrg.y, m_viewportExt.cy, m_windowExt.cy) + m_viewportOrg.y;
    return p;
}

POINT CDC::ToLogical(int x, int y) const
{
    POINT p;
    p.x = ScaleRound(static_cast<long long>(x) - m_viewportOrg.x, m_windowExt.cx, m_viewportExt.cx) + m_windowOrg.x;
    p.y = ScaleRound(static_cast<long long>(y) - m_viewportOrg.y, m_windowExt.cy, m_viewportExt.cy) + m_windowOrg.y;
    return p;
}

int CDC::ScaleX(int length) const
{
    return ScaleRound(length, std::llabs(m_viewportExt.cx), std::llabs(m_windowExt.cx));
}

int CDC::ScaleY(int length) const
{
    return ScaleRound(length, std::llabs(m_viewportExt.cy), std::llabs(m_windowExt.cy));
}

int CDC::UnscaleX(int length) const
{
    return ScaleRound(length, std::llabs(m_windowExt.cx), std::llabs(m_viewportExt.cx));
}

int CDC::UnscaleY(int length) const
{
    return ScaleRound(length, std::llabs(m_windowExt.cy), std::llabs(m_viewportExt.cy));
}

RECT CDC::ToDeviceRect(int left, int top, int right, int bottom) const
{
    const POINT a = ToDevice(left, top);
    const POINT b = ToDevice(right, bottom);
    CRect r(a.x, a.y, b.x, b.y);
    r.NormalizeRect();
    return r;
}

std::vector<POINT> CDC::ToDevice(const POINT* points, int count) const
{
    std::vector<POINT> device;
    device.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        device.push_back(ToDevice(points[i].x, points[i].y));
    return device;
}

void CDC::LPtoDP(LPPOINT points, int count) const
{
    for (int i = 0; points && i < count; ++i)
        points[i] = ToDevice(points[i].x, points[i].y);
}

void CDC::LPtoDP(LPRECT rect) const
{
    if (!rect)
        return;
    const POINT a = ToDevice(rect->left, rect->top);
    const POINT b = ToDevice(rect->right, rect->bottom);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CDC::LPtoDP(LPSIZE size) const
{
    if (!size)
        return;
    size->cx = ScaleRound(size->cx, m_viewportExt.cx, m_windowExt.cx);
    size->cy = ScaleRound(size->cy, m_viewportExt.cy, m_windowExt.cy);
}

void CDC::DPtoLP(LPPOINT points, int count) const
{
    for (int i = 0; points && i < count; ++i)
        points[i] = ToLogical(points[i].x, points[i].y);
}

void CDC::DPtoLP(LPRECT rect) const
{
    if (!rect)
        return;
    const POINT a = ToLogical(rect->left, rect->top);
    const POINT b = ToLogical(rect->right, rect->bottom);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

void CDC::DPtoLP(LPSIZE size) const
{
    if (!size)
        return;
    size->cx = ScaleRound(size->cx, m_windowExt.cx, m_viewportExt.cx);
    size->cy = ScaleRound(size->cy, m_windowExt.cy, m_viewportExt.cy);
}

// ---- Drawing state ----------------------------------------------------

const LOGFONTA& CDC::SelectedLogFont() const
{
    static const LOGFONTA empty{};
    return m_font ? m_font->logFont : empty;
}

LOGFONTA CDC::DeviceFont() const
{
    LOGFONTA font = SelectedLogFont();
    font.lfHeight = font.lfHeight < 0 ? -ScaleY(-font.lfHeight) : ScaleY(font.lfHeight);
    font.lfWidth = ScaleX(std::abs(font.lfWidth));
    return font;
}

DeviceDrawState CDC::MakeState() const
{
    DeviceDrawState state;
    if (m_pen) {
        state.pen = m_pen->logPen;
        const UINT style = state.pen.lopnStyle & PS_STYLE_MASK;
        state.pen.lopnWidth.x = state.pen.lopnWidth.x <= 1 ? state.pen.lopnWidth.x : std::max(1, ScaleX(state.pen.lopnWidth.x));
        // Styled pens are drawn solid when they are wider than one pixel.
        if (state.pen.lopnWidth.x > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT)
            state.pen.lopnStyle = (state.pen.lopnStyle & ~PS_STYLE_MASK) | PS_SOLID;
    } else {
        state.pen.lopnStyle = PS_NULL;
    }
    state.brush = m_brush;
    state.font = DeviceFont();
    state.textColor = m_textColor;
    state.bkColor = m_bkColor;
    state.bkMode = m_bkMode;
    state.textAlign = m_textAlign;
    state.rop2 = m_rop2;
    state.stretchMode = m_stretchMode;
    state.hasClip = m_hasClip;
    state.clip = m_clip;
    state.polyFillMode = m_polyFillMode;
    return state;
}

// ---- Lines and shapes -------------------------------------------------

CPoint CDC::MoveTo(int x, int y)
{
    const CPoint previous = m_position;
    m_position = CPoint(x, y);
    return previous;
}

BOOL CDC::LineTo(int x, int y)
{
    if (!m_backend)
        return FALSE;
    m_backend->Line(MakeState(), ToDevice(m_position.x, m_position.y), ToDevice(x, y));
    m_position = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count)
{
    if (!m_backend || !points || count < 2)
        return FALSE;
    m_backend->Polyline(MakeState(), ToDevice(points, count));
    return TRUE;
}

BOOL CDC::PolyBezier(const POINT* points, int count)
{
    if (!m_backend || !points || count < 4 || (count - 1) % 3 != 0)
        return FALSE;
    m_backend->PolyBezier(MakeState(), ToDevice(points, count));
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    if (!m_backend || !points || count < 2)
        return FALSE;
    m_backend->Polygon(MakeState(), ToDevice(points, count));
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    if (!m_backend)
        return FALSE;
    m_backend->Rectangle(MakeState(), ToDeviceRect(left, top, right, bottom));
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    if (!m_backend)
        return FALSE;
    m_backend->Ellipse(MakeState(), ToDeviceRect(left, top, right, bottom));
    return TRUE;
}

BOOL CDC::Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY)
{
    if (!m_backend)
        return FALSE;
    m_backend->Arc(MakeState(), ToDeviceRect(left, top, right, bottom), ToDevice(startX, startY),
                   ToDevice(endX, endY));
    return TRUE;
}

BOOL CDC::Arc(LPCRECT rect, POINT start, POINT end)
{
    if (!rect)
        return FALSE;
    return Arc(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
}

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    if (!m_backend || !rect || !brush || !AsBrush(brush->m_hObject))
        return;
    m_backend->FillRect(MakeState(), ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom),
                        *AsBrush(brush->m_hObject));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color)
{
    if (!m_backend || !rect)
        return;
    // As the framework does it, the fill leaves the background colour set.
    SetBkColor(color);
    BrushRecord brush;
    brush.logBrush.lbStyle = BS_SOLID;
    brush.logBrush.lbColor = color;
    m_backend->FillRect(MakeState(), ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom), brush);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    if (!m_backend || !rect || !brush || !AsBrush(brush->m_hObject))
        return;
    const RECT r = ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    const DeviceDrawState state = MakeState();
    const BrushRecord& b = *AsBrush(brush->m_hObject);
    m_backend->FillRect(state, RECT{r.left, r.top, r.right, r.top + 1}, b);
    m_backend->FillRect(state, RECT{r.left, r.bottom - 1, r.right, r.bottom}, b);
    m_backend->FillRect(state, RECT{r.left, r.top, r.left + 1, r.bottom}, b);
    m_backend->FillRect(state, RECT{r.right - 1, r.top, r.right, r.bottom}, b);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    if (!m_backend)
        return FALSE;
    if (rop != PATCOPY && rop != PATINVERT && rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS)
        return FALSE;
    m_backend->PatBlt(MakeState(), ToDeviceRect(x, y, x + width, y + height), rop);
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop)
{
    if (!m_backend)
        return FALSE;
    if (!source || !source->m_backend)
        return PatBlt(x, y, width, height, rop);
    return StretchBlt(x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

// ---- Text -------------------------------------------------------------

BOOL CDC::DrawTextAt(int x, int y, std::u16string_view text)
{
    if (!m_backend)
        return FALSE;
    if (text.empty())
        return TRUE;
    if (m_textAlign & TA_UPDATECP) {
        x = m_position.x;
        y = m_position.y;
    }
    m_backend->TextOut(MakeState(), ToDevice(x, y), text);
    if (m_textAlign & TA_UPDATECP) {
        SIZE extent{};
        GetTextExtentPoint32W(text.data(), int(text.size()), &extent);
        m_position.x += extent.cx;
    }
    return TRUE;
}

BOOL CDC::TextOutW(int x, int y, LPCWSTR text, int count)
{
    if (count < 0 || (!text && count > 0))
        return FALSE;
    return DrawTextAt(x, y, std::u16string_view(text ? text : u"", size_t(count)));
}

BOOL CDC::TextOutA(int x, int y, LPCSTR text, int count)
{
    if (count < 0 || (!text && count > 0))
        return FALSE;
    return DrawTextAt(x, y, AnsiToUtf16(std::string_view(text ? text : "", size_t(count))));
}

TextMeasureCache::Entry& CDC::MeasureEntry() const
{
    TextMeasureCache::Key key;
    key.font = SelectedLogFont();
    key.windowExt = m_windowExt;
    key.viewportExt = m_viewportExt;
    return m_measureCache.Find(key);
}

BOOL CDC::GetTextExtentPoint32W(LPCWSTR text, int count, LPSIZE size) const
{
    if (!m_backend || !size || count < 0 || (!text && count > 0))
        return FALSE;
    // One code unit, as layout measures characters, is kept per font.
    TextMeasureCache::Entry* entry = count == 1 ? &MeasureEntry() : nullptr;
    if (entry) {
        if (const SIZE* known = entry->Extent(text[0])) {
            *size = *known;
            return TRUE;
        }
    }
    const SIZE device = m_backend->GetTextExtent(DeviceFont(), std::u16string_view(text ? text : u"", size_t(count)));
    size->cx = UnscaleX(device.cx);
    size->cy = UnscaleY(device.cy);
    if (entry)
        entry->SetExtent(text[0], *size);
    return TRUE;
}

BOOL CDC::GetTextExtentPoint32A(LPCSTR text, int count, LPSIZE size) const
{
    if (count < 0 || (!text && count > 0))
        return FALSE;
    const std::u16string wide = AnsiToUtf16(std::string_view(text ? text : "", size_t(count)));
    return GetTextExtentPoint32W(wide.data(), int(wide.size()), size);
}

CSize CDC::GetTextExtent(LPCWSTR text, int count) const
{
    SIZE size{};
    GetTextExtentPoint32W(text, count, &size);
    return CSize(size);
}

CSize CDC::GetTextExtent(const CString& text) const
{
    SIZE size{};
    GetTextExtentPoint32A(text, text.GetLength(), &size);
    return CSize(size);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRICA metrics) const
{
    if (!m_backend || !metrics)
        return FALSE;
    TextMeasureCache::Entry& entry = MeasureEntry();
    if (const TEXTMETRICA* known = entry.Metrics()) {
        *metrics = *known;
        return TRUE;
    }
    TEXTMETRICA tm{};
    m_backend->GetTextMetrics(DeviceFont(), tm);
    tm.tmHeight = UnscaleY(tm.tmHeight);
    tm.tmAscent = UnscaleY(tm.tmAscent);
    tm.tmDescent = UnscaleY(tm.tmDescent);
    tm.tmInternalLeading = UnscaleY(tm.tmInternalLeading);
    tm.tmExternalLeading = UnscaleY(tm.tmExternalLeading);
    tm.tmAveCharWidth = UnscaleX(tm.tmAveCharWidth);
    tm.tmMaxCharWidth = UnscaleX(tm.tmMaxCharWidth);
    tm.tmOverhang = UnscaleX(tm.tmOverhang);
    entry.SetMetrics(tm);
    *metrics = tm;
    return TRUE;
}

BOOL CDC::GetCharABCWidthsW(UINT first, UINT last, LPABC widths) const
{
    if (!m_backend || !widths || last < first || last > 0xFFFF)
        return FALSE;
    const LOGFONTA font = DeviceFont();
    for (UINT c = first; c <= last; ++c) {
        const ABC abc = m_backend->GetCharABCWidths(font, char16_t(c));
        ABC& out = widths[c - first];
        out.abcA = UnscaleX(abc.abcA);
        out.abcB = UINT(UnscaleX(int(abc.abcB)));
        out.abcC = UnscaleX(abc.abcC);
    }
    return TRUE;
}

BOOL CDC::GetCharABCWidths(UINT first, UINT last, LPABC widths) const
{
    if (!m_backend || !widths || last < first || last > 0xFF)
        return FALSE;
    for (UINT c = first; c <= last; ++c) {
        const char byte = char(c);
        std::u16string wide = AnsiToUtf16(std::string_view(&byte, 1));
        // A lead byte alone is no character: it is measured as a space.
        const char16_t unit = (wide.size() == 1 && wide[0] != u'\xFFFD') ? wide[0] : u' ';
        if (!GetCharABCWidthsW(unit, unit, &widths[c - first]))
            return FALSE;
    }
    return TRUE;
}

// ---- Device-independent bitmaps ----------------------------------------

int CDC::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int sourceX, int sourceY, UINT startScan,
                           UINT scanLines, const void* bits, const BITMAPINFO* info, UINT colorUse,
                           size_t infoBytes, size_t bitsBytes)
{
    if (!m_backend || !bits || !info || colorUse != DIB_RGB_COLORS || scanLines == 0)
        return 0;
    if (width > 0x7FFFFFFF || height > 0x7FFFFFFF || startScan > 0x7FFFFFFF || scanLines > 0x7FFFFFFF)
        return 0;
    DibLayout layout;
    if (!ParseDibHeader(info, infoBytes, layout))
        return 0;
    if (startScan >= UINT(layout.height))
        return 0;
    const int lines = int(std::min<UINT>(scanLines, UINT(layout.height) - startScan));
    // Only the stored rows the source rectangle covers are decoded (rows
    // counted from the bottom of a bottom-up bitmap, from the top of a
    // top-down one, in both the band and the rectangle).
    const long long w = width, h = height;
    const long long first = std::max<long long>(startScan, sourceY);
    const long long last = std::min<long long>(static_cast<long long>(startScan) + lines, sourceY + h);
    if (first >= last)
        return lines;
    const size_t skipped = size_t(first - startScan) * layout.rowBytes;
    if (skipped > bitsBytes)
        return 0;
    DibImage band;
    if (!DecodeDibRows(layout, info, static_cast<const BYTE*>(bits) + skipped, bitsBytes - skipped, int(first),
                       int(last - first), band))
        return 0;
    // The source rectangle in rows of the decoded band.
    long long srcTop = layout.topDown ? static_cast<long long>(sourceY) - first : last - sourceY - h;
    long long srcLeft = sourceX;
    long long destLeft = x, destTop = y, drawW = w, drawH = h;
    // Clip the source to the band and to the bitmap's width, moving the
    // destination along with it.
    if (srcLeft < 0) { destLeft -= srcLeft; drawW += srcLeft; srcLeft = 0; }
    if (srcTop < 0) { destTop -= srcTop; drawH += srcTop; srcTop = 0; }
    drawW = std::min(drawW, static_cast<long long>(band.width) - srcLeft);
    drawH = std::min(drawH, static_cast<long long>(band.height) - srcTop);
    if (drawW <= 0 || drawH <= 0)
        return lines;
    // SetDIBitsToDevice places pixels one for one in device units.
    const POINT origin = ToDevice(int(destLeft), int(destTop));
    const RECT dest{origin.x, origin.y, LONG(origin.x + drawW), LONG(origin.y + drawH)};
    const RECT source{LONG(srcLeft), LONG(srcTop), LONG(srcLeft + drawW), LONG(srcTop + drawH)};
    m_backend->DrawImage(MakeState(), dest, band, source, SRCCOPY);
    return lines;
}

int CDC::StretchDIBits(int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                       int sourceHeight, const void* bits, const BITMAPINFO* info, UINT colorUse, DWORD rop,
                       size_t infoBytes, size_t bitsBytes)
{
    if (!m_backend || !bits || !info || colorUse != DIB_RGB_COLORS)
        return 0;
    if (sourceWidth <= 0 || sourceHeight <= 0 || width == 0 || height == 0)
        return 0;
    DibLayout layout;
    if (!ParseDibHeader(info, infoBytes, layout))
        return 0;
    // The source's y counts from the bottom row of a bottom-up bitmap and
    // from the top of a top-down one: the stored rows from sourceY on, the
    // only ones decoded.
    const long long left = sourceX;
    if (left < 0 || sourceY < 0 || left + sourceWidth > layout.width ||
        static_cast<long long>(sourceY) + sourceHeight > layout.height)
        return 0;
    const size_t skipped = size_t(sourceY) * layout.rowBytes;
    if (skipped > bitsBytes)
        return 0;
    DibImage image;
    if (!DecodeDibRows(layout, info, static_cast<const BYTE*>(bits) + skipped, bitsBytes - skipped, sourceY,
                       sourceHeight, image))
        return 0;
    const RECT source{LONG(left), 0, LONG(left + sourceWidth), LONG(sourceHeight)};
    m_backend->DrawImage(MakeState(), ToDeviceRect(x, y, x + width, y + height), image, source, rop);
    return sourceHeight;
}

// ---- Printing ----------------------------------------------------------

int CDC::StartDoc(LPCSTR documentName)
{
    if (!m_backend)
        return SP_ERROR;
    return m_backend->StartDoc(AnsiToUtf8(documentName ? documentName : "")) ? 1 : SP_ERROR;
}

int CDC::StartPage()
{
    return m_backend && m_backend->StartPage() ? 1 : SP_ERROR;
}

int CDC::EndPage()
{
    return m_backend && m_backend->EndPage() ? 1 : SP_ERROR;
}

int CDC::EndDoc()
{
    return m_backend && m_backend->EndDoc() ? 1 : SP_ERROR;
}

int CDC::AbortDoc()
{
    return m_backend && m_backend->AbortDoc() ? 1 : SP_ERROR;
}

void CDC::EnumFonts(BYTE charset, std::vector<EnumeratedFont>& fonts) const
{
    if (m_backend)
        m_backend->EnumFonts(charset, fonts);
}

void CDC::EnumFontFaces(BYTE charset, std::vector<EnumeratedFont>& fonts) const
{
    if (m_backend)
        m_backend->EnumFontFaces(charset, fonts);
}

// ---- Windows-style calls ---------------------------------------------

void SetScreenBackendFactory(ScreenBackendFactory factory)
{
    ScreenFactory() = std::move(factory);
}

HDC GetDC(std::nullptr_t)
{
    const ScreenBackendFactory& factory = ScreenFactory();
    if (!factory)
        return nullptr;
    std::unique_ptr<CDCBackend> backend = factory();
    if (!backend)
        return nullptr;
    return new CDC(std::move(backend));
}

int ReleaseDC(std::nullptr_t, HDC dc)
{
    if (!dc)
        return 0;
    delete dc;
    return 1;
}

HDC CreateCompatibleDC(HDC dc)
{
    auto* memory = new CDC;
    if (!memory->CreateCompatibleDC(dc)) {
        delete memory;
        return nullptr;
    }
    return memory;
}

BOOL DeleteDC(HDC dc)
{
    if (!dc)
        return FALSE;
    delete dc;
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index)
{
    return dc ? dc->GetDeviceCaps(index) : 0;
}

DWORD GetObjectType(HDC dc)
{
    if (!dc || !dc->GetSafeHdc())
        return 0;
    return dc->IsMemoryDC() ? OBJ_MEMDC : OBJ_DC;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    return dc ? dc->SelectObject(object) : nullptr;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground)
{
    return dc ? dc->SelectPalette(palette, forceBackground) : nullptr;
}

UINT RealizePalette(HDC dc)
{
    return dc ? dc->RealizePalette() : GDI_ERROR;
}

int SetStretchBltMode(HDC dc, int mode)
{
    return dc ? dc->SetStretchBltMode(mode) : 0;
}

BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count)
{
    return dc ? dc->TextOutW(x, y, text, count) : FALSE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size)
{
    return dc ? dc->GetTextExtentPoint32W(text, count, size) : FALSE;
}

BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics)
{
    return dc ? dc->GetTextMetrics(metrics) : FALSE;
}

BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, LPABC widths)
{
    return dc ? dc->GetCharABCWidths(first, last, widths) : FALSE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    return dc ? dc->PatBlt(x, y, width, height, rop) : FALSE;
}

int SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sourceX, int sourceY,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT colorUse,
                      size_t infoBytes, size_t bitsBytes)
{
    return dc ? dc->SetDIBitsToDevice(x, y, width, height, sourceX, sourceY, startScan, scanLines, bits, info,
                                      colorUse, infoBytes, bitsBytes)
              : 0;
}

int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT colorUse, DWORD rop,
                  size_t infoBytes, size_t bitsBytes)
{
    return dc ? dc->StretchDIBits(x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, bits, info,
                                  colorUse, rop, infoBytes, bitsBytes)
              : 0;
}

int EnumFontFamiliesExA(HDC dc, LOGFONTA* logFont, FONTENUMPROCA callback, LPARAM lParam, DWORD)
{
    if (!dc || !logFont || !callback)
        return 0;
    std::vector<EnumeratedFont> fonts;
    dc->EnumFonts(logFont->lfCharSet, fonts);
    const std::string_view wanted(logFont->lfFaceName, strnlen(logFont->lfFaceName, LF_FACESIZE));
    int result = 1;
    for (const EnumeratedFont& font : fonts) {
        const LOGFONTA& lf = font.logFont.elfLogFont;
        if (!wanted.empty() && wanted != std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)))
            continue;
        result = callback(&lf, reinterpret_cast<const TEXTMETRICA*>(&font.metrics), font.fontType, lParam);
        if (result == 0)
            break;
    }
    return result;
}
