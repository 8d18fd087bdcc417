#include "model/CEditUndoReplay.h"

#include "model/CEditCR.h"
#include "model/CEditCaret.h"
#include "model/CEditNode.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"

#include <set>
#include <vector>

namespace {

struct IntegerProperty {
    DWORD id;
    DWORD kind;
    CEditUndoReplay::IntegerPropertySetter setter;
};

std::vector<IntegerProperty>& IntegerProperties()
{
    static std::vector<IntegerProperty> properties;
    return properties;
}

// The height as the font-size setter stores it.
LONG NegativeHeight(LONG height)
{
    return height < 0 ? height : -height;
}

} // namespace

// The text a replay puts into the tree: the nodes it puts in that were not
// in the tree before it. A node it takes out and puts in again only moves
// (a question moved up and down).
class CEditUndoReplay::PutInText {
public:
    void TakenOut(CEditNode* node)
    {
        m_takenOut.insert(node);
        m_nodes.erase(node);
    }
    void PutIn(CEditNode* node)
    {
        if (m_takenOut.count(node))
            return;
        if (!m_first)
            m_first = node;
        m_nodes.insert(node);
    }
    // The nodes put in, in no particular order.
    std::vector<CEditNode*> Nodes() const { return {m_nodes.begin(), m_nodes.end()}; }
    // The last sibling of the run of nodes put in that begins with the
    // first one put in: undo meets the newest item first (after a cut
    // undone, the first text put back), redo the oldest. Null when none
    // stands in the tree.
    CEditNode* EndOfFirstRun() const
    {
        if (!m_first || !m_nodes.count(m_first) || !m_first->GetParent())
            return nullptr;
        CEditNode* end = m_first;
        for (auto* next = dynamic_cast<CEditNode*>(end->GetNextSibling()); next && m_nodes.count(next);
             next = dynamic_cast<CEditNode*>(next->GetNextSibling()))
            end = next;
        return end;
    }

private:
    CEditNode* m_first = nullptr;
    std::set<CEditNode*> m_nodes;
    std::set<CEditNode*> m_takenOut;
};

CEditUndoReplay::CEditUndoReplay(CEditUndoHistory& history) : m_history(history) {}

void CEditUndoReplay::RegisterIntegerProperty(DWORD id, DWORD kind, IntegerPropertySetter setter)
{
    for (IntegerProperty& property : IntegerProperties()) {
        if (property.id == id && property.kind == kind) {
            property.setter = setter;
            return;
        }
    }
    IntegerProperties().push_back({id, kind, setter});
}

CEditUndoReplayResult CEditUndoReplay::Undo(CEditUndoRecord& step)
{
    return Replay(step, Direction::Undo);
}

CEditUndoReplayResult CEditUndoReplay::Redo(CEditUndoRecord& step)
{
    return Replay(step, Direction::Redo);
}

CEditUndoReplayResult CEditUndoReplay::UndoNext()
{
    CEditUndoRecord* step = m_history.NextUndoRecord();
    return step ? Undo(*step) : CEditUndoReplayResult{};
}

CEditUndoReplayResult CEditUndoReplay::RedoNext()
{
    CEditUndoRecord* step = m_history.NextRedoRecord();
    return step ? Redo(*step) : CEditUndoReplayResult{};
}

CEditUndoReplayResult CEditUndoReplay::Replay(CEditUndoRecord& step, Direction direction)
{
    CEditUndoReplayResult result;
    result.replayed = TRUE;
    result.completed = TRUE;
    PutInText putIn;
    const int count = step.GetCount();
    for (int n = 0; n < count; ++n) {
        const int index = direction == Direction::Undo ? count - 1 - n : n;
        if (ApplyItem(*step.GetItem(index), direction, result, putIn))
            result.changed = TRUE;
        else
            result.completed = FALSE;
    }
    // Before the caret's place is sought: parts hidden now take no caret.
    if (m_putBackDisplay) {
        if (m_history.MissedAnswerDisplayChange(step))
            step.SetReplayDisplayChanges(m_putBackDisplay(putIn.Nodes()));
        else
            step.TakeBackReplayDisplayChanges();
        m_history.SeeAnswerDisplay(step);
    }
    // After the text put in, also where nothing follows it but hidden
    // parts, a page break or the worksheet's end.
    if (CEditNode* end = putIn.EndOfFirstRun())
        result.caretNode = CEditCaret::StopAfter(end);
    step.ReplayParagraphMarks(direction == Direction::Undo);
    result.putIn = putIn.Nodes();
    return result;
}

