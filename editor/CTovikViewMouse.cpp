// The mouse: the caret placed and the selection dragged, double clicks by
// the node under the caret, the context menus by where the caret stands,
// and the trackers that size pictures, embedded objects and answer fields.
#include "editor/CTovikView.h"

#include "editor/CMainFrame.h"
#include "editor/CTovikApp.h"
#include "editor/CTovikDoc.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/COwnerDrawMenu.h"
#include "model/CEditChar.h"
#include "model/CEditContainer.h"
#include "model/CEditObject.h"
#include "model/CEditPrint.h"
#include "platform/ui/CFrameWnd.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr DWORD kViewMouseKindKanbunBlock = 0xa0001011;
constexpr DWORD kKindKanbunKanji = 0x81001012;
constexpr DWORD kKindKanbunMark = 0x91001013;
constexpr LONG kFieldMinimumWidth = 2000;
constexpr LONG kFieldMinimumHeight = 500;

bool HasAncestorOfKind(const CEditNode* node, DWORD kind)
{
    for (const CEditNode* walk = node; walk; walk = walk->GetEditParent())
        if (walk->m_nKind == kind)
            return true;
    return false;
}

CEditNode* NextEditSibling(CEditNode* node)
{
    CQVXMLNode* next = node ? node->GetNextSibling() : nullptr;
    return next ? next->AsEditNode() : nullptr;
}

CEditNode* ViewMousePrevEditSibling(CEditNode* node)
{
    CQVXMLNode* prev = node ? node->GetPrevSibling() : nullptr;
    return prev ? prev->AsEditNode() : nullptr;
}

} // namespace

UINT CTovikView::ContextMenuFor(const CEditNode* caretNode)
{
    if (HasAncestorOfKind(caretNode, kViewMouseKindKanbunBlock))
        return IDR_POPUP_KANBUN;
    if (HasAncestorOfKind(caretNode, kKindEditFloat))
        return IDR_POPUP_FLOAT;
    if (HasAncestorOfKind(caretNode, kKindEditGai))
        return IDR_POPUP_GAI;
    if (HasAncestorOfKind(caretNode, kKindEditKaiPage))
        return IDR_POPUP_PAGE_BREAK;
    return IDR_POPUP_EDIT;
}

void CTovikView::SetSelection(void* item)
{
    m_pSelection = item;
}

BOOL CTovikView::IsSelected(const void* item) const
{
    const CEditNode* node = m_caret.GetNode();
    const auto* object = dynamic_cast<const CEditObject*>(node);
    return object && node->m_nKind == kKindEditObject && object->GetClientItem() == item;
}

// ---- Button down -----------------------------------------------------------

void CTovikView::OnLButtonDown(UINT flags, CPoint point)
{
    CompleteComposition();
    // A click on text reads where the caret stands and what is at the
    // points it hits (the hit tests place those pages first); the other
    // modes track paragraphs anywhere.
    if (m_viewMode.mode == kModeNormal)
        PlaceDeferredNear(m_caret.GetNode());
    else
        PlaceDeferredNodes();
    try {
        switch (m_viewMode.mode) {
        case kModeNormal: ButtonDownNormal(flags, point); break;
        case kModePicture: ButtonDownPicture(point); break;
        case kModeFieldWidth: ButtonDownField(flags, point); break;
        case kModeNameBox: {
            CEditPrint* root = GetRoot();
            if (!root)
                break;
            POINT doc = point;
            ClientToDoc(&doc);
            int side = 0;
            if (root->HitTestPageNameBoxes(doc.x, doc.y, side))
                ClickText(flags, point);
            else
                EndNameBoxEdit();
            break;
        }
        default: break;
        }
    } catch (...) {
    }
}

// The new size of a tracked frame in document units, the axes exchanged
// in vertical writing.
SIZE CTovikView::TrackedSize(const CRect& rect)
{
    RECT doc = rect;
    const BOOL vertical = m_mapper.IsVertical();
    m_mapper.SetVertical(FALSE);
    ClientRectToDoc(&doc);
    m_mapper.SetVertical(vertical);
    const LONG width = doc.right - doc.left;
    const LONG height = doc.bottom - doc.top;
    return vertical ? SIZE{height, width} : SIZE{width, height};
}

RECT CTovikView::NodeFrame(const CEditNode* node) const
{
    RECT box = node->CanvasBox();
    DocRectToClient(&box);
    return box;
}

