// The view's trackers: the frames drawn around the picture, the embedded
// object, the answer field and the name-entry box being sized. Each gets a
// hatched border with its resize handles outside.
#pragma once

#include "platform/ui/CRectTracker.h"

class CTovikView;

// Hatched border, handles outside: the style every tracker of the view has.
constexpr UINT kViewTrackerStyle = CRectTracker::hatchedBorder | CRectTracker::resizeOutside;

// Sizes a picture or an embedded object; keeps the rectangle it started
// from. With Shift a corner scales the start rectangle about the opposite
// corner, keeping its proportions; an edge or the middle keeps it.
class CPictureTracker : public CRectTracker {
public:
    CPictureTracker() { m_nStyle |= kViewTrackerStyle; }
    void AdjustRect(int handle, LPRECT rect) override;
    // Tracks from the point with m_rcStart := the rectangle tracking starts
    // from.
    BOOL TrackFrom(CWnd* window, CPoint point);
    RECT m_rcStart{};
};

// Sizes an answer field along one axis within the limits the view sets
// (m_sizeMin the least size, the maxima the most).
class CFieldTracker : public CPictureTracker {
public:
    void AdjustRect(int handle, LPRECT rect) override;
    int m_nMaxWidth = 1024;
    int m_nMaxHeight = 768;
    int m_nAxis = 0; // 0 width, 1 height
};

// The rubber band of a selection by rectangle: each rectangle it would
// show selects in the view instead.
class CObjectTracker : public CBandTracker {
public:
    explicit CObjectTracker(CTovikView* view);
};
