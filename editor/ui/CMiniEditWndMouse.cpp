// The mini editor's mouse: the caret placed and a selection dragged with a
// rubber band, a character selected by a double click, the right-button
// menu and the text cursor of the writing direction.
#include "editor/ui/CMiniEditWnd.h"

#include "editor/resources/ResourceIds.h"
#include "model/EditKinds.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CRectTracker.h"
#include "platform/ui/Cursor.h"

namespace {

CEditNode* NextEditSibling(CEditNode* node)
{
    CQVXMLNode* next = node ? node->GetNextSibling() : nullptr;
    return next ? next->AsEditNode() : nullptr;
}

CEditNode* PrevEditSibling(CEditNode* node)
{
    CQVXMLNode* prev = node ? node->GetPrevSibling() : nullptr;
    return prev ? prev->AsEditNode() : nullptr;
}

} // namespace

CEditNode* CMiniEditWnd::NodeAt(CPoint point, int* hitSide)
{
    Layout();
    POINT logical = point;
    if (m_mapper.IsVertical())
        logical.x -= ClientWidth();
    m_mapper.DPtoLP(&logical);
    int side = 0;
    CEditNode* node = m_root.HitTest(logical.x, logical.y, side);
    if (hitSide)
        *hitSide = 0;
    if (node && side == 1 && (node->m_nKind & kKindFlagTextLeaf) && !(node->m_nKind & kKindFlagLineEnd)) {
        if (CEditNode* next = NextEditSibling(node)) {
            node = next;
            if (hitSide)
                *hitSide = 1;
        }
    }
    return node;
}

void CMiniEditWnd::OnLButtonDown(UINT flags, CPoint point)
{
    // A click ends a composition as in a text field.
    EndComposition(TRUE);
    try {
        if (GetFocus() != this) {
            UpdateCaret(FALSE);
            SetFocus();
        }
        CBandTracker band([this](const RECT& rect) { SelectByBand(rect); });
        band.m_nStyle = CRectTracker::dottedLine;
        if (!band.TrackRubberBand(this, point, TRUE)) {
            // A click: the caret on the node under the pointer.
            m_caret.ClearSelection();
            int side = 0;
            if (CEditNode* node = NodeAt(point, &side)) {
                m_caret.PutBefore(node);
                m_nCaretSide = side;
            }
            UpdateCaret(TRUE);
        }
        Repaint();
    } catch (...) {
    }
}

void CMiniEditWnd::SelectByBand(const RECT& band)
{
    int startSide = 0;
    int endSide = 0;
    CEditNode* start = NodeAt(CPoint(band.left, band.top), &startSide);
    CEditNode* end = NodeAt(CPoint(band.right, band.bottom), &endSide);
    if (start && end && (start == end || start->GetParent() == end->GetParent())) {
        m_caret.PutBefore(end);
        m_caret.m_pAnchor = start;
        m_nCaretSide = endSide;
        UpdateCaret(TRUE);
    } else {
        m_caret.ClearSelection();
    }
    Repaint();
}

void CMiniEditWnd::OnLButtonDblClk(UINT flags, CPoint point)
{
    try {
        CEditNode* node = m_caret.GetNode();
        if (node && (node->m_nKind == kKindEditChar || node->m_nKind == kKindEditMathChar)) {
            // The caret stands after the character clicked in its second
            // half, before the one clicked in its first half.
            m_caret.m_pAnchor = m_nCaretSide == 1 ? PrevEditSibling(node) : NextEditSibling(node);
            Repaint();
        }
    } catch (...) {
    }
}

void CMiniEditWnd::OnRButtonDown(UINT flags, CPoint point)
{
    EndComposition(TRUE);
    CEditNode* node = NodeAt(point);
    CEditNode* caretNode = m_caret.GetNode();
    CQVXMLNode* container = caretNode ? caretNode->GetParent() : nullptr;
    if (node && !(container && container->GetFirstChild() == node)) {
        m_caret.ClearSelection();
        m_caret.PutBefore(node);
        UpdateCaret(TRUE);
        Repaint();
    }
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_MINI_EDIT) || !menu.GetSubMenu(0))
        return;
    POINT screen = point;
    ClientToScreen(&screen);
    menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

BOOL CMiniEditWnd::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    if (window == this && hitTest == HTCLIENT) {
        vako::ui::SetWindowCursor(this, m_mapper.IsVertical() ? AfxLoadCursor(IDC_VERTICAL_TEXT)
                                                              : LoadCursor(nullptr, IDC_IBEAM));
        return TRUE;
    }
    vako::ui::SetWindowCursor(this, LoadCursor(nullptr, IDC_ARROW));
    return CWnd::OnSetCursor(window, hitTest, message);
}
