// The two fragments of one question part as a bank stores them: the data
// (the part's content elements: its number, text runs, in-sentence answers
// and pictures) and the template (an XSL-FO block container laying them
// out, one block a line, addressing each element by its index). Texts are
// UTF-8; English and Japanese stretches become runs of their own fonts.
#pragma once

#include <string>

class PartFragments {
public:
    enum class Number { None, Main, Sub };
    enum class Style {
        Plain,        // question text
        Instruction,  // a main question's instruction
        Underlined,   // the compared sound of a pronunciation question
        Box,          // a ruled box to write the answer in
        Answer,       // the answer part, in red
        Explanation,  // the explanation part, smaller
    };

    // The part starts with its main-question or sub-question number.
    explicit PartFragments(Number number = Number::None);

    // Starts the next line.
    void NewLine();
    // Adds text in a style.
    void Add(const std::string& text, Style style = Style::Plain);
    // Adds an in-sentence answer: shown on the answer key, a blank of the
    // same width on the student's copy.
    void AddBlank(const std::string& answer);
    // Adds a picture by its side-file name, millimetres wide and high.
    void AddPicture(const std::string& file, int millimetres);

    const std::string& Data() const { return m_data; }
    std::string Template() const { return "<fo:block-container><fo:block>" + m_layout + "</fo:block></fo:block-container>"; }

private:
    void AddRun(const std::string& text, bool english, Style style);
    static std::string InlineOpen(bool english, Style style);

    std::string m_data;
    std::string m_layout;
    int m_runs = 0;
    int m_blanks = 0;
    int m_pictures = 0;
};
