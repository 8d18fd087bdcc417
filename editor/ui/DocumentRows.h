// The plain row records that document commands and their dialogs exchange:
// the command builds the rows from the worksheet, the dialog edits its own
// copy and gives it back after OK.
#pragma once

#include <cstdint>

// One row of the points settings: a main question's row (sub number 0)
// followed by the rows of its sub-questions.
struct HAITEN_ROW {
    std::int32_t mainNo = 0;
    std::int32_t subNo = 0;
    std::int32_t type = 1;      // 1..4
    std::int32_t show = 0;
    std::int32_t each = 0;
    std::int32_t count = 0;
    std::int32_t total = 0;
    std::int32_t subCount = 0;  // main rows: the number of sub-questions
};

// One row of the answer visibility table: 0 shown, 2 hidden (a part that
// does not exist reads as 0).
struct ANSWER_VISIBILITY_ROW {
    std::int32_t mainNo = 0;
    std::int32_t subNo = 0;
    std::int32_t fieldVisibility = 0;
    std::int32_t answerVisibility = 0;
    std::int32_t explanationVisibility = 0;
};
