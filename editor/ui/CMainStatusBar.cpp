#include "editor/ui/CMainStatusBar.h"

#include "editor/resources/ResourceIds.h"

namespace {
const UINT kIndicators[] = {ID_SEPARATOR,       ID_INDICATOR_PAGE, ID_INDICATOR_KANA,
                            ID_INDICATOR_CAPS, ID_INDICATOR_NUM,  ID_INDICATOR_SCRL};
}

BOOL CMainStatusBar::Create(CWnd* frame)
{
    if (!CStatusBar::Create(frame, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR))
        return FALSE;
    return SetIndicators(kIndicators, int(std::size(kIndicators)));
}

void CMainStatusBar::SetPageText(LPCSTR text) { SetPaneText(CommandToIndex(ID_INDICATOR_PAGE), text); }