void CTovikView::ButtonDownNormal(UINT flags, CPoint point)
{
    if (m_pSelection) {
        CEditNode* node = m_caret.GetNode();
        if (node)
            m_objectTracker.m_rect = NodeFrame(node);
        if (!node || m_objectTracker.HitTest(point) < 0) {
            m_pSelection = nullptr;
            OnUpdate(nullptr, kHintLayout, nullptr);
        } else {
            if (m_objectTracker.TrackFrom(this, point) && m_pSelection && node->m_nKind == kKindEditObject) {
                const SIZE size = TrackedSize(m_objectTracker.m_rect);
                EditFormat format = node->Format();
                format.m_nAreaWidth = size.cx;
                format.m_nAreaHeight = size.cy;
                node->SetFormat(format);
                RECT box = node->BoxRect();
                box.right = box.left + size.cx;
                box.bottom = box.top + size.cy;
                node->SetBoxRect(box);
                node->MarkLayoutChanged();
                if (CTovikDoc* document = GetDocument())
                    document->SetModifiedFlag(TRUE);
                OnUpdate(nullptr, kHintLayout, nullptr);
            }
            return;
        }
    }
    ClickText(flags, point);
}

void CTovikView::ButtonDownPicture(CPoint point)
{
    CEditPrint* root = GetRoot();
    if (!root)
        return;
    POINT doc = point;
    ClientToDoc(&doc);
    int side = 0;
    if (CEditNode* hit = root->ChildFromPoint(doc.x, doc.y, side); hit && hit->m_nKind == kKindEditGraphic)
        m_pPicture = hit;
    if (m_pPicture)
        m_pictureTracker.m_rect = NodeFrame(m_pPicture);
    if (!m_pPicture || m_pictureTracker.HitTest(point) < 0) {
        m_pPicture = nullptr;
        m_viewMode.mode = kModeNormal;
        OnUpdate(nullptr, kHintLayout, nullptr);
        return;
    }
    if (m_pictureTracker.TrackFrom(this, point) && m_pPicture) {
        const SIZE size = TrackedSize(m_pictureTracker.m_rect);
        EditFormat format = m_pPicture->Format();
        format.m_nAreaWidth = size.cx;
        format.m_nAreaHeight = size.cy;
        m_pPicture->SetFormat(format);
        // The picture is measured and saved at its width and height.
        m_pPicture->m_nWidth = size.cx;
        m_pPicture->m_nHeight = size.cy;
        m_pPicture->MarkLayoutChanged();
        if (CTovikDoc* document = GetDocument())
            document->SetModifiedFlag(TRUE);
        OnUpdate(nullptr, kHintLayout, nullptr);
    }
}

void CTovikView::ButtonDownField(UINT flags, CPoint point)
{
    CEditPrint* root = GetRoot();
    if (!root)
        return;
    POINT doc = point;
    ClientToDoc(&doc);
    if (flags & MK_SHIFT) {
        int side = 0;
        CEditNode* hit = root->ChildFromPoint(doc.x, doc.y, side);
        if (hit && hit->m_nKind == kKindEditSentence) {
            m_pFieldParagraph = hit;
            if (!m_fieldParagraphs.Find(hit))
                m_fieldParagraphs.AddTail(hit);
            OnUpdate(nullptr, kHintLayout, nullptr);
        }
        return;
    }
    if (m_pFieldParagraph)
        m_fieldTracker.m_rect = NodeFrame(m_pFieldParagraph);
    if (!m_pFieldParagraph || m_fieldTracker.HitTest(point) < 0) {
        m_pFieldParagraph = nullptr;
        m_fieldParagraphs.RemoveAll();
        m_viewMode.mode = kModeNormal;
        OnUpdate(nullptr, kHintLayout, nullptr);
        return;
    }
    SetFieldTrackerLimits();
    if (m_fieldTracker.TrackFrom(this, point) && m_pFieldParagraph) {
        RECT tracked = m_fieldTracker.m_rect;
        ClientRectToDoc(&tracked);
        const LONG width = tracked.right - tracked.left;
        m_pFieldParagraph->ChangeFormat()->m_nAreaWidth = width;
        m_pFieldParagraph->MarkLayoutChanged();
        if (CTovikDoc* document = GetDocument())
            document->SetModifiedFlag(TRUE);
        for (POSITION pos = m_fieldParagraphs.GetHeadPosition(); pos;) {
            auto* paragraph = static_cast<CEditNode*>(m_fieldParagraphs.GetNext(pos));
            paragraph->ChangeFormat()->m_nAreaWidth = width;
            paragraph->MarkLayoutChanged();
        }
        OnUpdate(nullptr, kHintLayout, nullptr);
    }
}

