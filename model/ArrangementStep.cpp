#include "model/ArrangementStep.h"

#include "model/CEditNode.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoHistory.h"

#include <map>
#include <set>

std::unique_ptr<CArrangementStep> CArrangementStep::Arrange(CEditPrint& root, LONG mode, BOOL hideEmptyParts)
{
    if (mode < CEditPrint::kArrangeNone || mode > CEditPrint::kArrangePattern3)
        return nullptr;
    auto step = std::make_unique<CArrangementStep>();
    step->m_before = Capture(root);
    root.ArrangeParts(mode, hideEmptyParts);
    step->m_after = Capture(root);
    return step;
}

void CArrangementStep::Replay(CEditPrint& root, CEditUndoHistory& history, bool undo)
{
    const bool keepDisplay = history.MissedAnswerDisplayChange(*this);
    State current = Capture(root);
    Restore(root, undo ? m_before : m_after, keepDisplay, history);
    // The next replay gives back the worksheet as this one found it, with
    // the display the command may have set since.
    (undo ? m_after : m_before) = std::move(current);
    history.SeeAnswerDisplay(*this);
}

bool CArrangementStep::HoldsNode(const CEditNode* node) const
{
    for (const State* state : {&m_before, &m_after}) {
        for (const auto& [child, hidden] : state->children) {
            if (child == node || node->IsAncestorOf(child))
                return true;
        }
    }
    return false;
}

CArrangementStep::State CArrangementStep::Capture(const CEditPrint& root)
{
    State state;
    state.mode = root.m_nArrangementMode;
    state.display = root.AnswerDisplaySetting();
    state.children.reserve(size_t(root.GetChildCount()));
    for (int i = 0; i < root.GetChildCount(); ++i) {
        if (CEditNode* child = root.GetEditChild(i))
            state.children.emplace_back(child, LONG(child->m_bHidden));
    }
    return state;
}

void CArrangementStep::Restore(CEditPrint& root, const State& state, bool keepDisplay, CEditUndoHistory& history)
{
    std::map<const CEditNode*, LONG> shownNow;
    std::vector<CEditNode*> leaving;
    std::set<const CEditNode*> staying;
    for (const auto& [child, hidden] : state.children)
        staying.insert(child);
    for (int i = 0; i < root.GetChildCount(); ++i) {
        CEditNode* child = root.GetEditChild(i);
        if (!child)
            continue;
        shownNow[child] = child->m_bHidden;
        if (!staying.count(child))
            leaving.push_back(child);
    }
    root.RemoveAllChildren();
    for (const auto& [child, hidden] : state.children) {
        // A node some other owner took since (none should) stays there.
        if (child->GetParent())
            continue;
        root.AppendChild(child);
        const auto now = shownNow.find(child);
        child->m_bHidden = keepDisplay && now != shownNow.end() ? now->second : hidden;
    }
    // The page breaks of the order left, kept for the next replay.
    for (CEditNode* child : leaving)
        history.DeferNodeDeletion(child);
    root.m_nArrangementMode = state.mode;
    if (!keepDisplay)
        root.AnswerDisplaySetting() = state.display;
    root.NoteQuestionsChanged();
    root.SetDirtyAll(TRUE);
}
