// What decides whether a paragraph that moved up or down its column keeps
// its lines and its one box (CEditSentence::KeepsLinesWhenMoved), taken
// from the paragraph at once. While the paragraph does not change, the root
// keeps it beside its own record of the paragraph and answers the question
// for every new place without reading the paragraph again.
#pragma once

#include "platform/WinTypes.h"

struct ParagraphMoveState {
    // The kept lines stand for the body height and writing direction asked
    // for, and nothing forces the paragraph to break again.
    bool ready = false;
    bool oneBox = false;
    // The height left below its top that its breaking was dealt for, and
    // the lowest point its kept lines reach from the top of their box.
    LONG lastRemaining = 0;
    LONG reach = 0;

    // Whether it keeps its lines with remaining left below its new top.
    BOOL Keeps(LONG remaining) const;
};
