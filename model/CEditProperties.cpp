#include "model/CEditProperties.h"

#include "model/ArchiveBlocks.h"
#include "model/CFontDefaults.h"
#include "elements/LoadedValueBounds.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace {

void StoreRect(CArchive& ar, const RECT& r)
{
    ar << r.left << r.top << r.right << r.bottom;
}

void LoadRect(CArchive& ar, RECT& r)
{
    ar >> r.left >> r.top >> r.right >> r.bottom;
}

// The one shared record of reserved bytes with these values; null for all
// zero. Records live as long as the program: files bring few distinct ones.
const CEditProperties::ReservedMetrics* SharedReserved(const CEditProperties::ReservedMetrics& bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](BYTE b) { return b == 0; }))
        return nullptr;
    static std::mutex mutex;
    static auto* records = new std::set<CEditProperties::ReservedMetrics>;
    std::lock_guard<std::mutex> lock(mutex);
    return &*records->insert(bytes).first;
}

} // namespace

CEditProperties::CEditProperties() : CEditProperties(GetDefaultTextFont(FALSE)) {}

CEditProperties::CEditProperties(const LOGFONTA& font) : m_format(font)
{
    InitLayoutFields();
}

void CEditProperties::InitEditProperties()
{
    InitLayoutFields();
    const LOGFONTA font = GetDefaultTextFont(FALSE);
    if (std::memcmp(&Format().m_logFont, &font, sizeof font) != 0)
        ChangeFormat()->m_logFont = font;
}

void CEditProperties::InitLayoutFields()
{
    m_bHidden = 0;
    m_bDirty = 1;
    m_bCaretStop = 1;
    m_bModified = 0;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nAscent = 0;
    m_nCentre = 0;
    m_placed.Set(PlacedPosition::Values{});
    m_textMetric = SharedTextMetric();
    // The edit node's own fields in the record stay.
    SideFields side = Side();
    if (side.reservedMetrics || side.index != 0 || side.columnWidth != 0 || side.rowHeight != 0) {
        side.reservedMetrics = nullptr;
        side.index = 0;
        side.columnWidth = 0;
        side.rowHeight = 0;
        SetSide(side);
    }
    m_nBoxIndex = 0;
    m_nPage = 1;
    m_bPlacedRelative = FALSE;
}

void CEditProperties::Store(CArchive& ar) const
{
    ar << Index() << m_bHidden << LONG{m_bDirty} << LONG{m_bCaretStop} << LONG{m_bModified};
    ar << m_nWidth << m_nHeight << m_nAscent << m_nCentre;
    const PlacedPosition::Values placed = m_placed.Get();
    StoreRect(ar, placed.box);
    ar << placed.textOrigin.x << placed.textOrigin.y;
    ar << ColumnWidth() << RowHeight();
    StoreRect(ar, placed.hit);
    StoreLogFont(ar, Format().m_logFont);
    StoreTextMetric(ar, m_textMetric);
    static constexpr ReservedMetrics kZero{};
    const ReservedMetrics* reserved = Side().reservedMetrics;
    ar.Write(reserved ? reserved->data() : kZero.data(), kReservedMetricsSize);
    ar << placed.line << placed.indexInLine << m_nBoxIndex << m_nPage;
}

void CEditProperties::Load(CArchive& ar)
{
    CEditProperties p;
    SideFields side = Side();
    LONG hidden, dirty, caretStop, modified;
    ar >> side.index >> hidden >> dirty >> caretStop >> modified;
    p.m_bHidden = hidden;
    p.m_bDirty = dirty != 0;
    p.m_bCaretStop = caretStop != 0;
    p.m_bModified = modified != 0;
    LONG ascent, centre;
    ar >> p.m_nWidth >> p.m_nHeight >> ascent >> centre;
    PlacedPosition::Values placed;
    LoadRect(ar, placed.box);
    ar >> placed.textOrigin.x >> placed.textOrigin.y;
    ar >> side.columnWidth >> side.rowHeight;
    LoadRect(ar, placed.hit);
    LOGFONTA font{};
    LoadLogFont(ar, font);
    TEXTMETRICA metric{};
    LoadTextMetric(ar, metric);
    p.m_textMetric = metric;
    ReservedMetrics reserved;
    ar.ReadExact(reserved.data(), kReservedMetricsSize);
    LONG boxIndex, page;
    ar >> placed.line >> placed.indexInLine >> boxIndex >> page;
    using loaded_bounds::IsExtent;
    loaded_bounds::Require(IsExtent(p.m_nWidth) && IsExtent(p.m_nHeight) && IsExtent(ascent) &&
                           IsExtent(centre) && IsExtent(placed.box) && IsExtent(placed.textOrigin) &&
                           IsExtent(side.columnWidth) && IsExtent(side.rowHeight) && IsExtent(placed.hit) &&
                           loaded_bounds::IsNumber(placed.line) && loaded_bounds::IsNumber(placed.indexInLine) &&
                           loaded_bounds::IsNumber(boxIndex) && loaded_bounds::IsNumber(page));
    p.m_nAscent = ascent;
    p.m_nCentre = centre;
    p.m_nBoxIndex = boxIndex;
    p.m_nPage = page;
    // The edit node's own fields in the record are no part of this form:
    // they stay as they were.
    p.m_placed.Set(placed);
    side.reservedMetrics = SharedReserved(reserved);
    p.SetSide(side);
    if (std::memcmp(&p.Format().m_logFont, &font, sizeof font) != 0)
        p.ChangeFormat()->m_logFont = font;
    *this = p;
}

void CEditProperties::OffsetBoxRect(LONG dx, LONG dy)
{
    m_placed.MoveBox(dx, dy);
}

void CEditProperties::OffsetPlaced(LONG dx, LONG dy)
{
    m_placed.MoveAll(dx, dy);
}

void CEditProperties::SetIndex(LONG index)
{
    SideFields side = Side();
    side.index = index;
    SetSide(side);
}

void CEditProperties::SetColumnWidth(LONG width)
{
    SideFields side = Side();
    side.columnWidth = width;
    SetSide(side);
}

void CEditProperties::SetRowHeight(LONG height)
{
    SideFields side = Side();
    side.rowHeight = height;
    SetSide(side);
}
