// The small tree changes that the caret and editing operations are made of:
// putting a node in before another, taking one out (kept for undo, or
// discarded when nothing records it), making the text leaves of a container's
// kind, and the kind tests those operations share.
#pragma once

#include "model/CEditNode.h"
#include "model/EditKinds.h"
#include "platform/WinTypes.h"

class CEditChar;
class CEditUndoRecord;

namespace edit_tree {

// Inserts node just before next (in next's parent); with undo it records
// 0x10002 (node, next). FALSE (and nothing changed) when next has no parent.
BOOL InsertBefore(CEditNode* node, CEditNode* next, CEditUndoRecord* undo);

// Takes node out of its parent. With undo it records the removal (id, the
// node and second, the node it stood before) and the node lives on for
// undo; without one it goes through the document root's DiscardNode (kept
// while a step of the root's history refers to it), or is deleted outside a
// document.
void Remove(CEditNode* node, DWORD id, CEditNode* second, CEditUndoRecord* undo);
// Takes node out as above, recording where it stood: before its next
// sibling (0x20001), or at its index when it was the last child (0x20003).
void RemoveInPlace(CEditNode* node, CEditUndoRecord* undo);

// A new, empty text leaf of the kind: a character, formula character,
// kanbun character or one of their line ends, made through the class's
// run-time class. Null when the class is not part of the program or the
// kind is no text leaf.
CEditChar* CreateTextLeaf(DWORD kind);

// The number of characters a kunten mark part takes (its mark kind); 1 for
// a part that does not say.
LONG MarkKindOf(const CEditNode& part);

// Formula content (kind bit 0x02000000) and line ends.
inline bool IsMathContent(const CEditNode* node)
{
    return node && HasKindFlag(node->m_nKind, kKindFlagMath);
}

inline bool IsLineEnd(const CEditNode* node)
{
    return node && HasKindFlag(node->m_nKind, kKindFlagLineEnd);
}

// A question's points label is made for the question by the reader and the
// points dialog, not typed: it is written with the question, or not at all
// when it has no points, and never as part of pasted or answer text.
inline bool IsPointsLabel(const CQVXMLNode* node)
{
    return node && node->m_nKind == kKindEditHaiten;
}

} // namespace edit_tree
