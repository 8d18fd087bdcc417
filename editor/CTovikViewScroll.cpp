// Scrolling, zoom and the page pane of the editing view. The scroll
// position is the mapper's origin in hundredths of a millimetre; the bars
// are ranged in the same unit over the canvas (the column of pages with its
// margin). In vertical writing the document's x runs down the screen and
// its y right to left: the vertical bar shows origin x, the horizontal bar
// origin y reversed.
#include "editor/CTovikView.h"
#include "editor/ui/CZoomDlg.h"

#include "editor/CTovikDoc.h"
#include "model/CEditPrint.h"
#include "editor/CMainFrame.h"
#include "editor/CTovikApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

CMainFrame* CTovikView::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(GetParentFrame());
}

int CTovikView::DefaultZoom()
{
    const CTovikApp* app = GetTovikApp();
    return app ? app->m_nZoom : CEditMapper::kDefaultZoom;
}

void CTovikView::RememberDefaultZoom(int zoom)
{
    if (CTovikApp* app = GetTovikApp())
        app->m_nZoom = zoom;
}

int CTovikView::DefaultWritingMode()
{
    const CTovikApp* app = GetTovikApp();
    return app ? app->m_nWritingMode : 0;
}

void CTovikView::UpdateScrollBars(const SIZE* clientSize)
{
    SIZE client{};
    if (clientSize) {
        client = *clientSize;
    } else {
        RECT rect{};
        GetClientRect(&rect);
        client = SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }
    if (client.cx <= 0 || client.cy <= 0)
        return;
    const BOOL vertical = m_mapper.IsVertical();
    // The client in document units, then in screen axes.
    m_mapper.DSizeToLSize(&client);
    if (vertical)
        std::swap(client.cx, client.cy);
    SIZE canvas = client;
    if (const CEditPrint* root = GetRoot()) {
        canvas = root->GetCanvasSizeSoFar();
        if (vertical)
            std::swap(canvas.cx, canvas.cy);
    }
    const int roomX = std::max<LONG>(canvas.cx - client.cx, 0);
    const int roomY = std::max<LONG>(canvas.cy - client.cy, 0);
    CPoint origin = m_mapper.GetOrigin();
    int posH = 0;
    int posV = 0;
    if (!vertical) {
        origin.y = std::clamp<int>(origin.y, 0, roomY);
        origin.x = std::clamp<int>(origin.x, 0, roomX);
        posV = origin.y;
        posH = origin.x;
    } else {
        origin.x = std::clamp<int>(origin.x, 0, roomY);
        posV = origin.x;
        posH = std::clamp<int>(roomX - origin.y, 0, roomX);
        origin.y = roomX - posH;
    }
    m_mapper.SetOrigin(origin.x, origin.y);

    auto setBar = [this](int bar, LONG canvasExtent, LONG clientExtent, int pos) {
        SCROLLINFO info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (clientExtent < canvasExtent) {
            info.nMin = 0;
            info.nMax = int(canvasExtent);
            info.nPage = UINT(clientExtent);
            info.nPos = pos;
        }
        SetScrollInfo(bar, &info, TRUE);
    };
    if (GetWidget()) {
        setBar(SB_VERT, canvas.cy, client.cy, posV);
        setBar(SB_HORZ, canvas.cx, client.cx, posH);
    }
    m_ptScrollCache = POINT{posH, posV};
}

void CTovikView::OnVScroll(UINT code, UINT pos, CScrollBar*) { ScrollByBar(SB_VERT, code, int(pos)); }

void CTovikView::OnHScroll(UINT code, UINT pos, CScrollBar*) { ScrollByBar(SB_HORZ, code, int(pos)); }

void CTovikView::ScrollByBar(int bar, UINT code, int trackPos)
{
    try {
        if (code > SB_THUMBTRACK)
            return;
        SCROLLINFO info;
        if (!GetScrollInfo(bar, &info, SIF_ALL))
            return;
        int delta = 0;
        switch (code) {
        case SB_LINEUP: delta = info.nPos > 0 ? -kLineScroll : 0; break;
        case SB_LINEDOWN: delta = info.nPos < info.nMax ? kLineScroll : 0; break;
        case SB_PAGEUP: delta = info.nPos > 0 ? -int(info.nPage) : 0; break;
        case SB_PAGEDOWN: delta = info.nPos < info.nMax ? int(info.nPage) : 0; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: delta = trackPos < info.nMax ? trackPos - info.nPos : 0; break;
        default: break;
        }
        ScrollBy(bar, delta, info.nMax);
    } catch (...) {
    }
}

void CTovikView::ScrollBy(int bar, int delta, int maximum)
{
    if (delta == 0)
        return;
    const BOOL vertical = m_mapper.IsVertical();
    CPoint origin = m_mapper.GetOrigin();
    if (bar == SB_VERT) {
        int& coordinate = vertical ? origin.x : origin.y;
        coordinate = std::clamp(coordinate + delta, 0, std::max(maximum, 0));
    } else if (vertical) {
        origin.y = std::clamp(int(origin.y) - delta, 0, std::max(maximum, 0));
    } else {
        origin.x = std::clamp(int(origin.x) + delta, 0, std::max(maximum, 0));
    }
    m_mapper.SetOrigin(origin.x, origin.y);
    UpdateScrollBars();
    Invalidate(FALSE);
}

