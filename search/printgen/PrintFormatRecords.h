// The page format and per-part layout records the print-format manager, its
// sheets, the format reader and the formatter share, and the paper table.
#pragma once

struct PageFormat {
    int paperSize = 0;    // 0 A4, 1 B4, 2 B5
    int orientation = 0;  // 0 portrait, 1 landscape
    int columns = 0;      // 0 one column, 1 two columns
    int marginTop = 10, marginBottom = 10, marginLeft = 10, marginRight = 10;  // mm
    int lineSpacing = 4;     // half points
    int letterSpacing = 0;   // points
    int fieldSequence = -1;  // -1 not set, 0 none, 1..3 grouping patterns
};

struct PartViewRow {
    int mainNo = 1;
    int subNo = 0;  // 0 the main question's own row
    int showQuestion = 1, showAnswerField = 1, showAnswer = 1, showExplanation = 1;
    int Shows(int part) const
    {
        const int flags[4] = {showQuestion, showAnswerField, showAnswer, showExplanation};
        return flags[part];
    }
    void SetShows(int part, int shown)
    {
        int* flags[4] = {&showQuestion, &showAnswerField, &showAnswer, &showExplanation};
        if (part >= 0 && part < 4)
            *flags[part] = shown;
    }
};

struct MainQuestionLayout {
    int mainNo = 0;
    int split = -1;  // percent of the movable range; -1 not set
};

struct QuestionKey {
    int key = 0;
    int seq = 0;
};

struct PartLayout {
    int mainNo = 0;
    int subNo = 0;
    int part = 0;      // 0 dai, 1 ran, 2 kai, 3 setsu, -1 unknown
    int width = -1;    // mm; -1 leave, 0 remove
    int visible = -1;  // 1 shown, 0 collapsed, -1 leave
};

// Height and width in millimetres, portrait, by paper size.
constexpr int kFormatPaperHeight[3] = {297, 364, 257};
constexpr int kFormatPaperWidth[3] = {210, 257, 182};

// The four parts of a question, in part order.
constexpr const char16_t* kFormatPartNames[4] = {u"dai", u"ran", u"kai", u"setsu"};
