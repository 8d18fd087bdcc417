// CEditUndoHistory: the document's undo history. It keeps the undo steps,
// newest first, the current undo index (the number of steps undone; -1
// after a reset, which also means nothing undone) and the deferred-deletion
// list: nodes that editing took out of the tree and that undo may put back.
// The history owns its steps; the nodes on the deferred list are owned by
// nobody until ClearUndoHistory deletes those that are no longer in use.
//
// The document owns one history. Editing commands build a step, perform
// their change and push the step when it holds items; undo and redo take
// the next step with NextUndoRecord and NextRedoRecord and replay it with
// CEditUndoReplay.
//
// Deferred nodes are deleted only by FreeDeferredNodes, which
// ClearUndoHistory calls after it has deleted every step. A node is never
// deleted while it lies under the document root or in the page name-box
// layer, while another node owns it (it has a parent), or while a step of
// the history still refers to it or to a node inside it.
//
// The owner must clear the history before it deletes the tree: the
// destructor deletes the steps but leaves the deferred nodes alone, since
// the nodes the document deleted may be among them.
#pragma once

#include "platform/WinTypes.h"

#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

class CEditNode;
class CEditUndoRecord;

class CEditUndoHistory {
public:
    // The history keeps at most this many steps: a push onto a full history
    // drops the oldest step first.
    static constexpr int kDefaultCapacity = 0x8000 + 1;

    explicit CEditUndoHistory(int capacity = kDefaultCapacity);
    ~CEditUndoHistory();
    CEditUndoHistory(const CEditUndoHistory&) = delete;
    CEditUndoHistory& operator=(const CEditUndoHistory&) = delete;

    // Makes step the newest step and takes ownership of it: the steps that
    // were undone are dropped, the oldest step goes when the history is
    // full, the nodes of the step's removal items go on the deferred list
    // and the undo index becomes 0. A null step is refused (FALSE). When
    // memory runs out the step is lost: it is deleted and FALSE returned.
    BOOL PushUndoRecord(CEditUndoRecord* step);
    // The step to undo, or null when there is none; the index moves back
    // by one step. The history keeps the step.
    CEditUndoRecord* NextUndoRecord();
    // The step to redo, or null when nothing has been undone; the index
    // moves forward by one step. The history keeps the step.
    CEditUndoRecord* NextRedoRecord();
    BOOL CanUndo() const;
    BOOL CanRedo() const;

    // Deletes every step, sets the index to -1 and frees the deferred nodes
    // that are no longer in the document (root and nameBoxLayer may be
    // null).
    void ClearUndoHistory(CEditNode* root, CEditNode* nameBoxLayer);
    // Puts a removed node on the deferred list unless it is already there.
    void DeferNodeDeletion(CEditNode* node);
    // Deletes each deferred node that is neither in the document (under
    // root or nameBoxLayer, or one of them) nor owned by a parent, nor
    // referred to by a step; the nodes inside a deleted node go with it.
    // Nodes that a step refers to stay on the list; the rest leave it.
    void FreeDeferredNodes(CEditNode* root, CEditNode* nameBoxLayer);

    // The worksheet's answer display changed, which no step records: the
    // nodes the steps hold out of the tree did not see the change. (A
    // change of the arrangement is a step of its own: the steps are
    // replayed in the order they were recorded in.)
    void NoteAnswerDisplayChange() { ++m_answerDisplayChanges; }
    // Whether the answer display changed since step last took nodes out of
    // the tree or put them in (since it was pushed or last replayed).
    BOOL MissedAnswerDisplayChange(const CEditUndoRecord& step) const;
    // step has just been replayed: the nodes it holds out of the tree left
    // it under the answer display as it is.
    void SeeAnswerDisplay(CEditUndoRecord& step) const;
    int GetCount() const { return static_cast<int>(m_steps.size()); }
    int GetCapacity() const { return m_capacity; }
    int GetUndoIndex() const { return m_index; }
    // The step at position index, newest first; null outside the list.
    CEditUndoRecord* GetRecord(int index) const;
    int GetDeferredCount() const { return static_cast<int>(m_deferred.size()); }
    BOOL IsDeferred(const CEditNode* node) const;
    // Whether a step, done or undone, names node or a node inside it: such
    // a node must stay alive while the history holds the step.
    bool IsReferencedByStep(const CEditNode* node) const;

private:
    void DropUndoneSteps();
    void DropOldestBeyondCapacity();
    // Takes off the deferred list the nodes inside the tree the step owns
    // (they go with the step), before the step is deleted.
    void ForgetNodesOwnedBy(const CEditUndoRecord& step);
    static bool IsInDocument(const CEditNode* node, const CEditNode* root, const CEditNode* nameBoxLayer);

    int m_capacity;
    int m_index = -1;
    std::deque<std::unique_ptr<CEditUndoRecord>> m_steps; // newest at the front
    std::vector<CEditNode*> m_deferred;              // in the order of deferral
    std::unordered_set<const CEditNode*> m_deferredSet; // the same nodes, for look-up
    int m_answerDisplayChanges = 0;
};
