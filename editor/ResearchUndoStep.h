// The undo step of a re-search merge. The merge puts a new worksheet in
// the document's place; the step keeps the worksheet it replaced, whole,
// with the flags its loading set, and undo and redo swap the two. The
// steps before it stay in the history: they refer to the worksheet the
// step gives back.
#pragma once

#include "model/CEditUndoRecord.h"
#include "platform/WinTypes.h"

#include <memory>

class CEditPrint;
class CTovikDoc;

class CResearchUndoStep : public CEditUndoRecord {
public:
    // The flags that the loading of a worksheet sets and that the view
    // reads: they belong to the worksheet, not to the program.
    struct Flags {
        BOOL hasSearchProgId = FALSE;
        BOOL verticalWriting = FALSE;
        static Flags Current();
        void Apply() const;
    };

    CResearchUndoStep(std::unique_ptr<CEditPrint> replaced, Flags replacedFlags);
    ~CResearchUndoStep() override;

    // Puts the kept worksheet into the document and keeps the document's
    // one in its place: undo and redo alike.
    void SwapWith(CTovikDoc& document);

    const CEditNode* OwnedTree() const override;
    bool ReplaysItems() const override { return false; }

private:
    std::unique_ptr<CEditPrint> m_kept;
    Flags m_keptFlags;
};
