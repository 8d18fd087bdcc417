// The main questions whose level an undo step's replay may change. A main
// question stands over sub-questions while a paragraph of one of them
// stands in the worksheet, and a replay moves only the paragraphs its step
// put in or took out: a main question keeps its level when a sub-question
// paragraph the step leaves alone stands beside those, and only where none
// does is the worksheet read for its own paragraphs. A step that puts in
// or takes out a main question's text moves the sub-questions after it to
// another main question without moving them: the worksheet is then read
// whole, before and after, as its renumbering reads it anyway. Watched
// before the replay, asked after it.
#pragma once

#include "platform/WinTypes.h"

#include <set>

class CEditNode;
class CEditPrint;
class CEditSentence;
class CEditUndoRecord;

class CQuestionLevelWatch {
public:
    // Before step is replayed on root.
    CQuestionLevelWatch(const CEditPrint& root, const CEditUndoRecord& step);

    // After the replay, the questions numbered: the own paragraphs (sub
    // number 0) of the main questions that came to stand over
    // sub-questions, or ceased to, in the worksheet.
    std::set<const CEditNode*> ParagraphsChangedLevel() const;

private:
    // The main numbers of the step's sub-question paragraphs in the
    // worksheet whose main question has no other sub-question paragraph.
    std::set<LONG> MainsHeldByTheStepAlone() const;
    bool HasOtherSubQuestionParagraph(const CEditSentence& paragraph) const;
    std::set<const CEditNode*> OwnParagraphsOf(const std::set<LONG>& mains) const;
    const CEditSentence* InWorksheet(const CEditNode* node) const;

    // Whether a paragraph of the step is a main question's text.
    bool MovesMainQuestionText() const;

    const CEditPrint& m_root;
    std::set<const CEditNode*> m_stepParagraphs;
    bool m_readWhole = false;
    // With m_readWhole: every part over sub-questions before the replay.
    std::set<const CEditNode*> m_wholeOverBefore;
    // Those of main questions over sub-questions before the replay whose
    // sub-questions the step alone held.
    std::set<const CEditNode*> m_overBefore;
};
