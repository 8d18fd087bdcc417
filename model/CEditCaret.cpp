#include "model/CEditCaret.h"

#include "model/CEditNode.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoRecord.h"
#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "model/EditTreeChanges.h"
#include "model/ProgramFlags.h"

#include <algorithm>
#include <utility>
#include <vector>

CEditCaret::CEditCaret()
{
    Reset();
}

void CEditCaret::Reset()
{
    InitFontProperties();
    InitColorProperties();
    InitBorderProperties();
    InitAreaAlignmentProperties();
    m_logFont = GetDefaultTextFont(IsVerticalWriting());
    m_pAnchor = nullptr;
    m_pSelectionExtra = nullptr;
    m_pNode = nullptr;
    m_nReserved1 = 0;
    m_bViewFlag1 = FALSE;
    m_bViewFlag2 = FALSE;
    m_nReserved2 = 0;
    // No column is remembered yet: the first vertical move takes the caret
    // node's own left edge.
    m_nRememberedX = -1;
    m_nReserved3 = 0;
}

void CEditCaret::PutBefore(CEditNode* node)
{
    ClearSelection();
    m_pNode = node;
    ForgetColumn();
}

CEditNode* CEditCaret::GetHolder() const
{
    if (!m_pNode)
        return nullptr;
    CEditNode* parent = m_pNode->GetEditParent();
    return parent ? parent : m_pNode;
}

CEditNode* CEditCaret::MoveLeft(BOOL extend)
{
    CEditNode* holder = GetHolder();
    return holder ? holder->CaretLeft(this, extend) : nullptr;
}

CEditNode* CEditCaret::MoveRight(BOOL extend)
{
    CEditNode* holder = GetHolder();
    return holder ? holder->CaretRight(this, extend) : nullptr;
}

CEditNode* CEditCaret::MoveUp(BOOL extend)
{
    CEditNode* holder = GetHolder();
    return holder ? holder->CaretUp(this, extend) : nullptr;
}

CEditNode* CEditCaret::MoveDown(BOOL extend)
{
    CEditNode* holder = GetHolder();
    return holder ? holder->CaretDown(this, extend) : nullptr;
}

CEditNode* CEditCaret::MoveHome(BOOL extend)
{
    CEditNode* holder = GetHolder();
    return holder ? holder->CaretHome(this, extend) : nullptr;
}

CEditNode* CEditCaret::MoveEnd(BOOL extend)
{
    CEditNode* holder = GetHolder();
    return holder ? holder->CaretEnd(this, extend) : nullptr;
}

void CEditCaret::ClearSelection()
{
    m_pAnchor = nullptr;
    m_pSelectionExtra = nullptr;
}

CEditNode* CEditCaret::GetSelectionParent() const
{
    return m_pNode ? m_pNode->GetEditParent() : nullptr;
}

BOOL CEditCaret::GetSelectionRange(int& start, int& end) const
{
    if (!m_pAnchor || !m_pNode)
        return FALSE;
    const CQVXMLNode* parent = m_pNode->GetParent();
    if (!parent || m_pAnchor->GetParent() != parent)
        return FALSE;
    const int anchorIndex = parent->IndexOfChild(m_pAnchor);
    const int caretIndex = parent->IndexOfChild(m_pNode);
    if (anchorIndex < 0 || caretIndex < 0)
        return FALSE;
    if (anchorIndex == caretIndex) {
        start = end = anchorIndex;
        return TRUE;
    }
    start = std::min(anchorIndex, caretIndex);
    end = std::max(anchorIndex, caretIndex) - 1;
    return TRUE;
}

BOOL CEditCaret::DeleteSelection(CEditUndoRecord* undo)
{
    int start = 0, end = 0;
    const BOOL hasRange = GetSelectionRange(start, end);
    ClearSelection();
    if (!hasRange)
        return FALSE;
    try {
        CEditNode* parent = GetSelectionParent();
        if (!parent)
            return FALSE;
        // The closing line end of the parent is never part of it.
        const int last = parent->GetChildCount() - 1;
        if (end >= last)
            end = last - 1;
        // Paragraphs selected whole are questions' parts: the root keeps
        // its questions whole and numbered.
        if (parent->m_nKind == kKindEditPrint)
            return static_cast<CEditPrint*>(parent)->DeleteSelectedChildren(start, end, this, undo);
        CEditNode* after = parent->GetEditChild(end + 1);
        m_pNode = after ? after : parent;
        ForgetColumn();
        if (end < start)
            return FALSE;

        std::vector<CEditNode*> selected;
        for (int i = start; i <= end; ++i)
            selected.push_back(parent->GetEditChild(i));
        const bool keepLineEnds =
            edit_tree::IsMathContent(parent) || parent->m_nKind == kKindEditKunten;
        BOOL removed = FALSE;
        for (CEditNode* node : selected) {
            if (!node || (keepLineEnds && edit_tree::IsLineEnd(node)))
                continue;
            auto* next = dynamic_cast<CEditNode*>(node->GetNextSibling());
            edit_tree::Remove(node, UndoId::RemoveDeleted, next ? next : m_pNode, undo);
            removed = TRUE;
        }
        return removed;
    } catch (...) {
        return FALSE;
    }
}

void CEditCaret::ApplyFontToSelection(const LOGFONTA& font, CEditUndoRecord* undo)
{
    int start = 0, end = 0;
    CEditNode* parent = GetSelectionParent();
    if (!parent || !GetSelectionRange(start, end))
        return;
    for (int i = start; i <= end; ++i) {
        if (CEditNode* node = parent->GetEditChild(i))
            node->SetLogFont(font, undo);
    }
}

void CEditCaret::SetFontFace(const char* face)
{
    FillLogFontFromFace(&m_logFont, face);
}

// ---------------------------------------------------------------- movement

void CEditCaret::BeginMove(BOOL extend)
{
    if (extend) {
        if (!m_pAnchor)
            m_pAnchor = m_pNode;
    } else {
        ClearSelection();
    }
}

CEditNode* CEditCaret::MoveTo(CEditNode* node, BOOL extend, BOOL horizontal)
{
    if (!node)
        return nullptr;
    m_pNode = node;
    if (extend && m_pAnchor && m_pAnchor->GetParent() != node->GetParent())
        m_pAnchor = node;
    if (horizontal)
        ForgetColumn();
    return node;
}

LONG CEditCaret::TakeColumn()
{
    if (m_nRememberedX < 0 && m_pNode)
        m_nRememberedX = m_pNode->CanvasBox().left;
    return m_nRememberedX;
}
