// CCommandStep: the undo step of one editing command. The command records
// its changes into Record(); Push hands the step to the document's history
// when it holds items and drops it otherwise. A step still held when the
// command leaves by an exception is pushed as well: what the command
// changed before the failure stays undoable, and the nodes it detached stay
// owned by the history instead of being lost.
#pragma once

#include "model/CEditUndoRecord.h"

#include <memory>

class CEditUndoHistory;

class CCommandStep {
public:
    // history may be null: the step is then dropped.
    explicit CCommandStep(CEditUndoHistory* history);
    ~CCommandStep();
    CCommandStep(const CCommandStep&) = delete;
    CCommandStep& operator=(const CCommandStep&) = delete;

    CEditUndoRecord* Record() const { return m_record.get(); }
    int GetCount() const { return m_record ? m_record->GetCount() : 0; }
    // Pushes the step when it holds items, else drops it; TRUE when pushed.
    // Later calls do nothing.
    BOOL Push();

private:
    CEditUndoHistory* m_history;
    std::unique_ptr<CEditUndoRecord> m_record;
};
