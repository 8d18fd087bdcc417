// CRectTracker: the frame drawn around a rectangle that the user can move
// or size: a solid or dotted border, a hatched border, resize handles
// inside or outside the rectangle. Drawing only; the tracking loop comes
// with the mouse handling that needs it.
#pragma once

#include "platform/CDC.h"

class CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };

    CRectTracker() = default;
    CRectTracker(LPCRECT rect, UINT style) : m_rect(*rect), m_nStyle(style) {}
    virtual ~CRectTracker() = default;

    // Draws the frame of m_rect in device coordinates of dc.
    virtual void Draw(CDC* dc) const;
    // The rectangle with the border and handles drawn outside it.
    void GetTrueRect(LPRECT rect) const;

    CRect m_rect;
    UINT m_nStyle = 0;
    CSize m_sizeMin{1, 1};
    int m_nHandleSize = 7;
};
