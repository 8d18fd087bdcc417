// The cells a grid window still has to draw: ranges of cells with the box
// that bounds them all.
#pragma once

#include <vector>

class CQVRepaintList {
public:
    void AddRange(int c0, int r0, int c1, int r1);
    void AddCell(int c, int r) { AddRange(c, r, c, r); }
    // Adds the range to an empty list, else widens the first range to
    // cover it.
    void WidenFirst(int c0, int r0, int c1, int r1);
    int Contains(int c, int r) const;
    void Clear() { m_ranges.clear(); }
    bool IsEmpty() const { return m_ranges.empty(); }

private:
    struct Range {
        int c0, r0, c1, r1;
    };
    void Widen(Range& range, int c0, int r0, int c1, int r1);
    std::vector<Range> m_ranges;
    Range m_box{0, 0, -1, -1};
};
