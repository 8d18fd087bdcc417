// The caret slots of CEditNode: selection drawing and restyling, the six
// caret movements and the tree queries they are built on.
//
// Movement follows the laid-out lines (the display line, index within the
// line and box index that the containers' Measure leaves on each node),
// skips nodes that are not caret stops or not visible, enters and leaves
// nested containers, and inside kanbun blocks jumps between the block's
// parts by fixed maps. Every movement answers the new caret node (also
// stored in the caret) or null when the caret cannot move; a failure
// inside leaves the caret where it was.

#include "model/CEditCaret.h"
#include "model/CEditMapper.h"
#include "model/CEditNode.h"
#include "model/EditTreeChanges.h"
#include "platform/CDC.h"
#include "platform/GdiObject.h"

namespace {

CEditNode* PrevEditSibling(const CEditNode* node)
{
    return dynamic_cast<CEditNode*>(node->GetPrevSibling());
}

CEditNode* NextEditSibling(const CEditNode* node)
{
    return dynamic_cast<CEditNode*>(node->GetNextSibling());
}

CEditNode* PrevInOrder(const CEditNode* node)
{
    return dynamic_cast<CEditNode*>(node->GetPrevInOrder());
}

CEditNode* NextInOrder(const CEditNode* node)
{
    return dynamic_cast<CEditNode*>(node->GetNextInOrder());
}

// Floating blocks stand beside the text and belong to no display line.
bool IsOnLines(const CEditNode* node)
{
    return node->m_nKind != kKindEditFloat;
}

bool IsRoot(const CEditNode* node)
{
    return node->m_nKind == kKindEditPrint;
}

CEditNode* NearestEarlierCaretStop(const CEditNode* node)
{
    for (CEditNode* s = PrevEditSibling(node); s; s = PrevEditSibling(s)) {
        if (s->IsCaretStop())
            return s;
    }
    return nullptr;
}

CEditNode* NearestLaterCaretStop(const CEditNode* node)
{
    for (CEditNode* s = NextEditSibling(node); s; s = NextEditSibling(s)) {
        if (s->IsCaretStop())
            return s;
    }
    return nullptr;
}

// Where the caret lands when it moves left onto node from behind: the last
// caret stop inside it (inside the cell, when that is a table cell), else
// the node itself when it is a caret stop.
CEditNode* EnterFromBehind(CEditNode* node)
{
    CEditNode* inner = node->LastCaretStop();
    if (!inner)
        return node->IsCaretStop() ? node : nullptr;
    if (inner->m_nKind == kKindEditCell) {
        if (CEditNode* inCell = inner->LastCaretStop())
            return inCell;
    }
    return inner;
}

// Where the caret lands when it moves right onto node from before it.
CEditNode* ReachFromBefore(CEditNode* node)
{
    if (node->IsCaretStop())
        return node;
    CEditNode* inner = node->FirstCaretStop();
    if (inner && inner->m_nKind == kKindEditCell) {
        if (CEditNode* inCell = inner->FirstCaretStop())
            return inCell;
    }
    return inner;
}

// ---------------------------------------------------------------- kanbun

enum CaretDirection { kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };

// Target part by the index of the current part; -1: the general rule.
// Type A: 0 opening bracket, 1 kanji, 2 right kana, 3 left kana,
// 4 punctuation, 5 return mark, 6 closing bracket.
constexpr int kKanbunMapA[7][4] = {
    {-1, 1, 2, 3}, {0, 4, 2, 3}, {0, 4, -1, 1}, {0, 5, 1, -1},
    {1, 6, 2, 5},  {1, 6, 4, 3}, {4, -1, 2, 3},
};
// Type B: 0 opening bracket, 1 kanji, 2 right kana, 3 left kana,
// 4 return mark.
constexpr int kKanbunMapB[5][4] = {
    {-1, 1, 2, 3}, {0, 4, 2, 3}, {0, 4, -1, 1}, {0, 4, 1, -1}, {1, -1, 2, 3},
};
constexpr int kKanbunPartsA = 7;
constexpr int kKanbunPartsB = 5;

// The first caret stop of the part the map leads to from the part that
// holds node; null when node is in no kanbun part, the map gives the
// general rule or the target part has no caret stop.
CEditNode* KanbunJump(const CEditNode* node, CaretDirection direction)
{
    const CEditNode* part = node->GetEditParent();
    if (!part || (part->m_nKind != kKindEditKunten && part->m_nKind != kKindEditOkurigana))
        return nullptr;
    const CEditNode* block = part->GetEditParent();
    if (!block || block->m_nKind != kKindEditKan)
        return nullptr;
    const int count = block->GetChildCount();
    const int index = block->IndexOfChild(part);
    int target = -1;
    if (count == kKanbunPartsA && index >= 0 && index < kKanbunPartsA)
        target = kKanbunMapA[index][direction];
    else if (count == kKanbunPartsB && index >= 0 && index < kKanbunPartsB)
        target = kKanbunMapB[index][direction];
    CEditNode* targetPart = target >= 0 ? block->GetEditChild(target) : nullptr;
    return targetPart ? targetPart->FirstCaretStop() : nullptr;
}

// The nearest visible sibling of the paragraph holding node, before it or
// after it; null when there is none.
CEditNode* NeighbourParagraph(const CEditNode* node, bool before)
{
    const auto* paragraph = dynamic_cast<const CEditNode*>(node->FindAncestorByKind(kKindEditSentence, FALSE));
    if (!paragraph)
        return nullptr;
    for (CEditNode* s = before ? PrevEditSibling(paragraph) : NextEditSibling(paragraph); s;
         s = before ? PrevEditSibling(s) : NextEditSibling(s)) {
        if (s->IsVisible())
            return s;
    }
    return nullptr;
}

bool OnOtherLine(const CEditNode* a, const CEditNode* b)
{
    return a->GetParent() != b->GetParent() || a->BoxIndex() != b->BoxIndex() ||
           a->DisplayLine() != b->DisplayLine();
}

} // namespace

