// CArrangementStep: the undo step of a change of the separate answer
// sheet's arrangement. The arrangement moves every part of the worksheet,
// makes page breaks and deletes others, and shows or hides parts; the
// steps recorded before it name their places in the order it replaced.
// Undone, it gives that order back whole (with its page breaks), and the
// mode, the parts' display and the display setting with it, so that every
// step before it is replayed in the worksheet it was recorded in; redone,
// it gives back the order it made. Each replay keeps the state it leaves
// for the next one.
//
// The display command is no step: where it was used since the step was
// last done or undone, the parts keep what it set, and the setting with
// them; only the order and the mode change.
#pragma once

#include "model/AnswerDisplaySetting.h"
#include "model/CEditUndoRecord.h"
#include "platform/WinTypes.h"

#include <memory>
#include <utility>
#include <vector>

class CEditPrint;
class CEditUndoHistory;

class CArrangementStep : public CEditUndoRecord {
public:
    // Arranges root's parts for mode and answers the step that undoes it
    // (null when the mode is no arrangement: nothing changed). The nodes the
    // arrangement takes out go to root's history, which must hold the step
    // once it is pushed.
    static std::unique_ptr<CArrangementStep> Arrange(CEditPrint& root, LONG mode, BOOL hideEmptyParts);

    // Gives back the worksheet before the step (undo) or after it (redo);
    // the nodes it takes out go on history's deferred list.
    void Replay(CEditPrint& root, CEditUndoHistory& history, bool undo);

    bool HoldsNode(const CEditNode* node) const override;
    bool ReplaysItems() const override { return false; }

private:
    struct State {
        LONG mode = 0;
        std::vector<std::pair<CEditNode*, LONG>> children; // each with its hidden flag
        CAnswerDisplaySetting display;
    };

    static State Capture(const CEditPrint& root);
    static void Restore(CEditPrint& root, const State& state, bool keepDisplay, CEditUndoHistory& history);

    State m_before;
    State m_after;
};
