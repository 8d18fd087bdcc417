#include "model/CCompositionRun.h"

#include "model/CEditCaret.h"
#include "model/CEditNode.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "model/CEditUndoReplay.h"
#include "platform/Utf16Characters.h"

#include <algorithm>

CCompositionRun::CCompositionRun() = default;

CCompositionRun::~CCompositionRun() { DeleteSpent(); }

BOOL CCompositionRun::Holds(const CEditNode* node) const
{
    return node && std::find(m_characters.begin(), m_characters.end(), node) != m_characters.end();
}

void CCompositionRun::DeleteSpent()
{
    for (CEditNode* node : m_spent)
        delete node;
    m_spent.clear();
}

BOOL CCompositionRun::Show(CEditCaret& caret, std::u16string_view text, const InsertCharacter& insert)
{
    DeleteSpent();
    BOOL changed = FALSE;
    if (!Stands() && !text.empty() && caret.HasSelection()) {
        // Typed over, the selection goes as the commit will take it.
        m_pSelectionAnchor = caret.m_pAnchor;
        m_pSelectionCaret = caret.GetNode();
        m_selection = std::make_unique<CEditUndoRecord>();
        changed = caret.DeleteSelection(m_selection.get());
        caret.ClearSelection();
    }
    if (TakeCharactersOut(caret))
        changed = TRUE;
    for (size_t i = 0, length = 0; i < text.size(); i += length) {
        length = CharacterUnitsAt(text, i);
        caret.StepPastFloats();
        CEditNode* next = caret.GetNode();
        if (!next)
            break;
        const CQVXMLNode* before = next->GetPrevSibling();
        if (!insert(caret, CStringW(text.substr(i, length))))
            continue;
        // A container that is full takes nothing and still says yes.
        auto* made = dynamic_cast<CEditNode*>(next->GetPrevSibling());
        if (!made || made == before || made->GetParent() != next->GetParent())
            continue;
        m_characters.push_back(made);
        m_starts.push_back(i);
        changed = TRUE;
    }
    return changed;
}

BOOL CCompositionRun::TakeCharactersOut(CEditCaret& caret)
{
    if (m_characters.empty())
        return FALSE;
    // The caret never stands in the run but for a caller that moved it
    // there: it goes after it.
    CEditNode* after = nullptr;
    for (CQVXMLNode* walk = m_characters.back()->GetNextSibling(); walk && !after; walk = walk->GetNextSibling())
        if (auto* node = dynamic_cast<CEditNode*>(walk); node && !Holds(node))
            after = node;
    if (Holds(caret.GetNode()) && after)
        caret.m_pNode = after;
    if (Holds(caret.m_pAnchor))
        caret.ClearSelection();
    for (CEditNode* node : m_characters) {
        node->Detach();
        m_spent.push_back(node);
    }
    m_characters.clear();
    m_starts.clear();
    return TRUE;
}

BOOL CCompositionRun::Clear(CEditCaret& caret, CEditUndoHistory* history)
{
    DeleteSpent();
    BOOL changed = TakeCharactersOut(caret);
    if (m_selection) {
        CEditUndoHistory scratch;
        CEditUndoReplay(history ? *history : scratch).Undo(*m_selection);
        caret.m_pNode = m_pSelectionCaret;
        caret.m_pAnchor = m_pSelectionAnchor;
        m_selection.reset();
        changed = TRUE;
    }
    m_pSelectionAnchor = m_pSelectionCaret = nullptr;
    return changed;
}

std::unique_ptr<CEditUndoRecord> CCompositionRun::TakeOutForCommit(CEditCaret& caret)
{
    DeleteSpent();
    TakeCharactersOut(caret);
    m_pSelectionAnchor = m_pSelectionCaret = nullptr;
    return std::move(m_selection);
}

void CCompositionRun::Forget()
{
    DeleteSpent();
    m_characters.clear();
    m_starts.clear();
    m_selection.reset();
    m_pSelectionAnchor = m_pSelectionCaret = nullptr;
}