// ---------------------------------------------------------------- selection

void CEditNode::DrawSelection(CDC* dc, CEditMapper* mapper, CEditCaret* caret)
{
    try {
        if (!dc || !mapper || !caret)
            return;
        const std::vector<CEditNode*> selected = caret->SelectedNodes();
        if (selected.empty())
            return;
        CGdiObject* previousBrush = dc->SelectStockObject(BLACK_BRUSH);
        const int previousRop = dc->SetROP2(R2_NOT);
        for (const CEditNode* node : selected) {
            RECT rect = node->CanvasHit();
            mapper->LRectToDRect(&rect);
            dc->Rectangle(&rect);
        }
        dc->SetROP2(previousRop);
        dc->SelectObject(previousBrush);
    } catch (...) {
    }
}

void CEditNode::SetSelectionFont(CEditCaret* caret, const LOGFONTA& font)
{
    try {
        if (caret)
            caret->ApplyFontToSelection(font, nullptr);
    } catch (...) {
    }
}

// ---------------------------------------------------------------- movement

CEditNode* CEditNode::CaretLeft(CEditCaret* caret, BOOL extend)
{
    try {
        if (!caret || !caret->GetNode())
            return nullptr;
        // Dropping a selection may take the caret into a paragraph first.
        caret->BeginMove(extend);
        CEditNode* node = caret->GetNode();
        if (extend)
            return caret->MoveTo(NearestEarlierCaretStop(node), TRUE, TRUE);
        if (!PrevEditSibling(node)) {
            if (CEditNode* jump = KanbunJump(node, kLeft))
                return caret->MoveTo(jump, FALSE, TRUE);
        }
        if (CEditNode* sibling = NearestEarlierCaretStop(node))
            return caret->MoveTo(EnterFromBehind(sibling), FALSE, TRUE);
        // Out of the container: before the nearest ancestor that is a caret
        // stop, or into an earlier sibling of an ancestor.
        for (CEditNode* ancestor = node->GetEditParent(); ancestor; ancestor = ancestor->GetEditParent()) {
            if (IsRoot(ancestor))
                return nullptr;
            if (ancestor->IsCaretStop())
                return caret->MoveTo(ancestor, FALSE, TRUE);
            for (CEditNode* s = PrevEditSibling(ancestor); s; s = PrevEditSibling(s)) {
                if (CEditNode* target = EnterFromBehind(s))
                    return caret->MoveTo(target, FALSE, TRUE);
            }
        }
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditNode::CaretRight(CEditCaret* caret, BOOL extend)
{
    try {
        if (!caret || !caret->GetNode())
            return nullptr;
        // Dropping a selection may take the caret into a paragraph first.
        caret->BeginMove(extend);
        CEditNode* node = caret->GetNode();
        if (extend)
            return caret->MoveTo(NearestLaterCaretStop(node), TRUE, TRUE);
        if (!NextEditSibling(node)) {
            if (CEditNode* jump = KanbunJump(node, kRight))
                return caret->MoveTo(jump, FALSE, TRUE);
        }
        if (CEditNode* inner = node->FirstCaretStop())
            return caret->MoveTo(inner, FALSE, TRUE);
        if (CEditNode* sibling = NearestLaterCaretStop(node))
            return caret->MoveTo(sibling, FALSE, TRUE);
        for (CEditNode* ancestor = node->GetEditParent(); ancestor && !IsRoot(ancestor);
             ancestor = ancestor->GetEditParent()) {
            for (CEditNode* s = NextEditSibling(ancestor); s; s = NextEditSibling(s)) {
                if (CEditNode* target = ReachFromBefore(s))
                    return caret->MoveTo(target, FALSE, TRUE);
            }
        }
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

namespace {

CEditNode* MoveVertically(CEditCaret* caret, BOOL extend, bool up)
{
    if (!caret || !caret->GetNode())
        return nullptr;
    // Dropping a selection may take the caret into a paragraph first.
    caret->BeginMove(extend);
    CEditNode* node = caret->GetNode();
    if (!extend) {
        if (CEditNode* jump = KanbunJump(node, up ? kUp : kDown))
            return caret->MoveTo(jump, FALSE, TRUE);
    }
    caret->TakeColumn();
    CEditNode* candidate = up ? node->PositionAbove(caret) : node->PositionBelow(caret);
    if (!candidate || (candidate != node && !candidate->IsCaretStop())) {
        CEditNode* paragraph = NeighbourParagraph(node, up);
        candidate = paragraph ? (up ? paragraph->LastCaretStop() : paragraph->FirstCaretStop()) : nullptr;
        if (!candidate)
            return nullptr;
    }
    if (!candidate->IsCaretStop()) {
        candidate = up ? candidate->GetEditChild(candidate->GetChildCount() - 1) : candidate->FirstCaretStop();
        if (!candidate)
            return nullptr;
    }
    return caret->MoveTo(candidate, extend, FALSE);
}

CEditNode* MoveInLine(CEditCaret* caret, BOOL extend, bool toEnd)
{
    if (!caret || !caret->GetNode())
        return nullptr;
    // Dropping a selection may take the caret into a paragraph first.
    caret->BeginMove(extend);
    CEditNode* node = caret->GetNode();
    CEditNode* target = toEnd ? node->DisplayLineEnd() : node->DisplayLineStart();
    if (!target || target == node)
        return node;
    if (!target->IsCaretStop())
        return nullptr;
    return caret->MoveTo(target, extend, TRUE);
}

} // namespace

CEditNode* CEditNode::CaretUp(CEditCaret* caret, BOOL extend)
{
    try {
        return MoveVertically(caret, extend, true);
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditNode::CaretDown(CEditCaret* caret, BOOL extend)
{
    try {
        return MoveVertically(caret, extend, false);
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditNode::CaretEnd(CEditCaret* caret, BOOL extend)
{
    try {
        return MoveInLine(caret, extend, true);
    } catch (...) {
        return nullptr;
    }
}

CEditNode* CEditNode::CaretHome(CEditCaret* caret, BOOL extend)
{
    try {
        return MoveInLine(caret, extend, false);
    } catch (...) {
        return nullptr;
    }
}

// ---------------------------------------------------------------- tree queries

CEditNode* CEditNode::FirstCaretLeaf()
{
    if (GetChildCount() == 0)
        return IsCaretStop() ? this : nullptr;
    for (CEditNode* n = GetEditChild(0); n; n = n->GetEditChild(0)) {
        if (n->IsCaretStop())
            return n;
    }
    return nullptr;
}

CEditNode* CEditNode::LastCaretLeaf()
{
    if (GetChildCount() == 0)
        return IsCaretStop() ? this : nullptr;
    for (CEditNode* n = GetEditChild(GetChildCount() - 1); n; n = n->GetEditChild(n->GetChildCount() - 1)) {
        if (n->IsCaretStop())
            return n;
    }
    return nullptr;
}

int CEditNode::CountLineEnds()
{
    int count = 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (edit_tree::IsLineEnd(GetEditChild(i)))
            ++count;
    }
    return count;
}

CEditNode* CEditNode::PrevLineEnd()
{
    for (CEditNode* s = PrevEditSibling(this); s; s = PrevEditSibling(s)) {
        if (edit_tree::IsLineEnd(s))
            return s;
    }
    return nullptr;
}

CEditNode* CEditNode::NextLineEnd()
{
    for (CEditNode* s = NextEditSibling(this); s; s = NextEditSibling(s)) {
        if (edit_tree::IsLineEnd(s))
            return s;
    }
    return nullptr;
}

CEditNode* CEditNode::PrevPosition(int& side)
{
    const bool afterLineEnd = side == 1 && edit_tree::IsLineEnd(this);
    side = 0;
    return afterLineEnd ? nullptr : PrevInOrder(this);
}

CEditNode* CEditNode::NextPosition(int& side)
{
    side = 0;
    return NextInOrder(this);
}

CEditNode* CEditNode::DisplayLineStart()
{
    if (IndexInLine() == 0)
        return this;
    CEditNode* start = this;
    for (CEditNode* s = PrevEditSibling(this); s; s = PrevEditSibling(s)) {
        if (!IsOnLines(s))
            continue;
        start = s;
        if (edit_tree::IsLineEnd(s) || s->IndexInLine() == 0)
            break;
    }
    return start;
}

CEditNode* CEditNode::DisplayLineEnd()
{
    if (edit_tree::IsLineEnd(this))
        return this;
    CEditNode* end = this;
    for (CEditNode* s = NextEditSibling(this); s; s = NextEditSibling(s)) {
        // A paragraph that runs over into another column or page numbers
        // the lines of each box from 0: the box tells them apart.
        if (s->DisplayLine() != DisplayLine() || s->BoxIndex() != BoxIndex())
            break;
        end = s;
        if (edit_tree::IsLineEnd(s))
            break;
    }
    return end;
}

CEditNode* CEditNode::PositionAbove(CEditCaret* caret)
{
    const LONG x = caret ? caret->TakeColumn() : CanvasBox().left;
    CEditNode* start = DisplayLineStart();
    CEditNode* lastSeen = nullptr;
    for (CEditNode* n = PrevInOrder(start ? start : this); n; n = PrevInOrder(n)) {
        if (!IsOnLines(n) || !n->IsCaretStop())
            continue;
        lastSeen = n;
        if (n->CanvasBox().left <= x || n->IndexInLine() == 0)
            return n;
    }
    return lastSeen ? lastSeen : this;
}

CEditNode* CEditNode::PositionBelow(CEditCaret* caret)
{
    const LONG x = caret ? caret->TakeColumn() : CanvasBox().left;
    CEditNode* end = DisplayLineEnd();
    if (!end)
        end = this;
    // Every change of parent, box or display line between consecutive
    // nodes passes a line; past the next line the last caret stop before
    // the change answers, or none (the caller then goes on to the next
    // visible paragraph).
    const CEditNode* previous = end;
    CEditNode* lastStop = nullptr;
    int linesPassed = 0;
    for (CEditNode* n = NextInOrder(end); n; n = NextInOrder(n)) {
        if (OnOtherLine(previous, n) && ++linesPassed > 1)
            return lastStop;
        previous = n;
        if (!n->IsCaretStop())
            continue;
        lastStop = n;
        if (n->CanvasBox().left >= x)
            return n;
    }
    return lastStop ? lastStop : this;
}

CEditNode* CEditNode::FirstCaretStop()
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = GetEditChild(i);
        if (!child)
            return nullptr;
        if (child->IsCaretStop())
            return child;
        if (CEditNode* inner = child->FirstCaretStop())
            return inner;
    }
    return nullptr;
}

CEditNode* CEditNode::LastCaretStop()
{
    for (int i = GetChildCount() - 1; i >= 0; --i) {
        CEditNode* child = GetEditChild(i);
        if (!child)
            return nullptr;
        if (child->IsCaretStop())
            return child;
        if (CEditNode* inner = child->LastCaretStop())
            return inner;
    }
    return nullptr;
}
