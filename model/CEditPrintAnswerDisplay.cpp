// The answer display of questions put into the worksheet again: what the
// display was last set to for each kind of part, else what the questions
// that stayed show of it.
#include "model/CEditPrint.h"

#include "model/CEditSentence.h"
#include "model/CEditUndoRecord.h"
#include "model/QuestionLevelWatch.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace {

// The parts the answer display shows or hides.
bool IsDisplayedPart(const CEditSentence& paragraph)
{
    return paragraph.m_nPartKind >= CEditSentence::kPartAnswerField &&
           paragraph.m_nPartKind <= CEditSentence::kPartExplanation;
}

// What the parts of one kind and level show: bits of each value seen.
enum SeenDisplay : unsigned { kShownSeen = 1, kHiddenSeen = 2 };

// The worksheet's answer fields, answers and explanations, and the main
// questions under which sub-questions stand.
struct DisplayedParts {
    std::vector<CEditSentence*> parts;
    std::set<LONG> mainsWithSubs;

    // A part's place in the display: its kind, and whether it is a main
    // question's own standing over sub-questions.
    std::pair<LONG, bool> PlaceOf(const CEditSentence& part) const
    {
        return {part.m_nPartKind, part.m_nSubQuestionNo == 0 && mainsWithSubs.count(part.m_nMainQuestionNo) > 0};
    }
};

DisplayedParts DisplayedPartsOf(const CEditPrint& root)
{
    DisplayedParts displayed;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        CEditNode* child = root.GetEditChild(i);
        auto* paragraph = child && child->m_nKind == kKindEditSentence ? dynamic_cast<CEditSentence*>(child) : nullptr;
        if (!paragraph)
            continue;
        if (paragraph->m_nSubQuestionNo != 0)
            displayed.mainsWithSubs.insert(paragraph->m_nMainQuestionNo);
        if (IsDisplayedPart(*paragraph))
            displayed.parts.push_back(paragraph);
    }
    return displayed;
}

// Whether nodes hold an answer field, answer or explanation of root.
bool HasDisplayedPart(const CEditPrint& root, const std::set<const CEditNode*>& nodes)
{
    for (const CEditNode* node : nodes) {
        const auto* paragraph = node && node->m_nKind == kKindEditSentence && node->GetParent() == &root
                                    ? dynamic_cast<const CEditSentence*>(node)
                                    : nullptr;
        if (paragraph && IsDisplayedPart(*paragraph))
            return true;
    }
    return false;
}

} // namespace

std::set<const CEditNode*> CEditPrint::PartsOverSubQuestions() const
{
    const DisplayedParts displayed = DisplayedPartsOf(*this);
    std::set<const CEditNode*> over;
    for (const CEditSentence* part : displayed.parts) {
        if (displayed.PlaceOf(*part).second)
            over.insert(part);
    }
    return over;
}

std::vector<CPartDisplayChange> CEditPrint::ShowPartsAsTheWorksheetShows(const std::vector<CEditNode*>& blocks,
                                                                         const CQuestionLevelWatch* levels)
{
    // The parts placed anew: those put in, and those that stayed where a
    // main question came to stand over sub-questions or ceased to.
    std::set<const CEditNode*> placed(blocks.begin(), blocks.end());
    if (levels)
        placed.merge(levels->ParagraphsChangedLevel());
    return ShowPlacedPartsAsTheWorksheetShows(placed);
}

void CEditPrint::ShowPartsOfNewLevels(const std::set<const CEditNode*>& overSubQuestionsBefore, CEditUndoRecord* undo,
                                      const std::vector<CEditNode*>& blocks)
{
    std::set<const CEditNode*> placed(blocks.begin(), blocks.end());
    const std::set<const CEditNode*> overSubQuestions = PartsOverSubQuestions();
    std::set_symmetric_difference(overSubQuestionsBefore.begin(), overSubQuestionsBefore.end(),
                                  overSubQuestions.begin(), overSubQuestions.end(),
                                  std::inserter(placed, placed.end()));
    const std::vector<CPartDisplayChange> changes = ShowPlacedPartsAsTheWorksheetShows(placed);
    if (undo)
        undo->AddDisplayChanges(changes);
}

std::vector<CPartDisplayChange> CEditPrint::ShowPlacedPartsAsTheWorksheetShows(const std::set<const CEditNode*>& placed)
{
    using Rule = CAnswerDisplaySetting::Rule;
    if (!HasDisplayedPart(*this, placed))
        return {};
    const DisplayedParts displayed = DisplayedPartsOf(*this);
    const auto ruleOf = [this, &displayed](const CEditSentence& part) {
        const auto place = displayed.PlaceOf(part);
        return m_answerDisplay.RuleOf(place.first, place.second);
    };
    // Where the display was not set, what the parts that stayed in their
    // place show.
    std::map<std::pair<LONG, bool>, unsigned> seen;
    for (const CEditSentence* part : displayed.parts) {
        if (!placed.count(part))
            seen[displayed.PlaceOf(*part)] |= part->m_bHidden ? kHiddenSeen : kShownSeen;
    }
    std::vector<CPartDisplayChange> changes;
    std::vector<CEditSentence*> arranged;
    std::map<CEditSentence*, LONG> arrangedBefore;
    for (CEditSentence* part : displayed.parts) {
        if (!placed.count(part))
            continue;
        bool hide = false;
        switch (ruleOf(*part)) {
        case Rule::Shown: hide = false; break;
        case Rule::Hidden: hide = true; break;
        case Rule::Arranged:
            arranged.push_back(part);
            arrangedBefore[part] = part->m_bHidden;
            continue;
        case Rule::Mixed: continue;
        case Rule::Untold: {
            const auto found = seen.find(displayed.PlaceOf(*part));
            if (found == seen.end() || found->second == (kShownSeen | kHiddenSeen))
                continue;
            hide = found->second == kHiddenSeen;
            break;
        }
        }
        if ((part->m_bHidden != 0) == hide)
            continue;
        changes.push_back({part, part->m_bHidden, hide ? 2 : 0});
        part->m_bHidden = hide ? 2 : 0;
        part->MarkLayoutChanged();
    }
    // After the others: a main question's heading follows its shown
    // sub-questions.
    if (!arranged.empty() && ShowAsArranged(arranged)) {
        for (CEditSentence* part : arranged) {
            if (part->m_bHidden != arrangedBefore[part])
                changes.push_back({part, arrangedBefore[part], part->m_bHidden});
        }
    }
    return changes;
}