bool CEditUndoReplay::ApplyItem(const CEditUndoItem& item, Direction direction, CEditUndoReplayResult& result,
                                PutInText& putIn)
{
    if (item.IsInsertion() || item.IsRemoval()) {
        if (!ApplyStructural(item, direction, putIn))
            return false;
        // Without text put in, the caret goes where the step's last change
        // stands: undo meets the newest item first, redo last.
        if (direction == Direction::Redo || !result.caretNode)
            result.caretNode = item.m_pSecondNode;
        return true;
    }
    if (item.m_nId == UndoId::LeaveEditMode || item.m_nId == UndoId::EnterNameBoxMode)
        return ApplyViewMode(item, direction);
    return ApplyProperty(item, direction);
}

// ---------------------------------------------------------------- structure

bool CEditUndoReplay::ApplyStructural(const CEditUndoItem& item, Direction direction, PutInText& putIn)
{
    CEditNode* node = item.m_pNode;
    if (!node)
        return false;
    // Undoing an insertion and redoing a removal take the node out;
    // the other two put it back where it stood.
    const bool takeOut = item.IsInsertion() == (direction == Direction::Undo);
    const bool pageNameBox =
        item.m_nId == UndoId::InsertPageNameBox || item.m_nId == UndoId::RemovePageNameBox;
    switch (item.m_nId) {
    case UndoId::InsertBefore:
    case UndoId::InsertAtIndex:
    case UndoId::InsertPageNameBox:
    case UndoId::RemoveBefore:
    case UndoId::RemoveDeleted:
    case UndoId::RemoveAtIndex:
    case UndoId::RemovePageNameBox:
        break;
    default:
        return false;
    }
    if (takeOut) {
        TakeOut(node);
    } else {
        const bool atIndex = item.m_nId == UndoId::InsertAtIndex || item.m_nId == UndoId::RemoveAtIndex ||
                             pageNameBox;
        const bool putBack = atIndex ? PutAtIndex(item) : PutBefore(node, item.m_pSecondNode);
        if (!putBack) {
            // Left out of the tree: it must not be lost.
            m_history.DeferNodeDeletion(node);
            return false;
        }
    }
    if (pageNameBox)
        SetPageFlag(item.m_nOldValue, takeOut ? FALSE : TRUE);
    else if (takeOut)
        putIn.TakenOut(node);
    else
        putIn.PutIn(node);
    return true;
}

void CEditUndoReplay::TakeOut(CEditNode* node)
{
    node->Detach();
    m_history.DeferNodeDeletion(node);
}

bool CEditUndoReplay::PutBefore(CEditNode* node, CEditNode* secondNode)
{
    if (!secondNode || secondNode == node)
        return false;
    CQVXMLNode* parent = secondNode->GetParent();
    if (!parent)
        return false;
    secondNode->InsertBefore(node);
    return node->GetParent() == parent;
}

bool CEditUndoReplay::PutAtIndex(const CEditUndoItem& item)
{
    if (!item.m_pParent)
        return false;
    item.m_pParent->InsertChildAt(item.m_nIndex, item.m_pNode);
    return item.m_pNode->GetParent() == item.m_pParent;
}

void CEditUndoReplay::SetPageFlag(LONG pageIndex, BOOL set)
{
    if (m_setPageFlag)
        m_setPageFlag(pageIndex, set);
}

// ---------------------------------------------------------------- the view's mode

bool CEditUndoReplay::ApplyViewMode(const CEditUndoItem& item, Direction direction)
{
    const LONG mode = direction == Direction::Undo ? item.m_nOldValue : item.m_nNewValue;
    const bool needsNameBox =
        mode == CEditViewMode::kNameBox || (item.m_nId == UndoId::EnterNameBoxMode && direction == Direction::Redo);
    if (needsNameBox && (!item.m_pNode || item.m_pNode->m_nKind != kKindEditKimeiran))
        return false;
    if (m_viewMode) {
        m_viewMode->mode = mode;
        m_viewMode->nameBox = mode == CEditViewMode::kNameBox ? item.m_pNode : nullptr;
    }
    return true;
}

