// The document of the in-process Ichitaro server, as Ichitaro's calls
// address it: lines of half-width columns grouped into pages by the page
// breaks the writer puts where the worksheet's pages begin (the document
// style's lines per page is no limit: the worksheet's pages are), a cursor moved to a page, line and column, runs of
// characters with the input attributes of the moment they were typed,
// ruled boxes drawn between two corners, pictures in frames and ruby over a
// selection.
//
// A line ends only where a return or a page break was inserted, so each
// line is a paragraph of the saved document; the boxes drawn around lines
// become tables holding the text typed inside them.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace taroserver {

struct RunFormat {
    bool bold = false;
    bool italic = false;
    std::u16string colour = u"R0G0B0"; // "R<r>G<g>B<b>"
    long underline = 0; // Ichitaro's decoration codes
    long strike = 0;
    bool box = false;
    std::u16string face = u"ＭＳ 明朝";
    double size = 10.5; // points
    long position = 0; // 0 on the line, 1 lowered (subscript), 2 raised (superscript)
    bool operator==(const RunFormat&) const = default;
};

struct Frame {
    std::vector<unsigned char> bytes; // the picture file
    std::string mime; // "image/jpeg", "image/png"
    double width = 0; // points at 100 %
    double height = 0;
    long zoomX = 100;
    long zoomY = 100;
    std::string mathml; // a formula: its MathML, the picture standing in for it
};

struct Cell {
    char16_t c = u' ';
    int format = 0;
    int ruby = -1; // index into the rubies
    int frame = -1; // a frame standing at this place (c unused)
    int width = 1; // half-width columns; 0 for a frame, which floats
};

struct Line {
    std::vector<Cell> cells;
    long alignment = -1; // 0 left, 1 centre, 2 right; -1 as the style
    long indent = 0; // millimetres
    bool pageBreakBefore = false;
};

// A ruled box between two corners: text lines top + 1 .. bottom, columns
// left + 1 .. right - 1 (line indexes of the document, columns from 1).
struct Box {
    int top = 0, bottom = 0;
    long left = 0, right = 0;
};

struct Position {
    long page = 1, line = 1, column = 1;
};

struct PageStyle {
    long charactersPerLine = 40;
    long linesPerPage = 40;
    double characterPitch = 0; // points added between characters
    double linePitch = 0; // points between lines
    bool vertical = false;
    double paperWidth = 210, paperHeight = 297; // millimetres
    long marginTop = 20, marginBottom = 20, marginLeft = 20, marginRight = 20;
    long columns = 1;
    // The document's fonts and the page number's form ("- ? -": ? stands for
    // the number; empty for none).
    std::u16string asianFace = u"ＭＳ 明朝";
    std::u16string westernFace = u"Times New Roman";
    double fontSize = 10.5;
    std::u16string pageNumber;
};

class TaroDocument {
public:
    TaroDocument();

    PageStyle style;
    std::vector<Line> lines;
    std::vector<RunFormat> formats;
    std::vector<std::u16string> rubies;
    std::vector<Frame> frames;
    std::vector<Box> boxes;
    RunFormat input;

    // The cursor.
    Position GetPosition() const;
    void Jump(long page, long line, long column);
    void CursorDown(long count);
    void CursorHorizontal(long count); // characters; negative to the left
    void RightCell(long count);
    // 1 for a line of ordinary text, 2 for a line inside a ruled box.
    long LineType() const;

    // Typing.
    void Insert(const std::u16string& text);
    void InsertReturn(long count);
    void InsertPage();
    int InsertFrame(Frame frame); // returns the frame's id (from 1)
    void SetIndent(long millimetres);

    // The selection from its start to the cursor; without one, the
    // cursor's line.
    void StartSelection() { m_anchor = std::make_pair(m_line, m_column); }
    void CancelSelection() { m_anchor.reset(); }
    void Align(long alignment);
    void SetBoxAroundSelection();
    void SetPositionOfSelection(long position);
    void SetSizeOfSelection(double points);
    void SetRubyOverSelection(const std::u16string& text);

    // Ruled boxes.
    void StartBox() { m_corner = std::make_pair(m_line, m_column); }
    void EndBox() { m_secondCorner = std::make_pair(m_line, m_column); }
    void DrawBox();

    // The page and line of a line index.
    std::pair<long, long> PageAndLineOf(int index) const;
    // Whether a line's text belongs to a box.
    bool InBox(int index) const;

private:
    int LineIndexOf(long page, long line);
    size_t CellIndexAtColumn(Line& line, long column, bool pad);
    long ColumnOfCell(const Line& line, size_t index) const;
    int FormatIndex(const RunFormat& format);
    template <class F> void ForSelectedCells(F change);

    int m_line = 0;
    long m_column = 1;
    std::optional<std::pair<int, long>> m_anchor;
    std::optional<std::pair<int, long>> m_corner;
    std::optional<std::pair<int, long>> m_secondCorner;
};

// Half-width columns a character takes.
int ColumnsOf(char16_t c);

} // namespace taroserver
