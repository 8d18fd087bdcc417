#include "model/CEditCaret.h"

#include "model/CEditNode.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoRecord.h"
#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "model/EditFormat.h"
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
    m_pThroughLast = nullptr;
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
    DropAnchor();
    m_pNode = node;
    ForgetColumn();
    KeepInParagraph();
}

void CEditCaret::StepPastFloats()
{
    CEditNode* node = m_pNode;
    while (node && node->m_nKind == kKindEditFloat)
        node = dynamic_cast<CEditNode*>(node->GetNextSibling());
    if (node)
        m_pNode = node;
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
    DropAnchor();
    KeepInParagraph();
}

void CEditCaret::DropAnchor()
{
    m_pAnchor = nullptr;
    m_pThroughLast = nullptr;
}

namespace {

CEditNode* PrevBlock(const CEditNode* block)
{
    return dynamic_cast<CEditNode*>(block->GetPrevSibling());
}

CEditNode* NextBlock(const CEditNode* block)
{
    return dynamic_cast<CEditNode*>(block->GetNextSibling());
}

// The blocks of the root that text is typed into and shows in.
bool TakesTyping(const CEditNode* block, const std::set<CEditNode*>* passOver)
{
    return (block->m_nKind == kKindEditSentence || block->m_nKind == kKindEditGai) && block->IsVisible() &&
           !(passOver && passOver->count(const_cast<CEditNode*>(block)));
}

// The first caret stop of the first paragraph from child on, else the last
// caret stop of the nearest paragraph before it.
CEditNode* CaretStopNear(CEditNode* child)
{
    if (CEditNode* stop = CEditCaret::TypingStartFrom(child))
        return stop;
    CEditNode* before = PrevBlock(child);
    return before ? CEditCaret::TypingEndUpTo(before) : nullptr;
}

// The child of the root that holds node, or node itself; null outside a
// root.
CEditNode* BlockOf(CEditNode* node)
{
    for (CEditNode* parent = node->GetEditParent(); parent; parent = parent->GetEditParent()) {
        if (parent->m_nKind == kKindEditPrint)
            return node;
        node = parent;
    }
    return nullptr;
}

} // namespace

CEditNode* CEditCaret::TypingStartFrom(CEditNode* block, const std::set<CEditNode*>* passOver)
{
    for (CEditNode* c = block; c; c = NextBlock(c)) {
        CEditNode* stop = TakesTyping(c, passOver) ? c->FirstCaretLeaf() : nullptr;
        if (stop && stop != c)
            return stop;
    }
    return nullptr;
}

CEditNode* CEditCaret::TypingEndUpTo(CEditNode* block, const std::set<CEditNode*>* passOver)
{
    for (CEditNode* c = block; c; c = PrevBlock(c)) {
        CEditNode* stop = TakesTyping(c, passOver) ? c->LastCaretLeaf() : nullptr;
        if (stop && stop != c)
            return stop;
    }
    return nullptr;
}

CEditNode* CEditCaret::StopAfter(CEditNode* node)
{
    if (!node)
        return nullptr;
    const CEditNode* parent = node->GetEditParent();
    if (!parent || parent->m_nKind != kKindEditPrint) {
        CEditNode* next = NextBlock(node);
        return next ? next : node;
    }
    if (CEditNode* end = TypingEndUpTo(node))
        return end;
    CEditNode* next = NextBlock(node);
    return next ? TypingStartFrom(next) : nullptr;
}

