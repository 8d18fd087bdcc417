#include "grid/CQVRepaintList.h"

#include <algorithm>

void CQVRepaintList::Widen(Range& range, int c0, int r0, int c1, int r1)
{
    range.c0 = std::min(range.c0, c0);
    range.r0 = std::min(range.r0, r0);
    range.c1 = std::max(range.c1, c1);
    range.r1 = std::max(range.r1, r1);
}

void CQVRepaintList::AddRange(int c0, int r0, int c1, int r1)
{
    if (m_ranges.empty())
        m_box = Range{c0, r0, c1, r1};
    else
        Widen(m_box, c0, r0, c1, r1);
    m_ranges.push_back(Range{c0, r0, c1, r1});
}

void CQVRepaintList::WidenFirst(int c0, int r0, int c1, int r1)
{
    if (m_ranges.empty()) {
        AddRange(c0, r0, c1, r1);
        return;
    }
    Widen(m_ranges.front(), c0, r0, c1, r1);
    Widen(m_box, c0, r0, c1, r1);
}

int CQVRepaintList::Contains(int c, int r) const
{
    if (m_ranges.empty() || c < m_box.c0 || c > m_box.c1 || r < m_box.r0 || r > m_box.r1)
        return 0;
    for (const Range& range : m_ranges)
        if (range.c0 <= c && c <= range.c1 && range.r0 <= r && r <= range.r1)
            return 1;
    return 0;
}
