// The answer display of questions put into the worksheet again: what the
// display was last set to for each kind of part, else what the questions
// that stayed show of it.
#include "model/CEditPrint.h"

#include "model/CEditSentence.h"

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

} // namespace

BOOL CEditPrint::ShowPartsAsTheWorksheetShows(const std::vector<CEditNode*>& blocks)
{
    using Rule = CAnswerDisplaySetting::Rule;
    const std::set<const CEditNode*> putIn(blocks.begin(), blocks.end());
    std::vector<CEditSentence*> parts;
    std::set<LONG> mainsWithSubs;
    for (int i = 0; i < GetChildCount(); ++i) {
        CEditNode* child = GetEditChild(i);
        auto* paragraph = child && child->m_nKind == kKindEditSentence ? dynamic_cast<CEditSentence*>(child) : nullptr;
        if (!paragraph)
            continue;
        if (paragraph->m_nSubQuestionNo != 0)
            mainsWithSubs.insert(paragraph->m_nMainQuestionNo);
        if (IsDisplayedPart(*paragraph))
            parts.push_back(paragraph);
    }
    // A part's place in the display: its kind, and whether it is a main
    // question's own standing over sub-questions.
    const auto placeOf = [&mainsWithSubs](const CEditSentence& part) {
        return std::make_pair(part.m_nPartKind,
                              part.m_nSubQuestionNo == 0 && mainsWithSubs.count(part.m_nMainQuestionNo) > 0);
    };
    const auto ruleOf = [this, &placeOf](const CEditSentence& part) {
        const auto place = placeOf(part);
        return m_answerDisplay.RuleOf(place.first, place.second);
    };
    // Where the display was not set, what the parts that stayed show.
    std::map<std::pair<LONG, bool>, unsigned> seen;
    for (const CEditSentence* part : parts) {
        if (!putIn.count(part))
            seen[placeOf(*part)] |= part->m_bHidden ? kHiddenSeen : kShownSeen;
    }
    BOOL changed = FALSE;
    std::vector<CEditSentence*> arranged;
    for (CEditSentence* part : parts) {
        if (!putIn.count(part))
            continue;
        bool hide = false;
        switch (ruleOf(*part)) {
        case Rule::Shown: hide = false; break;
        case Rule::Hidden: hide = true; break;
        case Rule::Arranged: arranged.push_back(part); continue;
        case Rule::Mixed: continue;
        case Rule::Untold: {
            const auto found = seen.find(placeOf(*part));
            if (found == seen.end() || found->second == (kShownSeen | kHiddenSeen))
                continue;
            hide = found->second == kHiddenSeen;
            break;
        }
        }
        if ((part->m_bHidden != 0) == hide)
            continue;
        part->m_bHidden = hide ? 2 : 0;
        part->MarkLayoutChanged();
        changed = TRUE;
    }
    // After the others: a main question's heading follows its shown
    // sub-questions.
    if (!arranged.empty() && ShowAsArranged(arranged))
        changed = TRUE;
    return changed;
}
