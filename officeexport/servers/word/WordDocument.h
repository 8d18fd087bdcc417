// The content of one document of the Word server: the page set-up and a
// body of paragraphs and tables, with the selection that the automation
// calls edit. Characters are kept one by one with an index into a table of
// run formats, so that typing, splitting paragraphs and selecting a span
// are simple; the writer joins equal neighbours into runs.
//
// A selection is a span in one story (the body or a table cell): from a
// paragraph and offset to a paragraph and offset. Typing replaces a span in
// one paragraph; font properties set on a collapsed selection apply to the
// next typed text, paragraph properties to every paragraph the selection
// touches; a new paragraph takes the format of the one it was split from.
// A page break is a character of its own, and the text after it starts a
// new paragraph, so pages are the parts of the body between page breaks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wordserver {

struct CharFormat {
    std::u16string face; // empty: the document's default face
    float size = 10.5f;  // points
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool subscript = false;
    bool superscript = false;
    bool border = false;   // a single box around the characters
    long underline = 0;    // Word's underline kinds (1 single, 3 double, ...)
    long colorIndex = 0;   // Word's colour index; 0 automatic
    long scaling = 100;    // per cent
    long shadingIndex = 0; // background colour index; 0 none
    long texture = 0;
    bool operator==(const CharFormat&) const = default;
};

struct ParaFormat {
    long alignment = 0;   // 0 left, 1 centre, 2 right, 3 justify, 4 distribute
    float leftIndent = 0; // points
    float rightIndent = 0;
    long lineSpacingRule = 0;   // 0 single ... 3 at least, 4 exactly, 5 multiple
    float lineSpacing = 12;     // points
    long baseLineAlignment = 4; // 0 top, 1 centre, 2 baseline, 3 far east, 4 automatic
    bool operator==(const ParaFormat&) const = default;
};

constexpr char16_t kPageBreak = u'\f';
constexpr char16_t kObjectMark = u'\xFFFC';

struct Ruby {
    std::u16string text;
    long alignment = 0; // Word's phonetic-guide alignment
    long raise = 0;
    long size = 5; // points
    std::u16string face;
};

struct Picture {
    std::vector<unsigned char> png;
    float width = 0; // points
    float height = 0;
};

struct Char {
    char16_t c = 0;
    int format = 0;   // index into the document's formats
    int ruby = -1;    // index into the document's rubies
    int picture = -1; // for kObjectMark: index into the document's pictures
};

struct Paragraph {
    ParaFormat format;
    std::vector<Char> chars;
};

struct Table;

// A paragraph, or a table when table is set.
struct Block {
    Paragraph paragraph;
    std::unique_ptr<Table> table;
};

using Story = std::vector<Block>;

struct Cell {
    Story story;
};

struct Table {
    int rows = 0;
    int columns = 0;
    std::vector<Cell> cells;         // row by row; never resized
    std::vector<float> rowHeights;   // points; 0 automatic
    std::vector<float> columnWidths; // points; 0 automatic
    float leftIndent = 0;
    bool vertical = false; // text runs top to bottom in the cells
    bool fitContents = false; // AutoFitBehavior 1: columns as wide as their text
    float cellPadding = -1;   // points on every side; negative: the default
    Story* parent = nullptr;
    Cell& At(int row, int column) { return cells[static_cast<size_t>(row * columns + column)]; }
};

struct PageSetup {
    float pageWidth = 595.3f; // points (A4)
    float pageHeight = 841.9f;
    float topMargin = 72;
    float bottomMargin = 72;
    float leftMargin = 90;
    float rightMargin = 90;
    float gutter = 0;
    float headerDistance = 36;
    float footerDistance = 36;
    long orientation = 0;
    long columns = 1;
    bool verticalText = false;
};

// A place in a story: the block and the offset in its paragraph.
struct Position {
    Story* story = nullptr;
    size_t block = 0;
    size_t offset = 0;
    bool operator==(const Position&) const = default;
};

struct Span {
    Position start;
    Position end;
    bool Collapsed() const { return start == end; }
};

class Document {
public:
    Document();

    PageSetup page;
    Story body;
    std::vector<CharFormat> formats;
    std::vector<Ruby> rubies;
    std::vector<Picture> pictures;

    // The selection and the format the next typed text takes.
    Span selection;
    CharFormat typingFormat;
    // Set when the selection is a whole phonetic guide just made: moving
    // from it passes the guide as one unit.
    bool selectionIsGuide = false;
    // The table and column a column selection stands in.
    Table* selectedTable = nullptr;
    int selectedColumn = -1;

    int FormatIndex(const CharFormat& format);
    Paragraph& ParagraphAt(const Position& position) { return (*position.story)[position.block].paragraph; }

    // Editing at the selection.
    void TypeText(std::u16string_view text);
    void TypeParagraph();
    void TypeBackspace();
    void InsertPageBreak();
    void InsertPicture(Picture picture);
    void DeleteSelection();

    // The whole body; the whole story of a cell.
    Span WholeBody();
    static Span WholeStory(Story& story);
    void Select(const Span& span);

    // Moves by characters; a non-collapsed selection first collapses
    // (forward to its end) as one unit. Returns the units moved.
    long MoveRight(long count);
    // Moves the start of the selection by count characters in its paragraph.
    long MoveStart(long count);
    // The start of page number page (pages end at page breaks); false when
    // the body has fewer pages.
    bool GoToPage(long page);

    // Every paragraph the span touches, in every cell of tables inside it.
    std::vector<Paragraph*> ParagraphsOf(const Span& span);
    void ApplyCharFormat(const Span& span, const std::function<void(CharFormat&)>& change);

    // Inserts a table at the span's start and returns it.
    Table& AddTable(const Span& at, int rows, int columns);
    // The table that holds the story, when it is a cell's.
    Table* TableOf(const Story* story);

private:
    void RefreshTypingFormat();
    // Moves a selection standing on a whole table to the paragraph after it.
    void LeaveTable();
    Paragraph& CurrentParagraph() { return ParagraphAt(selection.start); }
    void CollapseTo(const Position& position);
    bool StepRight(Position& position);
};

} // namespace wordserver
