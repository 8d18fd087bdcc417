#include "editor/ui/CGlyphTabCtrl.h"

#include "editor/resources/GlyphTables.h"

#include <cstring>

namespace {

constexpr UINT kTabCtrlId = 1000;

LOGFONTA TabFont()
{
    LOGFONTA font{};
    font.lfHeight = -MulDiv(85, 96, 720);  // 8.5 points
    font.lfWeight = 400;
    font.lfCharSet = 128;
    std::strncpy(font.lfFaceName, "ＭＳ Ｐゴシック", sizeof(font.lfFaceName) - 1);
    return font;
}

} // namespace

CGlyphTabCtrl::CGlyphTabCtrl() = default;

CGlyphTabCtrl::~CGlyphTabCtrl() = default;

BOOL CGlyphTabCtrl::Build(CWnd* host, int mode, BOOL vertical)
{
    // 1.
    RECT client{};
    host->GetClientRect(&client);
    if (!Create(WS_CHILD | WS_VISIBLE | TCS_MULTILINE | TCS_FOCUSNEVER, client, host, kTabCtrlId))
        return FALSE;
    SetFont(TabFont());
    RECT display{0, 0, client.right - client.left, client.bottom - client.top};
    AdjustRect(FALSE, &display);
    if (!m_grid.Create(display, this))
        return FALSE;
    // 2.
    if (mode == kModeExternal) {
        host->SetWindowText("外字パレット");
        for (const vako::editor::GlyphPage& page : vako::editor::kExternalPalettePages) {
            InsertItem(GetItemCount(), page.label);
            m_grid.LoadTable(page.tableId);
        }
    } else {
        host->SetWindowText("文字パレット");
        for (const vako::editor::GlyphPage& page : vako::editor::kCharacterPalettePages) {
            InsertItem(GetItemCount(), page.label);
            m_grid.LoadTable(page.tableId);
        }
    }
    // 3.
    m_grid.SetVertical(vertical);
    SetCurSel(0);
    m_grid.ShowPage(0);
    return TRUE;
}

void CGlyphTabCtrl::PlaceInHost(int hostWidth, int hostHeight)
{
    if (!GetSafeHwnd())
        return;
    const int dx = hostWidth / 50;
    const int dy = hostHeight / 50;
    MoveWindow(dx, dy, hostWidth - 2 * dx, hostHeight - 2 * dy);
}

void CGlyphTabCtrl::OnSize(UINT type, int cx, int cy)
{
    CTabCtrl::OnSize(type, cx, cy);
    if (!m_grid.GetSafeHwnd())
        return;
    RECT display{0, 0, cx, cy};
    AdjustRect(FALSE, &display);
    m_grid.MoveWindow(&display);
}

void CGlyphTabCtrl::OnSelChange()
{
    const int selected = GetCurSel();
    if (selected >= 0)
        m_grid.ShowPage(selected);
}
