#include "search/wizard/ScrollHelper.h"

#include <algorithm>

ScrollHelper::ScrollHelper(CWnd* window, int verticalStep, int horizontalStep)
    : m_window(window), m_verticalStep(verticalStep), m_horizontalStep(horizontalStep)
{
}

void ScrollHelper::UpdateScrollBars()
{
    RECT client;
    m_window->GetClientRect(&client);
    SCROLLINFO info;
    info.fMask = SIF_PAGE;
    info.nPage = UINT(client.right);
    m_window->SetScrollInfo(SB_HORZ, &info, TRUE);
    info.nPage = UINT(client.bottom);
    m_window->SetScrollInfo(SB_VERT, &info, TRUE);
}

BOOL ScrollHelper::OnVScroll(UINT code, UINT position)
{
    SCROLLINFO info;
    if (!m_window->GetScrollInfo(SB_VERT, &info, SIF_ALL))
        return FALSE;
    RECT client;
    m_window->GetClientRect(&client);
    const int minimum = info.nMin;
    const int maximum = std::max(minimum, info.nMax - int(client.bottom));
    const int old = info.nPos;
    int next = old;
    switch (code) {
    case SB_LINEUP: next = old - m_verticalStep; break;
    case SB_LINEDOWN: next = old + m_verticalStep; break;
    case SB_PAGEUP: next = old - int(client.bottom); break;
    case SB_PAGEDOWN: next = old + int(client.bottom); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = int(position); break;
    case SB_TOP: next = minimum; break;
    case SB_BOTTOM: next = maximum; break;
    case SB_ENDSCROLL: next = old; break;
    default: return FALSE;
    }
    next = std::clamp(next, minimum, maximum);
    info.fMask = SIF_POS;
    info.nPos = next;
    m_window->SetScrollInfo(SB_VERT, &info, TRUE);
    if (next == old)
        return FALSE;
    m_window->ScrollWindow(0, old - next);
    return TRUE;
}

BOOL ScrollHelper::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    const int notches = delta / 120;  // rounded toward zero
    const int next = m_window->GetScrollPos(SB_VERT) - notches * m_verticalStep * 3;
    // A position above the top is the top: the thumb position travels as
    // an unsigned 16-bit value.
    Send(WM_VSCROLL, SB_THUMBPOSITION, std::max(next, 0));
    return 1;
}

BOOL ScrollHelper::OnKeyDown(UINT key)
{
    switch (key) {
    case VK_SPACE: Send(WM_VSCROLL, (GetKeyState(VK_SHIFT) < 0) ? SB_LINEUP : SB_LINEDOWN); return TRUE;
    case VK_HOME:
        Send(WM_VSCROLL, SB_THUMBPOSITION, 0);
        Send(WM_HSCROLL, SB_THUMBPOSITION, 0);
        return TRUE;
    case VK_LEFT: Send(WM_HSCROLL, SB_LINELEFT); return TRUE;
    case VK_RIGHT: Send(WM_HSCROLL, SB_LINERIGHT); return TRUE;
    case VK_UP: Send(WM_VSCROLL, SB_LINEUP); return TRUE;
    case VK_DOWN: Send(WM_VSCROLL, SB_LINEDOWN); return TRUE;
    default: return FALSE;
    }
}

BOOL ScrollHelper::PreTranslate(MSG* message)
{
    if (!message || message->message != WM_KEYDOWN)
        return FALSE;
    switch (UINT(message->wParam)) {
    case VK_SPACE: case VK_HOME: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        m_window->SendMessage(WM_KEYDOWN, message->wParam, message->lParam);
        return TRUE;
    default:
        return FALSE;
    }
}

void ScrollHelper::Send(UINT message, UINT code, int position)
{
    m_window->SendMessage(message, MAKELONG(WORD(code), WORD(position)), 0);
}
