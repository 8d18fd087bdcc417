// The view's trackers: the frames drawn around the picture, the embedded
// object, the answer field and the name-entry box being sized. Each gets a
// hatched border with its resize handles outside.
#pragma once

#include "platform/ui/CRectTracker.h"

class CTovikView;

// Hatched border, handles outside: the style every tracker of the view has.
constexpr UINT kViewTrackerStyle = CRectTracker::hatchedBorder | CRectTracker::resizeOutside;

// Sizes a picture or an embedded object; keeps the rectangle it started from.
class CPictureTracker : public CRectTracker {
public:
    CPictureTracker() { m_nStyle |= kViewTrackerStyle; }
    RECT m_rcStart{};
};

// Sizes an answer field along one axis within the limits the view sets.
class CFieldTracker : public CPictureTracker {
public:
    int m_nMaxWidth = 1024;
    int m_nMaxHeight = 768;
    int m_nAxis = 0; // 0 width, 1 height
};

// The rubber band of a selection by rectangle; draws nothing of its own.
class CObjectTracker : public CRectTracker {
public:
    explicit CObjectTracker(CTovikView* view) : m_pView(view) { m_nStyle |= kViewTrackerStyle; }
    void Draw(CDC*) const override {}
    CTovikView* m_pView;
};
