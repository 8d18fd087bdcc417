#include "editor/RectsOutside.h"

#include <algorithm>

namespace vako {

namespace {

// The covered rectangles cut to the area; those that miss it are left out.
std::vector<RECT> CutTo(const RECT& area, const std::vector<RECT>& covered)
{
    std::vector<RECT> inside;
    for (const RECT& r : covered) {
        CRect cut;
        if (cut.IntersectRect(r, area))
            inside.push_back(cut);
    }
    return inside;
}

// Adds the gap [left, right) x [top, bottom), joined to a gap of the bands
// above (those before bandFirst) when it has the same width and reaches
// down to its top.
void AddGap(std::vector<RECT>& gaps, size_t bandFirst, LONG left, LONG right, LONG top, LONG bottom)
{
    for (size_t i = 0; i < bandFirst; ++i) {
        RECT& above = gaps[i];
        if (above.left == left && above.right == right && above.bottom == top) {
            above.bottom = bottom;
            return;
        }
    }
    gaps.push_back(RECT{left, top, right, bottom});
}

} // namespace

std::vector<RECT> RectsOutside(const RECT& area, const std::vector<RECT>& covered)
{
    std::vector<RECT> gaps;
    if (area.right <= area.left || area.bottom <= area.top)
        return gaps;
    const std::vector<RECT> inside = CutTo(area, covered);
    // Bands between the horizontal edges: in each, the same rectangles
    // cover the same spans from top to bottom.
    std::vector<LONG> edges{area.top, area.bottom};
    for (const RECT& r : inside) {
        edges.push_back(r.top);
        edges.push_back(r.bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<std::pair<LONG, LONG>> spans;
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        const LONG top = edges[e];
        const LONG bottom = edges[e + 1];
        spans.clear();
        for (const RECT& r : inside) {
            if (r.top <= top && r.bottom >= bottom)
                spans.emplace_back(r.left, r.right);
        }
        std::sort(spans.begin(), spans.end());
        const size_t bandFirst = gaps.size();
        LONG x = area.left;
        for (const auto& [left, right] : spans) {
            if (x < left)
                AddGap(gaps, bandFirst, x, left, top, bottom);
            x = std::max(x, right);
        }
        if (x < area.right)
            AddGap(gaps, bandFirst, x, area.right, top, bottom);
    }
    return gaps;
}

} // namespace vako