BOOL CTovikView::OnMouseWheel(UINT, short delta, CPoint)
{
    try {
        // Ten millimetres per notch of 120 units; finer wheels and touch
        // pads send parts of a notch and scroll by that part.
        m_nWheelRemainder += int(delta) * kLineScroll;
        const int units = m_nWheelRemainder / WHEEL_DELTA;
        m_nWheelRemainder -= units * WHEEL_DELTA;
        if (units != 0) {
            SCROLLINFO info;
            if (GetScrollInfo(SB_VERT, &info, SIF_ALL)) {
                const bool canMove = units > 0 ? info.nPos > 0 : info.nPos < info.nMax;
                if (canMove)
                    ScrollBy(SB_VERT, -units, info.nMax);
            }
        }
    } catch (...) {
    }
    return TRUE;
}

void CTovikView::ScrollToCaret() { BringIntoView(POINT{m_rcCaret.left, m_rcCaret.top}, m_rcCaret.right, m_rcCaret.bottom); }

void CTovikView::AutoScrollTo(POINT point) { BringIntoView(point, 0, 0); }

void CTovikView::BringIntoView(POINT point, LONG width, LONG height)
{
    try {
        SCROLLINFO horz, vert;
        if (!GetScrollInfo(SB_HORZ, &horz, SIF_ALL) || !GetScrollInfo(SB_VERT, &vert, SIF_ALL))
            return;
        const BOOL vertical = m_mapper.IsVertical();
        SIZE bar{GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL)};
        m_mapper.DSizeToLSize(&bar);
        RECT rect{};
        GetClientRect(&rect);
        SIZE client{rect.right - rect.left, rect.bottom - rect.top};
        m_mapper.DSizeToLSize(&client);
        // Bar positions and ranges in document axes.
        int posX = vertical ? vert.nPos : horz.nPos;
        int posY = vertical ? horz.nPos : vert.nPos;
        const int maxY = vertical ? horz.nMax - int(horz.nPage) : vert.nMax;
        if (vertical)
            posY = std::max(maxY, 0) - posY;
        const CPoint before = m_mapper.GetOrigin();
        CPoint origin = before;
        const LONG thicknessX = bar.cx;
        const LONG thicknessY = bar.cy;
        if (point.x < posX)
            origin.x = point.x - width - thicknessX;
        else if (posX + client.cx < point.x)
            origin.x = point.x + width + thicknessX - client.cx;
        if (point.y < posY)
            origin.y = point.y - (height + thicknessY);
        else if (posY + client.cy < point.y)
            origin.y = point.y + height + thicknessY - client.cy;
        if (origin == before)
            return;
        // Any move repaints, a move to 0 included.
        m_mapper.SetOrigin(std::max<LONG>(origin.x, 0), std::max<LONG>(origin.y, 0));
        UpdateScrollBars();
        Invalidate(FALSE);
    } catch (...) {
    }
}

// ---- Zoom ---------------------------------------------------------------------------

void CTovikView::ApplyZoom(int zoom, BOOL remember)
{
    if (!m_mapper.SetZoom(zoom))
        return;
    if (remember)
        RememberDefaultZoom(zoom);
    OnUpdate(nullptr, kHintZoom, nullptr);
}

void CTovikView::OnZoomComboChange()
{
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return;
    ApplyZoom(frame->GetStandardBar().GetZoom(), TRUE);
    SetFocus();
}

void CTovikView::OnZoomDialog()
{
    CZoomDlg dialog(this);
    dialog.m_nZoom = UINT(m_mapper.GetZoom());
    if (dialog.DoModal() != IDOK)
        return;
    ShowZoomInCombo(int(dialog.m_nZoom));
    ApplyZoom(int(dialog.m_nZoom), FALSE);
}

void CTovikView::ShowZoomInCombo(int zoom)
{
    if (CMainFrame* frame = GetMainFrame())
        frame->GetStandardBar().SetZoom(zoom);
}

void CTovikView::NotifyWritingDirection()
{
    if (CMainFrame* frame = GetMainFrame())
        frame->SetVerticalBars(m_mapper.IsVertical());
}

// ---- Page pane --------------------------------------------------------------------

CString CTovikView::PagePaneText() const
{
    const CEditNode* node = m_caret.GetNode();
    if (!node)
        return CString();
    char text[32];
    std::snprintf(text, sizeof(text), "%3dページ", int(node->PlacedPage()));
    return CString(text);
}

void CTovikView::OnUpdatePagePane(CCmdUI* cmdUI)
{
    cmdUI->Enable(TRUE);
    cmdUI->SetText(PagePaneText());
}
