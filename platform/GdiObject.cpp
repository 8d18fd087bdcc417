#include "platform/GdiObject.h"

#include "platform/CDC.h"

#include <memory>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CPen, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CPalette, CGdiObject)

namespace {

// Wrappers that own a handle, and wrappers made for handles nobody wraps.
// Both maps outlive every static object that could still hold a wrapper.
struct HandleMaps {
    std::unordered_map<HGDIOBJ, CGdiObject*> permanent;
    std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> temporary;
};

HandleMaps& Maps()
{
    static HandleMaps* maps = [] {
        SetGdiObjectDestroyedHook([](HGDIOBJ object) {
            HandleMaps& m = Maps();
            if (auto it = m.permanent.find(object); it != m.permanent.end()) {
                it->second->m_hObject = nullptr;
                m.permanent.erase(it);
            }
            if (auto it = m.temporary.find(object); it != m.temporary.end()) {
                std::unique_ptr<CGdiObject> wrapper = std::move(it->second);
                m.temporary.erase(it);
                wrapper->m_hObject = nullptr; // the record is going away: do not delete it again
            }
        });
        return new HandleMaps;
    }();
    return *maps;
}

std::unique_ptr<CGdiObject> MakeWrapperFor(HGDIOBJ object)
{
    switch (object->objectType) {
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_PEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    case OBJ_PAL: return std::make_unique<CPalette>();
    default: return std::make_unique<CGdiObject>();
    }
}

} // namespace

CGdiObject::~CGdiObject()
{
    DeleteObject();
}

BOOL CGdiObject::Attach(HGDIOBJ object)
{
    if (!object || m_hObject)
        return FALSE;
    HandleMaps& maps = Maps();
    if (maps.permanent.count(object))
        return FALSE; // another wrapper owns it already
    m_hObject = object;
    maps.permanent[object] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ object = m_hObject;
    if (object) {
        HandleMaps& maps = Maps();
        auto it = maps.permanent.find(object);
        if (it != maps.permanent.end() && it->second == this)
            maps.permanent.erase(it);
    }
    m_hObject = nullptr;
    return object;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    HandleMaps& maps = Maps();
    auto it = maps.permanent.find(m_hObject);
    if (it == maps.permanent.end() || it->second != this) {
        // A temporary wrapper does not own its handle.
        m_hObject = nullptr;
        return FALSE;
    }
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index)
{
    HGDIOBJ object = GetStockObject(index);
    if (!object || m_hObject)
        return FALSE;
    m_hObject = object; // stock objects are shared and never registered as owned
    return TRUE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    HandleMaps& maps = Maps();
    if (auto it = maps.permanent.find(object); it != maps.permanent.end())
        return it->second;
    auto& slot = maps.temporary[object];
    if (!slot) {
        slot = MakeWrapperFor(object);
        slot->m_hObject = object;
    }
    return slot.get();
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* logFont)
{
    return Attach(::CreateFontIndirectA(logFont));
}

int CFont::GetLogFont(LOGFONTA* logFont) const
{
    return GetObjectA(AsFont(m_hObject), int(sizeof(LOGFONTA)), logFont);
}

CFont* CFont::FromHandle(HFONT font)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(font));
}

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    return Attach(::CreatePen(style, width, color));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen)
{
    return Attach(::CreatePenIndirect(logPen));
}

int CPen::GetLogPen(LOGPEN* logPen) const
{
    return GetObjectA(AsPen(m_hObject), int(sizeof(LOGPEN)), logPen);
}

CPen* CPen::FromHandle(HPEN pen)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(pen));
}

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    return Attach(::CreateSolidBrush(color));
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    return bitmap ? Attach(::CreatePatternBrush(AsBitmap(bitmap->m_hObject))) : FALSE;
}

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const
{
    return GetObjectA(AsBrush(m_hObject), int(sizeof(LOGBRUSH)), logBrush);
}

CBrush* CBrush::FromHandle(HBRUSH brush)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(brush));
}

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    if (!dc || !dc->GetSafeHdc())
        return FALSE;
    const bool monochrome = dc->IsMemoryDC() && dc->GetSelectedBitmap() == GetDefaultMemoryBitmap();
    // Created black already: a screen-sized bitmap is not written twice.
    return Attach(::CreateBitmap(width, height, 1, monochrome ? 1 : 32, nullptr));
}

int CBitmap::GetBitmap(BITMAP* bitmap) const
{
    return GetObjectA(AsBitmap(m_hObject), int(sizeof(BITMAP)), bitmap);
}

CSize CBitmap::GetBitmapDimension() const
{
    HBITMAP b = AsBitmap(m_hObject);
    return b ? CSize(b->width, b->height) : CSize();
}

CBitmap* CBitmap::FromHandle(HBITMAP bitmap)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap));
}

BOOL CPalette::CreatePalette(const LOGPALETTE* logPalette)
{
    return Attach(::CreatePalette(logPalette));
}

int CPalette::GetEntryCount() const
{
    HPALETTE p = AsPalette(m_hObject);
    return p ? int(p->entries.size()) : 0;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    return ::GetPaletteEntries(AsPalette(m_hObject), start, count, entries);
}

CPalette* CPalette::FromHandle(HPALETTE palette)
{
    return static_cast<CPalette*>(CGdiObject::FromHandle(palette));
}
