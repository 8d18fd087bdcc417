// How the worksheet's answer display was last set, for each kind of part
// (answer field, answer, explanation; a main question's own parts under
// which sub-questions stand apart from the others, as the display's
// presets treat them): what a part put back into the worksheet by undo,
// redo or paste takes, also where no part of its kind stayed to show it.
#pragma once

#include "platform/WinTypes.h"

#include <array>
#include <vector>

class CAnswerDisplaySetting {
public:
    enum class Rule {
        Untold,   // not set since the worksheet opened: the parts that stayed tell
        Shown,
        Hidden,
        Mixed,    // set apart question by question: each part keeps its own
        Arranged, // as the separate answer sheet's arrangement shows parts
    };
    // One check of the display command: the part of kind (2 to 4) of one
    // question, a main question's own over sub-questions or not.
    struct Choice {
        LONG kind = 0;
        bool mainOverSubs = false;
        bool hidden = false;
    };

    Rule RuleOf(LONG kind, bool mainOverSubs) const
    {
        return IsKind(kind) ? m_rules[Slot(kind, mainOverSubs)] : Rule::Untold;
    }
    // The display command set these: each kind and level it chose for
    // takes Shown, Hidden or Mixed; one it did not choose for keeps its
    // rule. TRUE when a rule changed.
    BOOL SetByChoices(const std::vector<Choice>& choices)
    {
        std::array<unsigned, kSlots> seen{};
        for (const Choice& choice : choices) {
            if (IsKind(choice.kind))
                seen[Slot(choice.kind, choice.mainOverSubs)] |= choice.hidden ? kHiddenSeen : kShownSeen;
        }
        BOOL changed = FALSE;
        for (size_t slot = 0; slot < kSlots; ++slot) {
            if (seen[slot] == 0)
                continue;
            const Rule rule = seen[slot] == kShownSeen ? Rule::Shown
                              : seen[slot] == kHiddenSeen ? Rule::Hidden
                                                          : Rule::Mixed;
            changed = changed || m_rules[slot] != rule;
            m_rules[slot] = rule;
        }
        return changed;
    }
    void SetAll(Rule rule) { m_rules.fill(rule); }

private:
    static constexpr size_t kSlots = 6;
    enum SeenDisplay : unsigned { kShownSeen = 1, kHiddenSeen = 2 };

    static bool IsKind(LONG kind) { return kind >= 2 && kind <= 4; }
    static size_t Slot(LONG kind, bool mainOverSubs) { return size_t(kind - 2) * 2 + (mainOverSubs ? 1 : 0); }

    std::array<Rule, kSlots> m_rules{};
};