void CEditCaret::KeepInParagraph()
{
    // Standing before one of the root's own blocks is a place for the end
    // of a selection of whole paragraphs only: without a selection a
    // character typed there would land between the paragraphs, where no
    // question holds it. Before a paragraph means at its start.
    if (m_pAnchor || !m_pNode)
        return;
    LeaveHiddenBlock();
    const CEditNode* parent = m_pNode->GetEditParent();
    if (!parent)
        return;
    // Before a table's cell is likewise a place for the end of a selection
    // of cells only: a character typed there would stand between the
    // cells, and the file holds nothing but cells in a table. Before a cell
    // means at its start. A ruby holds nothing but its base and its
    // reading, so before either of them means at its start too.
    if (parent->m_nKind == kKindEditTable || parent->m_nKind == kKindEditRuby) {
        CEditNode* leaf = m_pNode->FirstCaretLeaf();
        if (leaf && leaf != m_pNode) {
            m_pNode = leaf;
            ForgetColumn();
        }
        return;
    }
    if (parent->m_nKind != kKindEditPrint)
        return;
    if (CEditNode* stop = CaretStopNear(m_pNode)) {
        m_pNode = stop;
        ForgetColumn();
    }
}

BOOL CEditCaret::LeaveHiddenBlock()
{
    // A hidden leaf inside a shown paragraph (a points label, a question
    // number) is a place to type before: the text goes into the paragraph.
    CEditNode* block = m_pAnchor || !m_pNode ? nullptr : BlockOf(m_pNode);
    if (!block || block == m_pNode || block->IsVisible())
        return FALSE;
    CEditNode* stop = TypingEndUpTo(block);
    if (!stop)
        stop = TypingStartFrom(block);
    if (!stop)
        return FALSE;
    m_pNode = stop;
    ForgetColumn();
    return TRUE;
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
    end = std::max(anchorIndex, caretIndex);
    const CEditNode* holder = parent->AsEditNode();
    if ((!holder || holder->m_nKind != kKindEditTable) && !TakesLastChild(*parent, end))
        --end;
    return TRUE;
}

bool CEditCaret::TakesLastChild(const CQVXMLNode& parent, int index) const
{
    return m_pThroughLast && index == parent.GetChildCount() - 1 && parent.GetChildAt(index) == m_pThroughLast;
}

std::vector<CEditNode*> CEditCaret::SelectedNodes() const
{
    std::vector<CEditNode*> nodes;
    int start = 0, end = 0;
    CEditNode* parent = GetSelectionParent();
    if (!m_pAnchor || !parent || !GetSelectionRange(start, end))
        return nodes;
    if (parent->m_nKind == kKindEditPrint)
        return static_cast<CEditPrint*>(parent)->SelectedQuestionChildren(start, end);
    for (int i = start; i <= end && i < parent->GetChildCount(); ++i) {
        if (CEditNode* child = parent->GetEditChild(i))
            nodes.push_back(child);
    }
    return nodes;
}

namespace {

// A print file holds a floating block only where a line starts: the line
// end before a block that stays (it lies past the selection's last child)
// stays with it.
bool OpensKeptFloat(CEditNode* parent, int index, int last)
{
    const CEditNode* next = parent->GetEditChild(index + 1);
    return next && next->m_nKind == kKindEditFloat && index + 1 > last;
}

} // namespace

