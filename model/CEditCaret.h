// CEditCaret: the caret and the selection of a view, and the format that
// the next typed character receives.
//
// The caret stands before a node of the edit tree, the caret node. A
// selection is a run of siblings between the anchor and the caret node: the
// siblings from the lower to the higher of the two positions, the higher
// excluded; when anchor and caret node are the same node, that node alone
// is selected (a picture or an object picked as a whole). A selection never
// spans two parents.
//
// The view owns one caret and hands it to the node operations that move it
// (CEditNode::CaretLeft and the others), edit at it (InsertChar, BackSpace,
// ...) and draw or restyle the selection. Those operations act at the caret
// node whichever node they are called on; the view calls them on the
// container that holds the caret (GetHolder, MoveLeft ...), so that
// containers with movements of their own (table cells, floating blocks)
// take part. The caret refers to nodes; it owns none.
#pragma once

#include "elements/PropertyGroups.h"
#include "platform/Gdi.h"

#include <set>
#include <vector>

class CEditNode;
class CQVXMLNode;
class CEditUndoRecord;
class EditFormat;

class CEditCaret : public CFontProperties,
                   public CColorRelatedProperties,
                   public CBorderPaddingBackgroundProperties,
                   public CAreaAlignmentProperties {
public:
    CEditCaret();

    // No caret node, no selection, view flags clear, no remembered column;
    // the format groups at their defaults and the font the default text
    // font of the current writing direction.
    void Reset();

    // ---- Caret node
    CEditNode* GetNode() const { return m_pNode; }
    // Puts the caret before node without a selection and forgets the
    // remembered column. Before one of the root's own blocks means at the
    // start of that paragraph (KeepInParagraph), before a table's cell at
    // the start of the cell.
    void PutBefore(CEditNode* node);
    // Before content is put in at the caret: a caret node that is a
    // floating block gives way to the first node after it that is none. A
    // print file holds a floating block only where a line starts, so what
    // went in before the block would be read back after it.
    void StepPastFloats();

    // The container that holds the caret node, or the caret node itself
    // when it has none; null without a caret node.
    CEditNode* GetHolder() const;
    // The six movements through the holder; each answers the new caret node
    // or null when the caret cannot move (null too without a caret node).
    CEditNode* MoveLeft(BOOL extend);
    CEditNode* MoveRight(BOOL extend);
    CEditNode* MoveUp(BOOL extend);
    CEditNode* MoveDown(BOOL extend);
    CEditNode* MoveHome(BOOL extend);
    CEditNode* MoveEnd(BOOL extend);

    // ---- Selection
    BOOL HasSelection() const { return m_pAnchor != nullptr && m_pNode != nullptr; }
    // No selection any more; a caret left before one of the root's own
    // blocks (the end of a selection of whole paragraphs) goes into the
    // paragraph, one left before a table's cell (the end of a selection of
    // cells) to the cell's start (KeepInParagraph).
    void ClearSelection();
    // First and last selected index in the caret node's parent (both
    // included). The caret stands before its node, so of two different ends
    // the later one is not selected, except among a table's cells: the
    // caret never stands between cells, and ends there are the cells a drag
    // or Shift+click went from and into, both selected. The later end is
    // selected too when it is the parent's last child and named by
    // m_pThroughLast: no node follows it for the selection to end before.
    // FALSE without an anchor or a caret node, or when the two do not share
    // a parent.
    BOOL GetSelectionRange(int& start, int& end) const;
    // The nodes the selection stands for, in order: those of the range, and
    // among the root's paragraphs also the rest of every question the range
    // cuts into, which a delete, a cut or a copy takes along. What is
    // highlighted, so that it is what a key takes.
    std::vector<CEditNode*> SelectedNodes() const;
    // The parent of the selected nodes (the caret node's parent), or null.
    CEditNode* GetSelectionParent() const;
    // Removes the selected nodes and clears the selection. The range never
    // takes the parent's last child (its closing line end) unless that is
    // the root's last block named by m_pThroughLast, and inside a formula
    // or a kunten mark part line ends stay. The caret goes before
    // the node after the range. Selected cells stay in their table and lose
    // their content but its closing line end; the caret goes into the first
    // of them. With an undo step each removed node is recorded (0x20002,
    // with the node it stood before) and kept for undo; without one it is
    // deleted. TRUE when a node was removed.
    BOOL DeleteSelection(CEditUndoRecord* undo);
    // A floating block that held the nodes just removed goes too once only
    // its line end is left (a file keeps no empty block). When the caret
    // was inside it, the caret first moves to the block's previous or next
    // sibling (preferPrevious says which is tried first); without either
    // the block stays. The block is recorded where it stood, before its
    // next sibling, so undo puts it back in its place.
    void RemoveEmptiedFloat(CEditNode* block, bool preferPrevious, CEditUndoRecord* undo);
    // Gives every selected node the whole font (property 31 when undo is
    // given).
    void ApplyFontToSelection(const LOGFONTA& font, CEditUndoRecord* undo);

    // ---- Typing format
    // What a character inserted at the caret receives and what placing the
    // caret takes from the character before it: the font, the text and
    // background colours, the stretch, the baseline shift and the enclosing
    // border (kind and width). Underlines and line-throughs are not part of
    // it: they mark a run, which typing next to it does not lengthen.
    void TakeTypingFormat(const EditFormat& format);
    void GiveTypingFormat(EditFormat& format) const;

    // Takes an installed face into the caret's font (character set,
    // precisions, quality, pitch and family, and the name); a face that is
    // not installed changes nothing.
    void SetFontFace(const char* face);

    // Without a selection, a caret inside a hidden block of the root goes
    // to the end of the shown text before the block (the start of the
    // shown text after it when none is before), so that what is typed
    // shows where it goes: for placements, and once parts are hidden. TRUE
    // when it moved.
    BOOL LeaveHiddenBlock();

    // ---- Where typing goes among the root's blocks
    // Text typed into a page break is taken out again, and text typed into
    // a hidden part (an answer or explanation hidden, an empty part its
    // arrangement hides) does not show: typing goes into the shown
    // paragraphs and text boxes. Blocks in passOver count as gone (a
    // removal about to take them). Each answers null when no such block is
    // there.
    // The first caret stop of the first such block from block on.
    static CEditNode* TypingStartFrom(CEditNode* block, const std::set<CEditNode*>* passOver = nullptr);
    // The last caret stop of the nearest such block at or before block:
    // where the shown text up to block ends.
    static CEditNode* TypingEndUpTo(CEditNode* block, const std::set<CEditNode*>* passOver = nullptr);
    // The node the caret stands before to stand right after node: its next
    // sibling. After one of the root's blocks, the end of the shown text up
    // to it (the start of the shown text after it when none is before): a
    // block may be followed by a page break, a hidden part or nothing.
    static CEditNode* StopAfter(CEditNode* node);

    // ---- Movement bookkeeping shared by the node operations
    // Before a move: with extend the anchor becomes the caret node unless a
    // selection exists; without it a selection is cleared.
    void BeginMove(BOOL extend);
    // Moves the caret to node. keepParent: an extending move that lands in
    // another parent takes the anchor along, so the selection stays in one
    // parent. horizontal: the remembered column is forgotten.
    CEditNode* MoveTo(CEditNode* node, BOOL extend, BOOL horizontal);
    // The column kept across vertical moves: the caret node's left edge
    // when none is remembered.
    LONG TakeColumn();
    void ForgetColumn() { m_nRememberedX = -1; }

private:
    void DropAnchor();
    // Whether the child at index of parent is its last and named by
    // m_pThroughLast.
    bool TakesLastChild(const CQVXMLNode& parent, int index) const;
    // Without a selection, a caret node that is a child of the root gives
    // way to the first caret stop of that paragraph, or of the nearest one
    // after it (the last caret stop of the nearest one before it when none
    // follows), so that what is typed goes into a paragraph; one that is a
    // table's cell gives way to the cell's first caret stop; one inside a
    // hidden block leaves it (LeaveHiddenBlock).
    void KeepInParagraph();
    // DeleteSelection among a table's cells start to end.
    BOOL EmptySelectedCells(CEditNode* table, int start, int end, CEditUndoRecord* undo);

public:
    // ---- Fields, in order
    LOGFONTA m_logFont{};                // font of every character inserted here
    CEditNode* m_pAnchor = nullptr;      // where the selection started; null: none
    // The parent's last child when the selection takes it as its later end
    // (a drag over the worksheet's last row); cleared with the anchor.
    CEditNode* m_pThroughLast = nullptr;
    CEditNode* m_pNode = nullptr;        // the caret stands before this node
    LONG m_nReserved1 = 0;
    // Flags of the view's key handling; every insertion and line break
    // clears them (BackSpace and InsertChar only the second).
    BOOL m_bViewFlag1 = FALSE;
    BOOL m_bViewFlag2 = FALSE;
    LONG m_nReserved2 = 0;
    LONG m_nRememberedX = -1;            // logical x kept across vertical moves; negative: none
    LONG m_nReserved3 = 0;
};
