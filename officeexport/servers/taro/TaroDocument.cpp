#include "officeexport/servers/taro/TaroDocument.h"

#include <algorithm>

namespace taroserver {

int ColumnsOf(char16_t c)
{
    if (c >= 0xDC00 && c <= 0xDFFF)
        return 0; // the second half of a pair counts with the first
    if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F))
        return 1;
    return 2;
}

TaroDocument::TaroDocument() : lines(1), formats(1) { }

std::pair<long, long> TaroDocument::PageAndLineOf(int index) const
{
    long page = 1;
    long row = 0;
    for (int i = 0; i <= index && i < static_cast<int>(lines.size()); ++i) {
        if (i > 0 && lines[static_cast<size_t>(i)].pageBreakBefore) {
            ++page;
            row = 1;
        } else {
            ++row;
        }
    }
    return {page, row};
}

int TaroDocument::LineIndexOf(long page, long line)
{
    page = std::max(page, 1L);
    line = std::max(line, 1L);
    // One pass over the lines counts pages and lines as it goes.
    long currentPage = 1;
    long row = 0;
    int last = -1; // the last line of the page asked for
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (i > 0 && lines[static_cast<size_t>(i)].pageBreakBefore) {
            if (currentPage == page)
                break;
            ++currentPage;
            row = 1;
        } else {
            ++row;
        }
        if (currentPage == page) {
            if (row == line)
                return i;
            last = i;
        }
    }
    if (currentPage < page) {
        // Pages past the end are begun by page breaks, each one line long.
        for (; currentPage < page; ++currentPage) {
            Line next;
            next.pageBreakBefore = true;
            lines.push_back(next);
        }
        last = static_cast<int>(lines.size()) - 1;
        row = 1;
    }
    // The page is shorter than the line asked for: lines are added at its
    // end.
    const int added = static_cast<int>(line - row);
    lines.insert(lines.begin() + last + 1, static_cast<size_t>(added), Line {});
    for (Box& box : boxes) {
        if (box.top > last) {
            box.top += added;
            box.bottom += added;
        }
    }
    return last + added;
}

Position TaroDocument::GetPosition() const
{
    const auto [page, row] = PageAndLineOf(m_line);
    return {page, row, m_column};
}

void TaroDocument::Jump(long page, long line, long column)
{
    m_line = LineIndexOf(page, line);
    m_column = std::max(column, 1L);
}

void TaroDocument::CursorDown(long count)
{
    m_line = std::clamp(m_line + static_cast<int>(count), 0, static_cast<int>(lines.size()) - 1);
}

size_t TaroDocument::CellIndexAtColumn(Line& line, long column, bool pad)
{
    long at = 1;
    size_t i = 0;
    for (; i < line.cells.size() && at < column; ++i)
        at += line.cells[i].width;
    while (pad && at < column) {
        line.cells.push_back(Cell {u' ', 0, -1, -1, 1});
        ++at;
        ++i;
    }
    // A frame takes no column: what is typed at its column follows it, as
    // it was inserted before what is typed next.
    while (i < line.cells.size() && line.cells[i].width == 0)
        ++i;
    return i;
}

long TaroDocument::ColumnOfCell(const Line& line, size_t index) const
{
    long column = 1;
    for (size_t i = 0; i < index && i < line.cells.size(); ++i)
        column += line.cells[i].width;
    return column;
}

void TaroDocument::CursorHorizontal(long count)
{
    Line& line = lines[static_cast<size_t>(m_line)];
    long index = static_cast<long>(CellIndexAtColumn(line, m_column, false)) + count;
    index = std::clamp(index, 0L, static_cast<long>(line.cells.size()));
    m_column = ColumnOfCell(line, static_cast<size_t>(index));
}

void TaroDocument::RightCell(long count)
{
    for (long n = 0; n < count; ++n) {
        const auto box = std::find_if(boxes.begin(), boxes.end(), [&](const Box& b) {
            return b.top < m_line && m_line <= b.bottom && b.left < m_column && m_column < b.right;
        });
        if (box == boxes.end())
            return;
        m_column = box->right + 1;
    }
}

bool TaroDocument::InBox(int index) const
{
    return std::any_of(boxes.begin(), boxes.end(),
                       [index](const Box& b) { return b.top < index && index <= b.bottom; });
}

long TaroDocument::LineType() const { return InBox(m_line) ? 2 : 1; }

int TaroDocument::FormatIndex(const RunFormat& format)
{
    const auto found = std::find(formats.begin(), formats.end(), format);
    if (found != formats.end())
        return static_cast<int>(found - formats.begin());
    formats.push_back(format);
    return static_cast<int>(formats.size()) - 1;
}

void TaroDocument::Insert(const std::u16string& text)
{
    Line& line = lines[static_cast<size_t>(m_line)];
    size_t index = CellIndexAtColumn(line, m_column, true);
    const int format = FormatIndex(input);
    for (char16_t c : text) {
        const Cell cell {c, format, -1, -1, ColumnsOf(c)};
        line.cells.insert(line.cells.begin() + static_cast<long>(index++), cell);
        m_column += cell.width;
    }
}

