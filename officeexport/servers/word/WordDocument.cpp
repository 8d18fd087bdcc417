#include "officeexport/servers/word/WordDocument.h"

#include <algorithm>

namespace wordserver {

Document::Document()
{
    formats.push_back(CharFormat());
    body.emplace_back();
    selection = WholeBody();
}

int Document::FormatIndex(const CharFormat& format)
{
    const auto found = std::find(formats.begin(), formats.end(), format);
    if (found != formats.end())
        return static_cast<int>(found - formats.begin());
    formats.push_back(format);
    return static_cast<int>(formats.size() - 1);
}

Span Document::WholeStory(Story& story)
{
    Span span;
    span.start = Position{&story, 0, 0};
    size_t last = story.size() - 1;
    span.end = Position{&story, last, story[last].table ? 0 : story[last].paragraph.chars.size()};
    return span;
}

Span Document::WholeBody() { return WholeStory(body); }

void Document::Select(const Span& span)
{
    selection = span;
    selectionIsGuide = false;
    selectedTable = nullptr;
    selectedColumn = -1;
    RefreshTypingFormat();
}

void Document::RefreshTypingFormat()
{
    const Position& at = selection.start;
    Story& story = *at.story;
    if (story[at.block].table) {
        typingFormat = CharFormat();
        return;
    }
    const Paragraph& paragraph = story[at.block].paragraph;
    if (at.offset > 0)
        typingFormat = formats[static_cast<size_t>(paragraph.chars[at.offset - 1].format)];
    else if (!paragraph.chars.empty())
        typingFormat = formats[static_cast<size_t>(paragraph.chars[0].format)];
}

void Document::CollapseTo(const Position& position)
{
    selection.start = selection.end = position;
    selectionIsGuide = false;
    selectedTable = nullptr;
    selectedColumn = -1;
}

void Document::DeleteSelection()
{
    if (selection.Collapsed())
        return;
    Position start = selection.start;
    const Position end = selection.end;
    // Spans that cross paragraphs are emptied paragraph by paragraph: the
    // first keeps what stands before the start, the last what follows the
    // end; paragraphs between go.
    Story& story = *start.story;
    if (start.block == end.block) {
        auto& chars = story[start.block].paragraph.chars;
        chars.erase(chars.begin() + static_cast<long>(start.offset), chars.begin() + static_cast<long>(end.offset));
    } else if (!story[start.block].table && !story[end.block].table) {
        auto& first = story[start.block].paragraph.chars;
        auto& last = story[end.block].paragraph.chars;
        first.erase(first.begin() + static_cast<long>(start.offset), first.end());
        first.insert(first.end(), last.begin() + static_cast<long>(end.offset), last.end());
        story.erase(story.begin() + static_cast<long>(start.block) + 1,
                    story.begin() + static_cast<long>(end.block) + 1);
    } else {
        start = end;
    }
    CollapseTo(start);
}

void Document::LeaveTable()
{
    Position at = selection.start;
    Story& story = *at.story;
    if (!story[at.block].table)
        return;
    // Text typed with a whole table selected goes after the table.
    if (at.block + 1 >= story.size())
        story.emplace_back();
    CollapseTo(Position{&story, at.block + 1, 0});
}

void Document::TypeText(std::u16string_view text)
{
    DeleteSelection();
    LeaveTable();
    Position& at = selection.start;
    auto& chars = CurrentParagraph().chars;
    const int format = FormatIndex(typingFormat);
    for (char16_t c : text) {
        if (c == u'\r' || c == u'\n') {
            selection.end = at;
            TypeParagraph();
            continue;
        }
        chars.insert(chars.begin() + static_cast<long>(at.offset), Char{c, format});
        ++at.offset;
    }
    selection.end = at;
}

void Document::TypeParagraph()
{
    DeleteSelection();
    Position at = selection.start;
    Story& story = *at.story;
    Block next;
    if (story[at.block].table) {
        // Before a table: a new paragraph goes in front of it.
        story.insert(story.begin() + static_cast<long>(at.block), std::move(next));
        CollapseTo(Position{&story, at.block + 1, 0});
        return;
    }
    Paragraph& paragraph = story[at.block].paragraph;
    next.paragraph.format = paragraph.format;
    next.paragraph.chars.assign(paragraph.chars.begin() + static_cast<long>(at.offset), paragraph.chars.end());
    paragraph.chars.erase(paragraph.chars.begin() + static_cast<long>(at.offset), paragraph.chars.end());
    story.insert(story.begin() + static_cast<long>(at.block) + 1, std::move(next));
    CollapseTo(Position{&story, at.block + 1, 0});
}

void Document::TypeBackspace()
{
    if (!selection.Collapsed()) {
        DeleteSelection();
        return;
    }
    Position at = selection.start;
    Story& story = *at.story;
    if (story[at.block].table)
        return;
    if (at.offset > 0) {
        auto& chars = story[at.block].paragraph.chars;
        chars.erase(chars.begin() + static_cast<long>(at.offset) - 1);
        --at.offset;
    } else if (at.block > 0 && !story[at.block - 1].table) {
        // Joins the paragraph to the one before.
        auto& previous = story[at.block - 1].paragraph.chars;
        const size_t length = previous.size();
        auto& chars = story[at.block].paragraph.chars;
        previous.insert(previous.end(), chars.begin(), chars.end());
        story.erase(story.begin() + static_cast<long>(at.block));
        at = Position{&story, at.block - 1, length};
    }
    CollapseTo(at);
}

void Document::InsertPageBreak()
{
    TypeText(std::u16string(1, kPageBreak));
    TypeParagraph();
}

void Document::InsertPicture(Picture picture)
{
    DeleteSelection();
    LeaveTable();
    pictures.push_back(std::move(picture));
    Position& at = selection.start;
    auto& chars = CurrentParagraph().chars;
    Char mark{kObjectMark, FormatIndex(typingFormat)};
    mark.picture = static_cast<int>(pictures.size() - 1);
    chars.insert(chars.begin() + static_cast<long>(at.offset), mark);
    ++at.offset;
    selection.end = at;
}

// One character to the right; from the end of a paragraph to the next
// block, from the end of a cell to the next cell or past its table.
bool Document::StepRight(Position& position)
{
    Story& story = *position.story;
    const Block& block = story[position.block];
    if (!block.table && position.offset < block.paragraph.chars.size()) {
        ++position.offset;
        return true;
    }
    if (position.block + 1 < story.size()) {
        position = Position{&story, position.block + 1, 0};
        return true;
    }
    Table* table = TableOf(&story);
    if (!table)
        return false;
    for (size_t i = 0; i < table->cells.size(); ++i) {
        if (&table->cells[i].story != &story)
            continue;
        if (i + 1 < table->cells.size()) {
            position = Position{&table->cells[i + 1].story, 0, 0};
            return true;
        }
        // Past the table: the paragraph after it, made when there is none.
        Story& parent = *table->parent;
        size_t index = 0;
        while (index < parent.size() && parent[index].table.get() != table)
            ++index;
        if (index + 1 >= parent.size())
            parent.emplace_back();
        position = Position{&parent, index + 1, 0};
        return true;
    }
    return false;
}

long Document::MoveRight(long count)
{
    long moved = 0;
    if (!selection.Collapsed()) {
        const long collapse = selectionIsGuide ? 2 : 1;
        CollapseTo(selection.end);
        moved = std::min(count, collapse);
    }
    Position at = selection.start;
    while (moved < count && StepRight(at))
        ++moved;
    CollapseTo(at);
    RefreshTypingFormat();
    return moved;
}

long Document::MoveStart(long count)
{
    Position start = selection.start;
    const long available = static_cast<long>(start.offset);
    const long step = std::max(count, -available);
    const size_t length = (*start.story)[start.block].table ? 0 : ParagraphAt(start).chars.size();
    const long limited = std::min<long>(step, static_cast<long>(length - start.offset));
    start.offset = static_cast<size_t>(static_cast<long>(start.offset) + limited);
    selection.start = start;
    if (selection.end.story == start.story && selection.end.block == start.block && selection.end.offset < start.offset)
        selection.end = start;
    selectionIsGuide = false;
    return limited;
}

bool Document::GoToPage(long page)
{
    if (page < 1)
        return false;
    long current = 1;
    size_t block = 0;
    for (; block < body.size() && current < page; ++block) {
        if (body[block].table)
            continue;
        for (const Char& c : body[block].paragraph.chars) {
            if (c.c == kPageBreak)
                ++current;
        }
    }
    if (current < page)
        return false;
    if (block >= body.size())
        body.emplace_back();
    Select(Span{Position{&body, block, 0}, Position{&body, block, 0}});
    return true;
}

std::vector<Paragraph*> Document::ParagraphsOf(const Span& span)
{
    std::vector<Paragraph*> out;
    std::function<void(Story&)> whole = [&](Story& story) {
        for (Block& block : story) {
            if (!block.table) {
                out.push_back(&block.paragraph);
                continue;
            }
            for (Cell& cell : block.table->cells)
                whole(cell.story);
        }
    };
    Story& story = *span.start.story;
    for (size_t i = span.start.block; i <= span.end.block && i < story.size(); ++i) {
        if (story[i].table) {
            for (Cell& cell : story[i].table->cells)
                whole(cell.story);
        } else {
            out.push_back(&story[i].paragraph);
        }
    }
    return out;
}

void Document::ApplyCharFormat(const Span& span, const std::function<void(CharFormat&)>& change)
{
    if (span.Collapsed()) {
        change(typingFormat);
        return;
    }
    Story& story = *span.start.story;
    for (size_t i = span.start.block; i <= span.end.block && i < story.size(); ++i) {
        if (story[i].table)
            continue;
        auto& chars = story[i].paragraph.chars;
        const size_t from = i == span.start.block ? span.start.offset : 0;
        const size_t to = i == span.end.block ? span.end.offset : chars.size();
        for (size_t k = from; k < to && k < chars.size(); ++k) {
            CharFormat format = formats[static_cast<size_t>(chars[k].format)];
            change(format);
            chars[k].format = FormatIndex(format);
        }
    }
    change(typingFormat);
}

Table& Document::AddTable(const Span& at, int rows, int columns)
{
    Position position = at.start;
    Story& story = *position.story;
    size_t index = position.block;
    if (!story[index].table && position.offset > 0) {
        // Split the paragraph: the table goes between its two halves.
        Select(Span{position, position});
        TypeParagraph();
        index = selection.start.block;
    }
    auto table = std::make_unique<Table>();
    table->rows = rows;
    table->columns = columns;
    table->cells.resize(static_cast<size_t>(rows * columns));
    for (Cell& cell : table->cells)
        cell.story.emplace_back();
    table->rowHeights.assign(static_cast<size_t>(rows), 0);
    table->columnWidths.assign(static_cast<size_t>(columns), 0);
    table->parent = &story;
    Block block;
    block.table = std::move(table);
    story.insert(story.begin() + static_cast<long>(index), std::move(block));
    Table& added = *story[index].table;
    Select(WholeStory(added.cells[0].story));
    return added;
}

Table* Document::TableOf(const Story* story)
{
    std::function<Table*(Story&)> search = [&](Story& in) -> Table* {
        for (Block& block : in) {
            if (!block.table)
                continue;
            for (Cell& cell : block.table->cells) {
                if (&cell.story == story)
                    return block.table.get();
                if (Table* inner = search(cell.story))
                    return inner;
            }
        }
        return nullptr;
    };
    return search(body);
}

} // namespace wordserver
