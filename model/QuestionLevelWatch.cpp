#include "model/QuestionLevelWatch.h"

#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoRecord.h"

#include <algorithm>
#include <iterator>

CQuestionLevelWatch::CQuestionLevelWatch(const CEditPrint& root, const CEditUndoRecord& step) : m_root(root)
{
    for (int i = 0; i < step.GetCount(); ++i) {
        const CEditUndoItem* item = step.GetItem(i);
        if (item && (item->IsInsertion() || item->IsRemoval()) && item->m_pNode &&
            item->m_pNode->m_nKind == kKindEditSentence)
            m_stepParagraphs.insert(item->m_pNode);
    }
    m_readWhole = MovesMainQuestionText();
    if (m_readWhole)
        m_wholeOverBefore = root.PartsOverSubQuestions();
    else
        m_overBefore = OwnParagraphsOf(MainsHeldByTheStepAlone());
}

bool CQuestionLevelWatch::MovesMainQuestionText() const
{
    for (const CEditNode* node : m_stepParagraphs) {
        const auto* paragraph = dynamic_cast<const CEditSentence*>(node);
        if (paragraph && paragraph->m_nPartKind == CEditSentence::kPartQuestion && paragraph->m_nSubQuestionNo == 0)
            return true;
    }
    return false;
}

std::set<const CEditNode*> CQuestionLevelWatch::ParagraphsChangedLevel() const
{
    if (m_readWhole) {
        const std::set<const CEditNode*> wholeOverAfter = m_root.PartsOverSubQuestions();
        std::set<const CEditNode*> changed;
        std::set_symmetric_difference(m_wholeOverBefore.begin(), m_wholeOverBefore.end(), wholeOverAfter.begin(),
                                      wholeOverAfter.end(), std::inserter(changed, changed.end()));
        std::erase_if(changed, [this](const CEditNode* part) { return !InWorksheet(part); });
        return changed;
    }
    const std::set<const CEditNode*> overAfter = OwnParagraphsOf(MainsHeldByTheStepAlone());
    std::set<const CEditNode*> changed;
    for (const CEditNode* paragraph : overAfter) {
        if (!m_overBefore.count(paragraph))
            changed.insert(paragraph);
    }
    // A main question whose sub-questions the step alone held before, and
    // holds none of now, holds none at all: the others stayed without.
    for (const CEditNode* paragraph : m_overBefore) {
        if (!overAfter.count(paragraph) && InWorksheet(paragraph))
            changed.insert(paragraph);
    }
    return changed;
}

std::set<LONG> CQuestionLevelWatch::MainsHeldByTheStepAlone() const
{
    std::set<LONG> alone;
    std::set<LONG> kept;
    for (const CEditNode* node : m_stepParagraphs) {
        const CEditSentence* paragraph = InWorksheet(node);
        if (!paragraph || paragraph->m_nSubQuestionNo == 0)
            continue;
        const LONG mainNo = paragraph->m_nMainQuestionNo;
        if (alone.count(mainNo) || kept.count(mainNo))
            continue;
        (HasOtherSubQuestionParagraph(*paragraph) ? kept : alone).insert(mainNo);
    }
    return alone;
}

// Sought outwards from paragraph: its question's other paragraphs stand
// beside it, in the arranged regions at most a region away.
bool CQuestionLevelWatch::HasOtherSubQuestionParagraph(const CEditSentence& paragraph) const
{
    const int at = m_root.IndexOfChild(&paragraph);
    const int count = m_root.GetChildCount();
    for (int distance = 1; at - distance >= 0 || at + distance < count; ++distance) {
        for (const int index : {at - distance, at + distance}) {
            if (index < 0 || index >= count)
                continue;
            const CEditSentence* other = InWorksheet(m_root.GetEditChild(index));
            if (other && other->m_nSubQuestionNo != 0 &&
                other->m_nMainQuestionNo == paragraph.m_nMainQuestionNo && !m_stepParagraphs.count(other))
                return true;
        }
    }
    return false;
}

std::set<const CEditNode*> CQuestionLevelWatch::OwnParagraphsOf(const std::set<LONG>& mains) const
{
    std::set<const CEditNode*> own;
    if (mains.empty())
        return own;
    for (int i = 0; i < m_root.GetChildCount(); ++i) {
        const CEditSentence* paragraph = InWorksheet(m_root.GetEditChild(i));
        if (paragraph && paragraph->m_nSubQuestionNo == 0 && mains.count(paragraph->m_nMainQuestionNo))
            own.insert(paragraph);
    }
    return own;
}

// A question paragraph: a paragraph among the worksheet's own children.
const CEditSentence* CQuestionLevelWatch::InWorksheet(const CEditNode* node) const
{
    if (!node || node->m_nKind != kKindEditSentence || node->GetParent() != &m_root)
        return nullptr;
    return dynamic_cast<const CEditSentence*>(node);
}
