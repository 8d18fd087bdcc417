#include "editor/ui/CRulerBar.h"

#include "editor/resources/ResourceIds.h"
#include "platform/ui/Resources.h"

namespace {

// The bar's fixed thickness: 17 pixels and its borders.
constexpr int kThickness = 17 + 4 + 6;

BOOL CreateRuler(CControlBar& bar, CWnd* frame, UINT id, DWORD align)
{
    CString title = vako::ui::LoadResourceString(id);
    if (!bar.CreateBar(frame, WS_CHILD | WS_VISIBLE | align, id, title))
        return FALSE;
    bar.EnableDocking(0);
    return TRUE;
}

} // namespace

BOOL CRulerBar::Create(CWnd* frame)
{
    if (!CreateRuler(*this, frame, IDW_RULER, CBRS_TOP))
        return FALSE;
    SetFixedThickness(kThickness, FALSE);
    return TRUE;
}

BOOL CVertRulerBar::Create(CWnd* frame)
{
    if (!CreateRuler(*this, frame, IDW_VERT_RULER, CBRS_LEFT))
        return FALSE;
    SetFixedThickness(kThickness, TRUE);
    return TRUE;
}
