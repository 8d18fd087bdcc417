// PlacedPosition: where layout placed a node, as the node stores it: the
// placed rectangle, the hit rectangle, the text origin, the line and the
// index in that line. A worksheet holds one per character, and nearly every
// character is placed relative to its line, so the values are held as
// 16-bit numbers in 24 bytes (the hit rectangle and the text origin as
// offsets from the placed rectangle's corner). When one value does not fit
// (a node placed in canvas coordinates far down a long worksheet, a very
// wide line, a very long paragraph) all of them move to a record of their
// own in full width: a value is never cut. The record, once dealt, stays
// with the position until it goes (see Set).
#pragma once

#include "platform/WinTypes.h"

#include <cstdint>

class PlacedPosition {
public:
    struct Values {
        RECT box{};
        RECT hit{};
        POINT textOrigin{};
        LONG line = 0;
        LONG indexInLine = 0;
    };

    PlacedPosition() noexcept = default;
    PlacedPosition(const PlacedPosition& other);
    PlacedPosition& operator=(const PlacedPosition& other);
    // The record, if any, moves with the values.
    PlacedPosition(PlacedPosition&& other) noexcept : m_compact(other.m_compact) { other.m_compact = Compact{}; }
    PlacedPosition& operator=(PlacedPosition&& other) noexcept;
    ~PlacedPosition() { Release(); }

    Values Get() const { return IsWide() ? *Wide() : Unpack(); }
    void Set(const Values& values);
    // One value each: layout sets them one at a time, most often on a
    // character that stays in the 16-bit form, which they change in place.
    void SetBox(const RECT& box);
    void SetHit(const RECT& hit);
    void SetTextOrigin(POINT origin);
    void SetLine(LONG line);
    void SetIndexInLine(LONG index);
    // The placed rectangle, or it with the hit rectangle and the text
    // origin, moved by (dx, dy): in place in a wide record.
    void MoveBox(LONG dx, LONG dy);
    void MoveAll(LONG dx, LONG dy);

    RECT Box() const { return IsWide() ? Wide()->box : UnpackBox(); }
    RECT Hit() const;
    POINT TextOrigin() const;
    LONG Line() const { return IsWide() ? Wide()->line : m_compact.line; }
    LONG IndexInLine() const { return IsWide() ? Wide()->indexInLine : m_compact.indexInLine; }

    // Held in full width, in a record of their own: once one value needed
    // it, or copied from a position that holds one.
    bool IsWide() const { return m_compact.line == kWideMark; }

private:
    // The line number no compact position holds: it marks the wide form.
    static constexpr std::int16_t kWideMark = INT16_MIN;

    struct Compact {
        std::int16_t left, top, right, bottom;               // placed rectangle
        std::int16_t hitLeft, hitTop, hitRight, hitBottom;   // from left, top
        std::int16_t textX, textY;                           // from left, top
        std::int16_t indexInLine;
        std::int16_t line;                                   // kWideMark: wide
    };

    // The way for a value of the 16-bit form that changes the others'
    // offsets or needs the wide form: all of them unpacked, changed, packed
    // again.
    template <class Change>
    void ChangeAll(Change change)
    {
        Values values = Get();
        change(values);
        Set(values);
    }
    // A value held as offsets from the placed rectangle's corner (the hit
    // rectangle, the text origin): packed alone when it fits, else every
    // value unpacked and packed again (or made wide).
    template <class Value>
    void SetOffsetValue(Value Values::*field, const Value& value,
                        bool (*pack)(const Value&, long long, long long, Compact&))
    {
        if (IsWide()) {
            Wide()->*field = value;
            return;
        }
        Compact compact = m_compact;
        if (pack(value, m_compact.left, m_compact.top, compact)) {
            m_compact = compact;
            return;
        }
        ChangeAll([&](Values& values) { values.*field = value; });
    }
    static bool Pack(const Values& values, Compact& compact);
    // The hit rectangle and the text origin as offsets from the placed
    // rectangle's corner (left, top) into compact; false when one does not
    // fit.
    static bool PackHit(const RECT& hit, long long left, long long top, Compact& compact);
    static bool PackTextOrigin(const POINT& origin, long long left, long long top, Compact& compact);
    Values Unpack() const;
    RECT UnpackBox() const;
    // The wide record's address is kept in the first bytes, away from the
    // mark; copied in and out, so the node needs no pointer's alignment.
    Values* Wide() const;
    void HoldWide(Values* wide);
    void Release();

    Compact m_compact{};
};
