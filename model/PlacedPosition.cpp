#include "model/PlacedPosition.h"

#include "model/MovedRect.h"

#include <cstring>
#include <limits>

static_assert(sizeof(PlacedPosition) == 24, "a placed position grew");

namespace {

// value as a 16-bit number into out; false when it does not fit (or is the
// number that marks the wide form).
bool Narrow(long long value, std::int16_t& out)
{
    if (value <= std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return false;
    out = static_cast<std::int16_t>(value);
    return true;
}

} // namespace

PlacedPosition::PlacedPosition(const PlacedPosition& other) : m_compact(other.m_compact)
{
    if (other.IsWide())
        HoldWide(new Values(*other.Wide()));
}

PlacedPosition& PlacedPosition::operator=(const PlacedPosition& other)
{
    if (this == &other)
        return *this;
    if (other.IsWide())
        Set(*other.Wide());
    else if (IsWide())
        *Wide() = other.Unpack();
    else
        m_compact = other.m_compact;
    return *this;
}

PlacedPosition& PlacedPosition::operator=(PlacedPosition&& other) noexcept
{
    if (this != &other) {
        Release();
        m_compact = other.m_compact;
        other.m_compact = Compact{};
    }
    return *this;
}

// A record once held is kept, whatever values follow: the nodes that need
// one (lines, boxes, paragraphs far down the canvas) are placed again and
// again, and would otherwise free it and deal a new one back and forth.
void PlacedPosition::Set(const Values& values)
{
    Compact compact;
    if (IsWide())
        *Wide() = values;
    else if (Pack(values, compact))
        m_compact = compact;
    else
        HoldWide(new Values(values));
}

void PlacedPosition::SetBox(const RECT& box)
{
    if (IsWide())
        Wide()->box = box;
    else
        ChangeAll([&](Values& values) { values.box = box; });
}

void PlacedPosition::SetHit(const RECT& hit)
{
    SetOffsetValue(&Values::hit, hit, &PackHit);
}

void PlacedPosition::SetTextOrigin(POINT origin)
{
    SetOffsetValue(&Values::textOrigin, origin, &PackTextOrigin);
}

void PlacedPosition::SetLine(LONG line)
{
    if (IsWide())
        Wide()->line = line;
    else if (!Narrow(line, m_compact.line))
        ChangeAll([&](Values& values) { values.line = line; });
}

void PlacedPosition::SetIndexInLine(LONG index)
{
    if (IsWide())
        Wide()->indexInLine = index;
    else if (!Narrow(index, m_compact.indexInLine))
        ChangeAll([&](Values& values) { values.indexInLine = index; });
}

void PlacedPosition::MoveBox(LONG dx, LONG dy)
{
    if (IsWide())
        MoveRect(Wide()->box, dx, dy);
    else
        ChangeAll([&](Values& values) { MoveRect(values.box, dx, dy); });
}

void PlacedPosition::MoveAll(LONG dx, LONG dy)
{
    const auto move = [&](Values& values) {
        MoveRect(values.box, dx, dy);
        MoveRect(values.hit, dx, dy);
        values.textOrigin.x += dx;
        values.textOrigin.y += dy;
    };
    if (IsWide())
        move(*Wide());
    else
        ChangeAll(move);
}

RECT PlacedPosition::Hit() const
{
    if (IsWide())
        return Wide()->hit;
    const LONG left = m_compact.left;
    const LONG top = m_compact.top;
    return RECT{left + m_compact.hitLeft, top + m_compact.hitTop, left + m_compact.hitRight,
                top + m_compact.hitBottom};
}

POINT PlacedPosition::TextOrigin() const
{
    if (IsWide())
        return Wide()->textOrigin;
    return POINT{LONG{m_compact.left} + m_compact.textX, LONG{m_compact.top} + m_compact.textY};
}

bool PlacedPosition::Pack(const Values& values, Compact& compact)
{
    // In 64 bits: the offsets of any two 32-bit values are exact.
    const long long left = values.box.left;
    const long long top = values.box.top;
    return Narrow(left, compact.left) && Narrow(top, compact.top) && Narrow(values.box.right, compact.right) &&
           Narrow(values.box.bottom, compact.bottom) && PackHit(values.hit, left, top, compact) &&
           PackTextOrigin(values.textOrigin, left, top, compact) &&
           Narrow(values.indexInLine, compact.indexInLine) && Narrow(values.line, compact.line);
}

// In 64 bits: the offsets of any two 32-bit values are exact.
bool PlacedPosition::PackHit(const RECT& hit, long long left, long long top, Compact& compact)
{
    return Narrow(hit.left - left, compact.hitLeft) && Narrow(hit.top - top, compact.hitTop) &&
           Narrow(hit.right - left, compact.hitRight) && Narrow(hit.bottom - top, compact.hitBottom);
}

bool PlacedPosition::PackTextOrigin(const POINT& origin, long long left, long long top, Compact& compact)
{
    return Narrow(origin.x - left, compact.textX) && Narrow(origin.y - top, compact.textY);
}

PlacedPosition::Values PlacedPosition::Unpack() const
{
    return Values{UnpackBox(), Hit(), TextOrigin(), m_compact.line, m_compact.indexInLine};
}

RECT PlacedPosition::UnpackBox() const
{
    return RECT{m_compact.left, m_compact.top, m_compact.right, m_compact.bottom};
}

PlacedPosition::Values* PlacedPosition::Wide() const
{
    Values* wide;
    std::memcpy(&wide, &m_compact, sizeof wide);
    return wide;
}

void PlacedPosition::HoldWide(Values* wide)
{
    std::memcpy(&m_compact, &wide, sizeof wide);
    m_compact.line = kWideMark;
}

void PlacedPosition::Release()
{
    if (IsWide()) {
        delete Wide();
        m_compact = Compact{};
    }
}
