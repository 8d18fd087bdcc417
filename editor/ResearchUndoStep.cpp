#include "editor/ResearchUndoStep.h"

#include "editor/CTovikDoc.h"
#include "model/CEditPrint.h"
#include "model/ProgramFlags.h"

CResearchUndoStep::Flags CResearchUndoStep::Flags::Current()
{
    return Flags{HasSearchProgId(), IsVerticalWriting()};
}

void CResearchUndoStep::Flags::Apply() const
{
    SetHasSearchProgId(hasSearchProgId);
    SetVerticalWriting(verticalWriting);
}

CResearchUndoStep::CResearchUndoStep(std::unique_ptr<CEditPrint> replaced, Flags replacedFlags)
    : m_kept(std::move(replaced)), m_keptFlags(replacedFlags)
{
}

CResearchUndoStep::~CResearchUndoStep() = default;

const CEditNode* CResearchUndoStep::OwnedTree() const
{
    return m_kept.get();
}

void CResearchUndoStep::SwapWith(CTovikDoc& document)
{
    const Flags documentFlags = Flags::Current();
    std::unique_ptr<CEditPrint> current = document.ReleaseRoot();
    document.AdoptRoot(std::move(m_kept));
    m_keptFlags.Apply();
    m_kept = std::move(current);
    m_keptFlags = documentFlags;
}
