#include "model/PlacedPosition.h"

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
    if (this != &other)
        Set(other.Get());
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

void PlacedPosition::Set(const Values& values)
{
    Compact compact;
    if (Pack(values, compact)) {
        Release();
        m_compact = compact;
    } else if (IsWide()) {
        *Wide() = values;
    } else {
        HoldWide(new Values(values));
    }
}

void PlacedPosition::SetBox(const RECT& box)
{
    ChangeAll([&](Values& values) { values.box = box; });
}

void PlacedPosition::SetHit(const RECT& hit)
{
    const long long left = m_compact.left;
    const long long top = m_compact.top;
    Compact compact = m_compact;
    if (!IsWide() && Narrow(hit.left - left, compact.hitLeft) && Narrow(hit.top - top, compact.hitTop) &&
        Narrow(hit.right - left, compact.hitRight) && Narrow(hit.bottom - top, compact.hitBottom)) {
        m_compact = compact;
        return;
    }
    ChangeAll([&](Values& values) { values.hit = hit; });
}

void PlacedPosition::SetTextOrigin(POINT origin)
{
    Compact compact = m_compact;
    if (!IsWide() && Narrow(origin.x - static_cast<long long>(m_compact.left), compact.textX) &&
        Narrow(origin.y - static_cast<long long>(m_compact.top), compact.textY)) {
        m_compact = compact;
        return;
    }
    ChangeAll([&](Values& values) { values.textOrigin = origin; });
}

void PlacedPosition::SetLine(LONG line)
{
    if (!IsWide() && Narrow(line, m_compact.line))
        return;
    ChangeAll([&](Values& values) { values.line = line; });
}

void PlacedPosition::SetIndexInLine(LONG index)
{
    if (!IsWide() && Narrow(index, m_compact.indexInLine))
        return;
    ChangeAll([&](Values& values) { values.indexInLine = index; });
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
           Narrow(values.box.bottom, compact.bottom) && Narrow(values.hit.left - left, compact.hitLeft) &&
           Narrow(values.hit.top - top, compact.hitTop) && Narrow(values.hit.right - left, compact.hitRight) &&
           Narrow(values.hit.bottom - top, compact.hitBottom) &&
           Narrow(values.textOrigin.x - left, compact.textX) && Narrow(values.textOrigin.y - top, compact.textY) &&
           Narrow(values.indexInLine, compact.indexInLine) && Narrow(values.line, compact.line);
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
