// CEditUndoReplay: plays an undo step back (undo) or forward again (redo).
//
// Undo goes through the step's items from the newest to the oldest and
// writes each property's old value back; redo goes from the oldest to the
// newest with the new values; the paragraph marks the step noted go back
// to what they were before it (undo) or after it (redo). Structural items
// put nodes back into the tree or take them out again; a node taken out
// goes on the history's deferred-deletion list, never deleted here. Every
// property item marks its node dirty.
//
// Items that cannot be replayed (an unknown identifier, a missing node, a
// node that cannot be put back, an editing-mode item that does not name the
// name-entry box) are passed over; the others are still replayed, so the
// tree stays in step with the history's position. The result then reports
// that the step did not complete, and the view skips its caret placement;
// whenever anything was changed it still marks the document modified and
// lays it out again.
//
// What replay touches outside the tree comes from the view and the
// document: the view's editing mode (items 257 and 258), the name-box
// flags of the root's page table (page name-box items) and the answer
// display of nodes put back after the worksheet's display changed. Without them those parts of an item are left alone.
#pragma once

#include "model/PartDisplayChange.h"
#include "platform/WinTypes.h"

#include <functional>
#include <vector>

class CEditNode;
class CEditUndoHistory;
class CEditUndoItem;
class CEditUndoRecord;

// The view's editing mode: 0 normal, 4 editing the name-entry box (nameBox).
struct CEditViewMode {
    static constexpr LONG kNormal = 0;
    static constexpr LONG kNameBox = 4;

    LONG mode = kNormal;
    CEditNode* nameBox = nullptr;
};

struct CEditUndoReplayResult {
    BOOL replayed = FALSE;  // a step was there to replay
    BOOL changed = FALSE;   // at least one item was applied: mark the document modified
    BOOL completed = FALSE; // every item was applied: place the caret and finish as usual
    // The node the caret goes before: right after the text the replay put
    // in (the text an undo puts back, or a redo puts in again), where the
    // run holding the first node it put in ends (CEditCaret::StopAfter);
    // when it put in none, the second node of the step's newest structural
    // item replayed (where the text it took out stood). Null when there was
    // none or it had none.
    CEditNode* caretNode = nullptr;
    // The blocks the replay put in, for the numbering after it: they may
    // carry the numbers of questions that stayed.
    std::vector<CEditNode*> putIn;
};

class CEditUndoReplay {
public:
    // Sets the name-box flag of the page with the 0-based index.
    using PageNameBoxFlagSetter = std::function<void(LONG pageIndex, BOOL set)>;
    // Writes a class's own integer property (such as the type of a kanbun
    // block) into a node of that class.
    using IntegerPropertySetter = void (*)(CEditNode* node, LONG value);
    // Gives the nodes a replay put into the tree (those it did not take
    // out as well), and the parts it placed anew, the answer display the
    // worksheet has now; the parts it changed, each with what it showed
    // before.
    using PutBackDisplay = std::function<std::vector<CPartDisplayChange>(const std::vector<CEditNode*>& putIn)>;

    explicit CEditUndoReplay(CEditUndoHistory& history);

    // The view's mode, written by items 257 and 258; null: left alone.
    void SetViewMode(CEditViewMode* mode) { m_viewMode = mode; }
    void SetPageNameBoxFlagSetter(PageNameBoxFlagSetter setter) { m_setPageFlag = std::move(setter); }
    // Called once a step's items are replayed, before the caret's place is
    // found, when the answer display changed since the step's nodes left
    // the tree. The step keeps what it changed; a replay that follows with
    // no display change in between gives those parts back what they
    // showed before, so that undo and redo each give back the worksheet
    // the other found.
    void SetPutBackDisplay(PutBackDisplay display) { m_putBackDisplay = std::move(display); }

    CEditUndoReplayResult Undo(CEditUndoRecord& step);
    CEditUndoReplayResult Redo(CEditUndoRecord& step);
    // Takes the history's next undo or redo step and replays it; nothing
    // (replayed FALSE) when there is none.
    CEditUndoReplayResult UndoNext();
    CEditUndoReplayResult RedoNext();

    // Registers the writer of an integer property identifier for nodes of
    // exactly one kind; items of that identifier on nodes of other kinds
    // change nothing. A later registration for the same pair replaces it.
    static void RegisterIntegerProperty(DWORD id, DWORD kind, IntegerPropertySetter setter);

private:
    enum class Direction { Undo, Redo };
    class PutInText;

    CEditUndoReplayResult Replay(CEditUndoRecord& step, Direction direction);
    // Each answers whether the item could be replayed.
    bool ApplyItem(const CEditUndoItem& item, Direction direction, CEditUndoReplayResult& result, PutInText& putIn);
    bool ApplyStructural(const CEditUndoItem& item, Direction direction, PutInText& putIn);
    bool ApplyViewMode(const CEditUndoItem& item, Direction direction);
    static bool ApplyProperty(const CEditUndoItem& item, Direction direction);
    static bool ApplyIntegerProperty(CEditNode* node, DWORD id, LONG value);

    void TakeOut(CEditNode* node);
    static bool PutBefore(CEditNode* node, CEditNode* secondNode);
    static bool PutAtIndex(const CEditUndoItem& item);
    void SetPageFlag(LONG pageIndex, BOOL set);

    CEditUndoHistory& m_history;
    CEditViewMode* m_viewMode = nullptr;
    PageNameBoxFlagSetter m_setPageFlag;
    PutBackDisplay m_putBackDisplay;
};
