// The paragraphs of a worksheet built in memory, as the demonstrations and
// the sample-worksheet generator write them: question texts with their
// numbers, answer fields, answers and explanations, in the default faces of
// the writing direction at 10.5 pt (English upright).
#pragma once

#include "model/CEditPrint.h"
#include "model/CEditSentence.h"

#include <string_view>

class WorksheetParts {
public:
    static constexpr LONG kTextHeight = -371; // 10.5 pt

    // subNumberStyle: the style of sub-question numbers (main questions
    // are numbered in a frame).
    WorksheetParts(CEditPrint& root, bool vertical, LONG subNumberStyle);

    // Characters in the default fonts (ASCII in the ASCII face); '\n' ends
    // a line. Appended before the container's last child when beforeLast.
    void AddText(CEditContainer& container, std::u16string_view text, bool beforeLast = false) const;
    // A paragraph of the given part of question mainNo (subNo 0: the main
    // question itself), numbered when it is a question text.
    CEditSentence* AddPart(LONG mainNo, LONG subNo, LONG partKind, std::u16string_view text);
    // A question with its answer field, answer and explanation.
    CEditSentence* AddQuestion(LONG mainNo, LONG subNo, std::u16string_view question, std::u16string_view field,
                               std::u16string_view answer, std::u16string_view explanation);

protected:
    CEditPrint& m_root;
    LOGFONTA m_textFont{};
    LOGFONTA m_asciiFont{};
    LONG m_subNumberStyle;
};