void CTovikView::SetFieldTrackerLimits()
{
    const CEditPrint* root = GetRoot();
    RECT least{0, 0, kFieldMinimumWidth, kFieldMinimumHeight};
    DocRectToClient(&least);
    m_fieldTracker.m_sizeMin = CSize(std::abs(least.right - least.left), std::abs(least.bottom - least.top));
    m_fieldTracker.m_nAxis = m_mapper.IsVertical() ? 1 : 0;
    SIZE body = root->GetBodySize();
    const LONG columns = std::max<LONG>(root->GetEffectiveColumnCount(), 1);
    if (columns > 1)
        body.cx = root->GetColumnWidth();
    RECT most{0, 0, body.cx, body.cy};
    DocRectToClient(&most);
    m_fieldTracker.m_nMaxWidth = std::abs(most.right - most.left);
    m_fieldTracker.m_nMaxHeight = std::abs(most.bottom - most.top);
}

// ---- Caret and selection by the mouse ------------------------------------------

void CTovikView::ClickText(UINT flags, CPoint point)
{
    if (!GetRoot())
        return;
    CObjectTracker tracker(this);
    tracker.m_rect = CRect(point.x, point.y, point.x, point.y);
    tracker.m_nStyle = CRectTracker::dottedLine;
    m_bExtendDrag = (flags & MK_SHIFT) ? TRUE : FALSE;
    m_bFreshDrag = TRUE;
    // A click without movement places the caret; with Shift it keeps the
    // selection made from the previous click's point.
    if (!tracker.TrackRubberBand(this, point, TRUE) && !m_bExtendDrag) {
        if (CEditNode* node = m_caret.GetNode()) {
            // In a kanbun block the caret goes to the character clicked,
            // before or after it by the half, as for other characters.
            POINT doc = point;
            ClientToDoc(&doc);
            node = KanbunCharacterAt(node, doc, m_nCaretSide);
            m_caret.m_pNode = node;
            const auto* character = dynamic_cast<const CEditChar*>(node);
            if (m_nCaretSide == 1 && (node->m_nKind & kKindFlagTextLeaf) && character &&
                character->m_nCharKind != 0 && NextEditSibling(node))
                m_caret.m_pNode = NextEditSibling(node);
        }
        // A click that hits no text keeps the caret where the selection
        // left it, which after a selection of whole questions is before a
        // question itself: without the selection it goes into the text.
        m_caret.ClearSelection();
        if (m_caret.GetNode()) {
            PlaceCaret(TRUE);
            CEditNode* caretNode = m_caret.GetNode();
            auto* object = dynamic_cast<CEditObject*>(caretNode);
            SetSelection(object && caretNode->m_nKind == kKindEditObject ? object->GetClientItem() : nullptr);
        }
    }
    Invalidate(FALSE);
}

CEditNode* CTovikView::KanbunCharacterAt(CEditNode* hit, POINT doc, int& side)
{
    if (!hit || hit->m_nKind != kViewMouseKindKanbunBlock)
        return hit;
    int characterSide = 0;
    CEditNode* character = hit->HitTest(doc.x, doc.y, characterSide);
    if (!character)
        return hit;
    side = characterSide;
    return character;
}

CEditNode* CTovikView::HitForSelection(POINT doc, int& side)
{
    side = 0;
    if (m_viewMode.mode == kModeNameBox && m_viewMode.nameBox)
        return m_viewMode.nameBox->HitTest(doc.x, doc.y, side);
    CEditPrint* root = GetRoot();
    return root ? root->HitTest(doc.x, doc.y, side) : nullptr;
}