BOOL CEditCaret::DeleteSelection(CEditUndoRecord* undo)
{
    int start = 0, end = 0;
    const BOOL hasRange = GetSelectionRange(start, end);
    const bool takesLast = hasRange && m_pNode->GetParent() && TakesLastChild(*m_pNode->GetParent(), end);
    // The caret stays where the range was read until the range is removed.
    DropAnchor();
    if (!hasRange) {
        KeepInParagraph();
        return FALSE;
    }
    try {
        CEditNode* parent = GetSelectionParent();
        if (!parent)
            return FALSE;
        if (parent->m_nKind == kKindEditTable)
            return EmptySelectedCells(parent, start, end, undo);
        // The closing line end of the parent is never part of it, nor the
        // root's last block unless the selection names it.
        const int last = parent->GetChildCount() - 1;
        if (end >= last && !(takesLast && parent->m_nKind == kKindEditPrint))
            end = last - 1;
        // Paragraphs selected whole are questions' parts: the root keeps
        // its questions whole and numbered.
        if (parent->m_nKind == kKindEditPrint) {
            const BOOL removed = static_cast<CEditPrint*>(parent)->DeleteSelectedChildren(start, end, this, undo);
            KeepInParagraph();
            return removed;
        }
        CEditNode* after = parent->GetEditChild(end + 1);
        // A ruby is its base and its reading: the file writes its two
        // children as base and reading. Parts selected whole stay, and the
        // caret goes into the part after them, where typing lands in the
        // reading.
        if (parent->m_nKind == kKindEditRuby) {
            CEditNode* stop = after ? after->FirstCaretLeaf() : nullptr;
            if (stop && stop != after)
                m_pNode = stop;
            ForgetColumn();
            return FALSE;
        }
        m_pNode = after ? after : parent;
        ForgetColumn();
        if (end < start)
            return FALSE;

        const bool keepLineEnds =
            edit_tree::IsMathContent(parent) || parent->m_nKind == kKindEditKunten;
        std::vector<CEditNode*> selected;
        for (int i = start; i <= end; ++i) {
            CEditNode* node = parent->GetEditChild(i);
            if (node && edit_tree::IsLineEnd(node) && (keepLineEnds || OpensKeptFloat(parent, i, end)))
                continue;
            selected.push_back(node);
        }
        BOOL removed = FALSE;
        for (CEditNode* node : selected) {
            if (!node)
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

void CEditCaret::RemoveEmptiedFloat(CEditNode* block, bool preferPrevious, CEditUndoRecord* undo)
{
    if (!block || block->m_nKind != kKindEditFloat || block->GetChildCount() > 1 || !block->GetParent())
        return;
    if (m_pNode && (m_pNode == block || block->IsAncestorOf(m_pNode))) {
        auto* previous = dynamic_cast<CEditNode*>(block->GetPrevSibling());
        auto* next = dynamic_cast<CEditNode*>(block->GetNextSibling());
        CEditNode* target = preferPrevious ? (previous ? previous : next) : (next ? next : previous);
        if (!target)
            return;
        m_pNode = target;
    }
    edit_tree::RemoveInPlace(block, undo);
}

BOOL CEditCaret::EmptySelectedCells(CEditNode* table, int start, int end, CEditUndoRecord* undo)
{
    // A table's cells make its grid, and the file writes every child of a
    // table as a cell: selected cells stay, and what they hold goes as
    // other selected nodes do, up to the line end that closes each cell.
    // The caret goes into the first of them, where typing over the
    // selection lands in a cell.
    BOOL removed = FALSE;
    for (int i = start; i <= end; ++i) {
        CEditNode* cell = table->GetEditChild(i);
        while (cell && cell->GetChildCount() > 1) {
            CEditNode* node = cell->GetEditChild(0);
            if (!node)
                break;
            edit_tree::Remove(node, UndoId::RemoveDeleted, cell->GetEditChild(1), undo);
            removed = TRUE;
        }
    }
    CEditNode* first = table->GetEditChild(start);
    CEditNode* stop = first ? first->FirstCaretLeaf() : nullptr;
    if (stop && stop != first)
        m_pNode = stop;
    ForgetColumn();
    return removed;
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

void CEditCaret::TakeTypingFormat(const EditFormat& format)
{
    m_logFont = format.m_logFont;
    m_crColor = format.m_crColor;
    m_crBackground = format.m_crBackground;
    m_nFontStretch = format.m_nFontStretch;
    m_nBaselineShift = format.m_nBaselineShift;
    m_nBorderKind = format.m_nBorderKind;
    m_nBorderWidth = format.m_nBorderWidth;
}

void CEditCaret::GiveTypingFormat(EditFormat& format) const
{
    format.m_logFont = m_logFont;
    format.m_crColor = m_crColor;
    format.m_crBackground = m_crBackground;
    format.m_nFontStretch = m_nFontStretch;
    format.m_nBaselineShift = m_nBaselineShift;
    format.m_nBorderKind = m_nBorderKind;
    format.m_nBorderWidth = m_nBorderWidth;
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
