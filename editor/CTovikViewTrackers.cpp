#include "editor/CTovikViewTrackers.h"

#include "editor/CTovikView.h"
#include "platform/ui/WinUser.h"

#include <algorithm>

namespace {

bool IsLeftHandle(int handle) { return handle == 0 || handle == 3 || handle == 7; }
bool IsRightHandle(int handle) { return handle == 1 || handle == 2 || handle == 5; }
bool IsTopHandle(int handle) { return handle == 0 || handle == 1 || handle == 4; }
bool IsBottomHandle(int handle) { return handle == 2 || handle == 3 || handle == 6; }

} // namespace

BOOL CPictureTracker::TrackFrom(CWnd* window, CPoint point)
{
    m_rcStart = m_rect;
    return Track(window, point, FALSE);
}

void CPictureTracker::AdjustRect(int handle, LPRECT rect)
{
    // Never inside out.
    if (IsTopHandle(handle) && handle < 4)
        rect->top = std::min(rect->top, rect->bottom);
    if (IsBottomHandle(handle) && handle < 4)
        rect->bottom = std::max(rect->bottom, rect->top);
    if (IsLeftHandle(handle) && handle < 4)
        rect->left = std::min(rect->left, rect->right);
    if (IsRightHandle(handle) && handle < 4)
        rect->right = std::max(rect->right, rect->left);
    if (!(GetKeyState(VK_SHIFT) & 0x8000))
        return;
    const RECT& start = m_rcStart;
    const LONG startWidth = start.right - start.left;
    const LONG startHeight = start.bottom - start.top;
    if (handle > 3) {
        *rect = start;
        return;
    }
    // A start rectangle without width or height cannot be scaled.
    if (startWidth == 0 || startHeight == 0) {
        *rect = start;
        return;
    }
    const double sx = double(rect->right - rect->left) / startWidth;
    const double sy = double(rect->bottom - rect->top) / startHeight;
    const LONG widthX = LONG(startWidth * sx), heightX = LONG(startHeight * sx);
    const LONG widthY = LONG(startWidth * sy), heightY = LONG(startHeight * sy);
    const bool byX = LONGLONG(widthX) * heightX > LONGLONG(widthY) * heightY;
    const LONG width = byX ? widthX : widthY;
    const LONG height = byX ? heightX : heightY;
    // About the opposite corner.
    const LONG anchorX = IsLeftHandle(handle) ? start.right : start.left;
    const LONG anchorY = IsTopHandle(handle) ? start.bottom : start.top;
    rect->left = IsLeftHandle(handle) ? anchorX - width : anchorX;
    rect->right = IsLeftHandle(handle) ? anchorX : anchorX + width;
    rect->top = IsTopHandle(handle) ? anchorY - height : anchorY;
    rect->bottom = IsTopHandle(handle) ? anchorY : anchorY + height;
}

void CFieldTracker::AdjustRect(int handle, LPRECT rect)
{
    CPictureTracker::AdjustRect(handle, rect);
    CRect box = *rect;
    box.NormalizeRect();
    *rect = box;
    if (m_nAxis == 0) {
        const LONG width = rect->right - rect->left;
        const LONG wanted = std::clamp<LONG>(width, m_sizeMin.cx, std::max<LONG>(m_nMaxWidth, m_sizeMin.cx));
        if (wanted != width) {
            if (IsLeftHandle(handle))
                rect->left = rect->right - wanted;
            else if (IsRightHandle(handle))
                rect->right = rect->left + wanted;
        }
    } else {
        const LONG height = rect->bottom - rect->top;
        const LONG wanted = std::clamp<LONG>(height, m_sizeMin.cy, std::max<LONG>(m_nMaxHeight, m_sizeMin.cy));
        if (wanted != height) {
            if (IsTopHandle(handle))
                rect->top = rect->bottom - wanted;
            else if (IsBottomHandle(handle))
                rect->bottom = rect->top + wanted;
        }
    }
}

CObjectTracker::CObjectTracker(CTovikView* view)
    : CBandTracker([view](const RECT& rect) {
          if (view)
              view->SelectByRect(rect);
      })
{
    m_nStyle |= kViewTrackerStyle;
}
