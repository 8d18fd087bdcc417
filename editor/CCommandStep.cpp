#include "editor/CCommandStep.h"

#include "model/CEditUndoHistory.h"

CCommandStep::CCommandStep(CEditUndoHistory* history)
    : m_history(history), m_record(std::make_unique<CEditUndoRecord>())
{
}

CCommandStep::~CCommandStep()
{
    try {
        Push();
    } catch (...) {
        // The history keeps what it could take.
    }
}

BOOL CCommandStep::Push()
{
    std::unique_ptr<CEditUndoRecord> record = std::move(m_record);
    if (!record || record->GetCount() == 0 || !m_history)
        return FALSE;
    return m_history->PushUndoRecord(record.release());
}