int TaroDocument::InsertFrame(Frame frame)
{
    frames.push_back(std::move(frame));
    Line& line = lines[static_cast<size_t>(m_line)];
    const size_t index = CellIndexAtColumn(line, m_column, true);
    // The frame floats at the cursor, anchored to the place in the text
    // where it was inserted; the cursor stays where it was.
    line.cells.insert(line.cells.begin() + static_cast<long>(index),
                      Cell {u'\xFFFC', FormatIndex(input), -1, static_cast<int>(frames.size()) - 1, 0});
    return static_cast<int>(frames.size());
}

void TaroDocument::InsertReturn(long count)
{
    for (const Box& box : boxes) {
        if (box.top < m_line && m_line <= box.bottom && box.left < m_column && m_column < box.right) {
            // In a box a return goes to the box's next line.
            m_line = std::min(m_line + static_cast<int>(count), static_cast<int>(lines.size()) - 1);
            m_column = box.left + 1;
            return;
        }
    }
    Line& line = lines[static_cast<size_t>(m_line)];
    const size_t index = CellIndexAtColumn(line, m_column, false);
    std::vector<Cell> tail(line.cells.begin() + static_cast<long>(index), line.cells.end());
    line.cells.erase(line.cells.begin() + static_cast<long>(index), line.cells.end());
    Line fresh;
    fresh.indent = line.indent;
    const auto at = lines.begin() + m_line + 1;
    lines.insert(at, static_cast<size_t>(std::max(count, 1L)), fresh);
    for (Box& box : boxes) {
        if (box.top > m_line) {
            box.top += static_cast<int>(count);
            box.bottom += static_cast<int>(count);
        }
    }
    m_line += static_cast<int>(std::max(count, 1L));
    lines[static_cast<size_t>(m_line)].cells = std::move(tail);
    m_column = 1;
}

void TaroDocument::InsertPage()
{
    // On an empty line the page begins with that line: a return first would
    // leave an empty line at the foot of the page before, which can push
    // the page over.
    const Line& line = lines[static_cast<size_t>(m_line)];
    if (m_line == 0 || !line.cells.empty() || line.pageBreakBefore || InBox(m_line))
        InsertReturn(1);
    lines[static_cast<size_t>(m_line)].pageBreakBefore = true;
}

void TaroDocument::SetIndent(long millimetres)
{
    lines[static_cast<size_t>(m_line)].indent = std::max(millimetres, 0L);
}

template <class F> void TaroDocument::ForSelectedCells(F change)
{
    if (!m_anchor)
        return;
    auto from = *m_anchor;
    auto to = std::make_pair(m_line, m_column);
    if (to < from)
        std::swap(from, to);
    for (int i = from.first; i <= to.first && i < static_cast<int>(lines.size()); ++i) {
        Line& line = lines[static_cast<size_t>(i)];
        const size_t begin = i == from.first ? CellIndexAtColumn(line, from.second, false) : 0;
        const size_t end = i == to.first ? CellIndexAtColumn(line, to.second, false) : line.cells.size();
        for (size_t k = begin; k < end; ++k)
            change(line.cells[k]);
    }
}

void TaroDocument::Align(long alignment)
{
    int from = m_line;
    int to = m_line;
    if (m_anchor) {
        from = std::min(m_anchor->first, m_line);
        to = std::max(m_anchor->first, m_line);
    }
    for (int i = from; i <= to; ++i)
        lines[static_cast<size_t>(i)].alignment = alignment;
}

void TaroDocument::SetBoxAroundSelection()
{
    ForSelectedCells([this](Cell& cell) {
        RunFormat format = formats[static_cast<size_t>(cell.format)];
        format.box = true;
        cell.format = FormatIndex(format);
    });
}

void TaroDocument::SetPositionOfSelection(long position)
{
    ForSelectedCells([this, position](Cell& cell) {
        RunFormat format = formats[static_cast<size_t>(cell.format)];
        format.position = position;
        cell.format = FormatIndex(format);
    });
}

void TaroDocument::SetSizeOfSelection(double points)
{
    ForSelectedCells([this, points](Cell& cell) {
        RunFormat format = formats[static_cast<size_t>(cell.format)];
        format.size = points;
        cell.format = FormatIndex(format);
    });
}

void TaroDocument::SetRubyOverSelection(const std::u16string& text)
{
    rubies.push_back(text);
    const int ruby = static_cast<int>(rubies.size()) - 1;
    ForSelectedCells([ruby](Cell& cell) { cell.ruby = ruby; });
}

void TaroDocument::DrawBox()
{
    if (!m_corner || !m_secondCorner)
        return;
    Box box;
    box.top = std::min(m_corner->first, m_secondCorner->first);
    box.bottom = std::max(m_corner->first, m_secondCorner->first);
    box.left = std::min(m_corner->second, m_secondCorner->second);
    box.right = std::max(m_corner->second, m_secondCorner->second);
    if (box.bottom > box.top && box.right > box.left + 1)
        boxes.push_back(box);
    m_corner.reset();
    m_secondCorner.reset();
}

} // namespace taroserver
