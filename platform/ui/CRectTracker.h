// CRectTracker: the frame drawn around a rectangle that the user can move
// or size: a solid or dotted border, a hatched border, resize handles
// inside or outside the rectangle; and the tracking of the mouse while a
// handle, the whole rectangle or a rubber band is dragged.
//
// Tracking runs its own loop until the left button is released (or Esc
// cancels it): each move gives a new rectangle, which AdjustRect may
// correct, OnChangedRect hears of, and DrawTrackerRect shows as a dotted
// outline over the window.
#pragma once

#include "platform/CDC.h"

#include <functional>

class CWnd;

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

    // What a point hits: a handle, the inside or nothing.
    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    CRectTracker() = default;
    CRectTracker(LPCRECT rect, UINT style) : m_rect(*rect), m_nStyle(style) {}
    virtual ~CRectTracker() = default;

    // Draws the frame of m_rect in device coordinates of dc.
    virtual void Draw(CDC* dc) const;
    // The rectangle with the border and handles drawn outside it.
    void GetTrueRect(LPRECT rect) const;

    // The handle (or the inside) under a point, in the window's client
    // coordinates.
    int HitTest(CPoint point) const;
    // Shows the cursor of what the point hits over the window; FALSE (and
    // nothing shown) when it hits nothing.
    BOOL SetCursor(CWnd* window, CPoint point) const;
    // Tracks the handle under the point (the whole rectangle from inside)
    // until the button is released. TRUE when the rectangle changed; Esc
    // puts it back and answers FALSE. allowInvert lets it turn inside out;
    // otherwise it ends normalised.
    BOOL Track(CWnd* window, CPoint point, BOOL allowInvert = FALSE);
    // A new rectangle from the point, its bottom-right corner following the
    // mouse; TRUE when it is not empty at the end.
    BOOL TrackRubberBand(CWnd* window, CPoint point, BOOL allowInvert = TRUE);

    // Corrects the rectangle being tracked by a handle (or hitMiddle).
    virtual void AdjustRect(int handle, LPRECT rect) {}
    // The rectangle changed while tracking; m_rect holds the new one.
    virtual void OnChangedRect(const CRect& oldRect) {}
    // Shows the rectangle being tracked over the window; null hides it.
    virtual void DrawTrackerRect(LPCRECT rect, CWnd* window);

    CRect m_rect;
    UINT m_nStyle = 0;
    CSize m_sizeMin{1, 1};
    int m_nHandleSize = 7;

private:
    BOOL TrackHandle(int handle, CWnd* window, CPoint point, BOOL allowInvert, BOOL rubberBand);
    // The rectangle of a handle, or empty for one that is not drawn.
    CRect HandleRect(int handle) const;
};

// The rubber band of a selection by rectangle: it draws nothing of its own;
// each rectangle it would show (its first corner where the drag started,
// the second where the pointer is) goes to the function instead, which
// selects what the two corners hit.
class CBandTracker : public CRectTracker {
public:
    explicit CBandTracker(std::function<void(const RECT&)> select) : m_select(std::move(select)) {}
    void Draw(CDC*) const override {}
    void DrawTrackerRect(LPCRECT rect, CWnd*) override
    {
        if (rect && m_select)
            m_select(*rect);
    }

private:
    std::function<void(const RECT&)> m_select;
};