void CTovikView::SelectByRect(const RECT& rect)
{
    // A selection may reach paragraphs anywhere, and what it repaints is
    // read from where they stand: a drag (the band no longer a point) or a
    // Shift+click places everything; a plain click only what it hits.
    if (m_bExtendDrag || rect.left != rect.right || rect.top != rect.bottom)
        PlaceDeferredNodes();

    POINT start{rect.left, rect.top};
    POINT end{rect.right, rect.bottom};
    ClientToDoc(&start);
    ClientToDoc(&end);
    if (m_bFreshDrag) {
        m_ptDragStart = start;
        m_bFreshDrag = FALSE;
    } else {
        start = m_ptDragStart;
    }
    if (m_bFirstDrag) {
        m_bFirstDrag = FALSE;
        m_ptAnchor = start;
    } else if (m_bExtendDrag) {
        start = m_ptAnchor;
    } else {
        m_ptAnchor = start;
    }
    // The last row is taken again only by a drag that still reaches it.
    CEditNode* const throughLast = m_caret.m_pThroughLast;
    m_caret.m_pThroughLast = nullptr;
    int sr = 0, sq = 0;
    CEditNode* r = HitForSelection(start, sr);
    CEditNode* q = HitForSelection(end, sq);
    const BOOL startRow = r && IsRowEnd(start, r, sr);
    const BOOL endRow = r && IsRowEnd(end, q, sq);
    if (r && r == q) {
        m_caret.m_pAnchor = r;
        m_nAnchorSide = sr;
        m_caret.m_pNode = q;
        m_nCaretSide = sq;
        m_pLastDragNode = q;
        PlaceCaret(TRUE);
        AutoScrollTo(end);
        return;
    }
    if (r && sr == 1 && NextEditSibling(r))
        r = NextEditSibling(r);
    if (!r && !q)
        return;
    if (q && sq == 1 && NextEditSibling(q))
        q = NextEditSibling(q);
    if (r && q) {
        if (r->GetEditParent() == q->GetEditParent()) {
            m_caret.m_pAnchor = r;
            m_caret.m_pNode = q;
            m_pLastDragNode = q;
        } else {
            // The two ends meet under a common parent, never beyond a
            // paragraph.
            CEditNode* anchor = r;
            while (anchor->GetEditParent() && anchor->m_nKind != kKindEditSentence &&
                   !anchor->GetEditParent()->IsAncestorOf(q))
                anchor = anchor->GetEditParent();
            CEditNode* parent = anchor->GetEditParent();
            CEditNode* caret = q;
            while (caret->GetEditParent() && caret->GetEditParent() != parent && caret->m_nKind != kKindEditSentence)
                caret = caret->GetEditParent();
            if (anchor->GetEditParent() == caret->GetEditParent()) {
                if (parent == GetRoot())
                    TakeDraggedRows(anchor, caret, startRow, endRow);
                m_caret.m_pAnchor = anchor;
                m_caret.m_pNode = caret;
                m_pLastDragNode = caret;
            } else if (m_pLastDragNode && m_pLastDragNode->GetEditParent() == anchor->GetEditParent()) {
                m_caret.m_pAnchor = anchor;
                m_caret.m_pNode = m_pLastDragNode;
                m_caret.m_pThroughLast = throughLast;
            } else {
                m_caret.m_pAnchor = anchor;
                m_caret.m_pNode = q;
                m_caret.ClearSelection();
            }
        }
        m_nAnchorSide = sr;
        m_nCaretSide = sq;
        PlaceCaret(TRUE);
    } else {
        m_caret.ClearSelection();
    }
    Invalidate(FALSE);
    AutoScrollTo(end);
}

BOOL CTovikView::IsRowEnd(POINT doc, CEditNode*& hit, int& side)
{
    CEditPrint* root = GetRoot();
    if (!root || m_viewMode.mode == kModeNameBox)
        return FALSE;
    if (hit)
        return doc.x < hit->CanvasBox().left;
    CEditNode* last = nullptr;
    for (int i = root->GetChildCount() - 1; i >= 0 && !last; --i) {
        if (CEditNode* child = root->GetEditChild(i); child && child->IsVisible())
            last = child;
    }
    const CEditContainer* container = last ? CEditContainer::FromNode(last) : nullptr;
    const CEditBox* lastLine = container ? container->GetBox(container->GetBoxCount() - 1) : nullptr;
    if (!lastLine || doc.y <= lastLine->BoxRect().bottom || last->GetChildCount() == 0)
        return FALSE;
    hit = last->GetEditChild(last->GetChildCount() - 1);
    side = 0;
    return hit != nullptr;
}

void CTovikView::TakeDraggedRows(CEditNode*& anchor, CEditNode*& caret, BOOL anchorRow, BOOL caretRow)
{
    // The selection runs from before its first child to before the node
    // after its last: the row at the far end of the drag is taken by
    // standing past it, or, being the worksheet's last, by name.
    const CEditNode* parent = anchor->GetEditParent();
    const bool forward = parent->IndexOfChild(anchor) < parent->IndexOfChild(caret);
    CEditNode*& farEnd = forward ? caret : anchor;
    if (!(forward ? caretRow : anchorRow))
        return;
    if (CEditNode* next = NextEditSibling(farEnd))
        farEnd = next;
    else
        m_caret.m_pThroughLast = farEnd;
}