// ---------------------------------------------------------------- properties

bool CEditUndoReplay::ApplyIntegerProperty(CEditNode* node, DWORD id, LONG value)
{
    for (const IntegerProperty& property : IntegerProperties()) {
        if (property.id == id && property.kind == node->m_nKind && property.setter) {
            property.setter(node, value);
            break;
        }
    }
    return true;
}

bool CEditUndoReplay::ApplyProperty(const CEditUndoItem& item, Direction direction)
{
    CEditNode* node = item.m_pNode;
    if (!node)
        return false;
    const bool undo = direction == Direction::Undo;
    const LONG value = undo ? item.m_nOldValue : item.m_nNewValue;
    const CEditUndoValues& values = item.Values();
    switch (item.m_nId) {
    case UndoId::AreaWidth: node->ChangeFormat()->m_nAreaWidth = value; break;
    case UndoId::FontCellSize: {
        const SIZE size = undo ? values.m_oldSize : values.m_newSize;
        EditFormat format = node->Format();
        format.m_logFont.lfWidth = size.cx;
        format.m_logFont.lfHeight = undo ? size.cy : NegativeHeight(size.cy);
        node->SetFormat(format);
        break;
    }
    case UndoId::Weight: node->ChangeFormat()->m_logFont.lfWeight = value; break;
    case UndoId::Italic: node->ChangeFormat()->m_logFont.lfItalic = static_cast<BYTE>(value); break;
    case UndoId::Face:
    case UndoId::LogFont: node->ChangeFormat()->m_logFont = undo ? values.m_oldFont : values.m_newFont; break;
    case UndoId::Color: node->ChangeFormat()->m_crColor = static_cast<COLORREF>(value); break;
    case UndoId::Background: node->ChangeFormat()->m_crBackground = static_cast<COLORREF>(value); break;
    case UndoId::BackgroundPattern: node->ChangeFormat()->m_nBackgroundPattern = value; break;
    case UndoId::StretchExpanded:
    case UndoId::StretchCondensed: node->ChangeFormat()->m_nFontStretch = value; break;
    case UndoId::BaselineSubscript:
    case UndoId::BaselineSuperscript: node->ChangeFormat()->m_nBaselineShift = value; break;
    case UndoId::UnderlineKind: node->ChangeFormat()->m_nUnderlineKind = value; break;
    case UndoId::UnderlineWidth: node->ChangeFormat()->m_nUnderlineWidth = value; break;
    case UndoId::LineThroughKind: node->ChangeFormat()->m_nLineThroughKind = value; break;
    case UndoId::LineThroughWidth: node->ChangeFormat()->m_nLineThroughWidth = value; break;
    case UndoId::BorderKind: node->ChangeFormat()->m_nBorderKind = value; break;
    case UndoId::BorderWidth: node->ChangeFormat()->m_nBorderWidth = value; break;
    case UndoId::BeforeEdgeKind: node->ChangeFormat()->m_nBeforeEdgeKind = value; break;
    case UndoId::BeforeEdgeWidth: node->ChangeFormat()->m_nBeforeEdgeWidth = value; break;
    case UndoId::AfterEdgeKind: node->ChangeFormat()->m_nAfterEdgeKind = value; break;
    case UndoId::AfterEdgeWidth: node->ChangeFormat()->m_nAfterEdgeWidth = value; break;
    case UndoId::TextAlign:
        // Only a text line end carries an alignment.
        if (auto* lineEnd = dynamic_cast<CEditCR*>(node))
            lineEnd->m_nTextAlign = value;
        break;
    case UndoId::KanbunType: ApplyIntegerProperty(node, item.m_nId, value); break;
    case UndoId::KasenStyle: node->ChangeFormat()->m_nKasenStyle = value; break;
    case UndoId::KasenFontSize: node->ChangeFormat()->m_nKasenFontSize = value; break;
    case UndoId::KasenFaceName: node->ChangeFormat()->SetLabelFaceName(undo ? values.m_strOld : values.m_strNew); break;
    case UndoId::KasenForcedNumber: node->ChangeFormat()->m_nKasenForcedNumber = value; break;
    case UndoId::KasenLabel: node->ChangeFormat()->m_strKasenLabel = undo ? values.m_wstrOld : values.m_wstrNew; break;
    default: return false;
    }
    node->MarkLayoutChanged();
    return true;
}
