#include "model/CEditUndoHistory.h"

#include "model/CEditNode.h"
#include "model/CEditUndoRecord.h"

#include <algorithm>
#include <new>

CEditUndoHistory::CEditUndoHistory(int capacity) : m_capacity(std::max(capacity, 1)) {}

CEditUndoHistory::~CEditUndoHistory() = default;

CEditUndoRecord* CEditUndoHistory::GetRecord(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_steps[static_cast<size_t>(index)].get();
}

BOOL CEditUndoHistory::IsDeferred(const CEditNode* node) const
{
    return m_deferredSet.contains(node);
}

// ---------------------------------------------------------------- steps

BOOL CEditUndoHistory::PushUndoRecord(CEditUndoRecord* step)
{
    std::unique_ptr<CEditUndoRecord> owned(step);
    if (!step)
        return FALSE;
    try {
        // Make room first, so that a failure below changes nothing.
        const size_t needed = m_deferred.size() + static_cast<size_t>(step->GetCount());
        if (m_deferred.capacity() < needed)
            m_deferred.reserve(std::max(needed, 2 * m_deferred.capacity()));
        // The set grows as the list does, by doubling: asked for each step's
        // exact need it would rehash every node it holds again and again.
        if (double(needed) > double(m_deferredSet.bucket_count()) * double(m_deferredSet.max_load_factor()))
            m_deferredSet.reserve(std::max(needed, 2 * m_deferredSet.size()));
        DropUndoneSteps();
        DropOldestBeyondCapacity();
        for (int i = 0; i < step->GetCount(); ++i) {
            const CEditUndoItem* item = step->GetItem(i);
            if (item->IsRemoval())
                DeferNodeDeletion(item->m_pNode);
        }
        SeeAnswerDisplay(*step);
        m_steps.push_front(std::move(owned));
        m_index = 0;
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

void CEditUndoHistory::DropUndoneSteps()
{
    if (m_index <= 0)
        return;
    const size_t undone = std::min(static_cast<size_t>(m_index), m_steps.size());
    for (size_t i = 0; i < undone; ++i)
        ForgetNodesOwnedBy(*m_steps[i]);
    m_steps.erase(m_steps.begin(), m_steps.begin() + static_cast<std::ptrdiff_t>(undone));
    m_index = 0;
}

void CEditUndoHistory::DropOldestBeyondCapacity()
{
    while (!m_steps.empty() && GetCount() >= m_capacity) {
        ForgetNodesOwnedBy(*m_steps.back());
        m_steps.pop_back();
    }
}

void CEditUndoHistory::ForgetNodesOwnedBy(const CEditUndoRecord& step)
{
    const CEditNode* tree = step.OwnedTree();
    if (!tree)
        return;
    // A node removed from that worksheet and put back, or still out of it
    // but inside a removed node of it, would be read after the step freed it.
    const auto owned = [tree](const CEditNode* node) { return node == tree || tree->IsAncestorOf(node); };
    for (const CEditNode* node : m_deferred) {
        if (owned(node))
            m_deferredSet.erase(node);
    }
    std::erase_if(m_deferred, owned);
}

CEditUndoRecord* CEditUndoHistory::NextUndoRecord()
{
    if (!CanUndo())
        return nullptr;
    const int index = std::max(m_index, 0);
    m_index = index + 1;
    return GetRecord(index);
}

CEditUndoRecord* CEditUndoHistory::NextRedoRecord()
{
    if (!CanRedo())
        return nullptr;
    --m_index;
    return GetRecord(m_index);
}

BOOL CEditUndoHistory::CanUndo() const
{
    return std::max(m_index, 0) < GetCount();
}

BOOL CEditUndoHistory::CanRedo() const
{
    return m_index > 0 && m_index <= GetCount();
}

BOOL CEditUndoHistory::MissedAnswerDisplayChange(const CEditUndoRecord& step) const
{
    return step.AnswerDisplaySeen() != m_answerDisplayChanges;
}

void CEditUndoHistory::SeeAnswerDisplay(CEditUndoRecord& step) const
{
    step.SetAnswerDisplaySeen(m_answerDisplayChanges);
}

void CEditUndoHistory::ClearUndoHistory(CEditNode* root, CEditNode* nameBoxLayer)
{
    for (const auto& step : m_steps)
        ForgetNodesOwnedBy(*step);
    m_steps.clear();
    m_index = -1;
    FreeDeferredNodes(root, nameBoxLayer);
}

// ---------------------------------------------------------------- deferred nodes

void CEditUndoHistory::DeferNodeDeletion(CEditNode* node)
{
    if (!node || IsDeferred(node))
        return;
    m_deferred.push_back(node);
    try {
        m_deferredSet.insert(node);
    } catch (...) {
        m_deferred.pop_back();
        throw;
    }
}

bool CEditUndoHistory::IsInDocument(const CEditNode* node, const CEditNode* root, const CEditNode* nameBoxLayer)
{
    for (const CEditNode* top : {root, nameBoxLayer}) {
        if (top && (node == top || top->IsAncestorOf(node)))
            return true;
    }
    return false;
}

bool CEditUndoHistory::IsReferencedByStep(const CEditNode* node) const
{
    auto refersTo = [node](const CQVXMLNode* referred) {
        return referred && (referred == node || node->IsAncestorOf(referred));
    };
    for (const auto& step : m_steps) {
        if (step->HoldsNode(node))
            return true;
        for (int i = 0; i < step->GetCount(); ++i) {
            const CEditUndoItem* item = step->GetItem(i);
            if (refersTo(item->m_pNode) || refersTo(item->m_pSecondNode) || refersTo(item->m_pParent))
                return true;
        }
    }
    return false;
}

void CEditUndoHistory::FreeDeferredNodes(CEditNode* root, CEditNode* nameBoxLayer)
{
    // Every decision is taken on the intact tree before anything is
    // deleted: a listed node inside a node deleted here goes with it.
    std::vector<CEditNode*> stillReferred;
    std::vector<CEditNode*> toDelete;
    for (auto it = m_deferred.rbegin(); it != m_deferred.rend(); ++it) {
        CEditNode* node = *it;
        if (IsInDocument(node, root, nameBoxLayer))
            continue;
        if (IsReferencedByStep(node))
            stillReferred.push_back(node);
        else if (!node->GetParent())
            toDelete.push_back(node);
        // Otherwise the node lies inside another node: it goes when that
        // one goes, and a top node that is not listed belongs to someone
        // else.
    }
    m_deferred.assign(stillReferred.rbegin(), stillReferred.rend());
    m_deferredSet = std::unordered_set<const CEditNode*>(m_deferred.begin(), m_deferred.end());
    for (CEditNode* node : toDelete)
        delete node;
}