// ---- Double click and context menu ---------------------------------------------

void CTovikView::OnLButtonDblClk(UINT flags, CPoint point)
{
    CompleteComposition();
    PlaceDeferredNodes();
    try {
        CEditPrint* root = GetRoot();
        POINT doc = point;
        ClientToDoc(&doc);
        int side = 0;
        CEditNode* block = root ? root->HitTestPageNameBoxes(doc.x, doc.y, side) : nullptr;
        if (m_viewMode.mode != kModeNameBox && block) {
            m_viewMode.nameBox = block;
            OnEditNameBox();
            return;
        }
        CEditNode* node = m_caret.GetNode();
        if ((m_viewMode.mode == kModeNormal || m_viewMode.mode == kModeNameBox) && node) {
            switch (node->m_nKind) {
            case kKindEditGraphic:
                PostMessage(WM_COMMAND, ID_PICTURE_SIZE_MODE);
                break;
            case kKindEditObject:
                // No object server here: an object has nothing to open.
                break;
            case kKindEditChar:
            case kKindEditMathChar:
                m_caret.m_pAnchor = m_nCaretSide == 1 ? ViewMousePrevEditSibling(node) : NextEditSibling(node);
                RedrawSelection();
                Invalidate(FALSE);
                break;
            case kKindKanbunKanji:
            case kKindKanbunMark:
            case kViewMouseKindKanbunBlock:
                PostMessage(WM_COMMAND, ID_KUNTEN_DISPLAY);
                break;
            default:
                break;
            }
        }
    } catch (...) {
    }
    Default();
}

BOOL CTovikView::IsInSelection(const CEditNode* node) const
{
    for (const CEditNode* selected : m_caret.SelectedNodes()) {
        if (selected == node || selected->IsAncestorOf(node))
            return TRUE;
    }
    return FALSE;
}

UINT CTovikView::PrepareContextMenu(CPoint point)
{
    CEditPrint* root = GetRoot();
    if (!root || (m_viewMode.mode != kModeNormal && m_viewMode.mode != kModeNameBox))
        return 0;
    POINT doc = point;
    ClientToDoc(&doc);
    int side = 0;
    CEditNode* hit = KanbunCharacterAt(root->HitTest(doc.x, doc.y, side), doc, side);
    if (!hit && m_viewMode.mode == kModeNameBox)
        if (CEditNode* box = root->HitTestPageNameBoxes(doc.x, doc.y, side))
            hit = box->HitTest(doc.x, doc.y, side);
    if (hit) {
        if (IsInSelection(hit)) {
            if (m_caret.m_pAnchor->m_nKind == kViewMouseKindKanbunBlock)
                return IDR_POPUP_KANBUN;
        } else {
            m_caret.ClearSelection();
            m_caret.PutBefore(hit);
            PlaceCaret(TRUE);
            auto* object = dynamic_cast<CEditObject*>(hit);
            SetSelection(object && hit->m_nKind == kKindEditObject ? object->GetClientItem() : nullptr);
            OnUpdate(nullptr, kHintLayout, nullptr);
        }
        return ContextMenuFor(m_caret.GetNode());
    }
    if (CEditNode* box = root->HitTestPageNameBoxes(doc.x, doc.y, side)) {
        m_viewMode.nameBox = box;
        return IDR_POPUP_NAME_BOX;
    }
    return 0;
}

void CTovikView::OnRButtonDown(UINT flags, CPoint point)
{
    CompleteComposition();
    PlaceDeferredNodes();
    try {
        if (const UINT menuId = PrepareContextMenu(point)) {
            CTovikApp* app = GetTovikApp();
            CFrameWnd* frame = GetParentFrame();
            if (app) {
                COwnerDrawMenu menu(&app->GetMenuIconTable(), &app->GetMenuTextTable());
                if (menu.LoadMenu(menuId)) {
                    if (CMenu* popup = menu.GetSubMenu(0)) {
                        CPoint screen = point;
                        ClientToScreen(&screen);
                        CWnd* owner = frame ? static_cast<CWnd*>(frame) : this;
                        popup->SetOwner(owner);
                        popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, owner);
                    }
                }
            }
        }
    } catch (...) {
    }
    Default();
}
