// The answer display of questions put into the worksheet again: what the
// questions that stayed show of each part.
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
    std::map<std::pair<LONG, bool>, unsigned> seen;
    for (const CEditSentence* part : parts) {
        if (!putIn.count(part))
            seen[placeOf(*part)] |= part->m_bHidden ? kHiddenSeen : kShownSeen;
    }
    BOOL changed = FALSE;
    for (CEditSentence* part : parts) {
        const auto found = seen.find(placeOf(*part));
        if (!putIn.count(part) || found == seen.end() || found->second == (kShownSeen | kHiddenSeen))
            continue;
        const bool hide = found->second == kHiddenSeen;
        if ((part->m_bHidden != 0) == hide)
            continue;
        part->m_bHidden = hide ? 2 : 0;
        part->MarkLayoutChanged();
        changed = TRUE;
    }
    return changed;
}
