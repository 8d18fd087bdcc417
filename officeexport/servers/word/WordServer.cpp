#include "officeexport/servers/word/WordServer.h"

#include "officeexport/servers/ServerObject.h"
#include "officeexport/servers/word/DocxWriter.h"
#include "officeexport/servers/word/WordDocument.h"
#include "officeexport/servers/word/WordPictures.h"
#include "platform/CodePage.h"
#include "platform/ui/Clipboard.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace wordserver {

namespace {

using DocumentPtr = std::shared_ptr<Document>;
using namespace officeserver;

// A span of a document, a table or a cell as a range.
class CRange;
class CParagraphFormat;
class CServerFont;

// ---------------------------------------------------------------------------

class CParagraphFormat : public CServerObject {
public:
    using Targets = std::function<std::vector<Paragraph*>()>;
    explicit CParagraphFormat(Targets targets) : m_targets(std::move(targets)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Alignment",       "LeftIndent",  "RightIndent",
                                                       "FirstLineIndent", "LineSpacing", "LineSpacingRule",
                                                       "BaseLineAlignment"};
        return names;
    }
    bool Call(const std::string& member, WORD kind, const Args& args, VARIANT&) override
    {
        if (!IsPut(kind, args))
            return false;
        std::function<void(ParaFormat&)> change;
        if (member == "Alignment") {
            const LONG value = LongArg(args, 0);
            if (value < 0 || value > 9)
                throw ServerError{u"値が範囲外です。"};
            change = [value](ParaFormat& f) { f.alignment = value; };
        } else if (member == "LeftIndent") {
            const float value = FloatArg(args, 0);
            change = [value](ParaFormat& f) { f.leftIndent = value; };
        } else if (member == "RightIndent") {
            const float value = FloatArg(args, 0);
            change = [value](ParaFormat& f) { f.rightIndent = value; };
        } else if (member == "FirstLineIndent") {
            const float value = FloatArg(args, 0);
            change = [value](ParaFormat& f) { f.firstLineIndent = value; };
        } else if (member == "LineSpacing") {
            const float value = FloatArg(args, 0);
            change = [value](ParaFormat& f) { f.lineSpacing = value; };
        } else if (member == "LineSpacingRule") {
            const LONG value = LongArg(args, 0);
            change = [value](ParaFormat& f) { f.lineSpacingRule = value; };
        } else {
            const LONG value = LongArg(args, 0);
            change = [value](ParaFormat& f) { f.baseLineAlignment = value; };
        }
        for (Paragraph* paragraph : m_targets())
            change(paragraph->format);
        return true;
    }

private:
    Targets m_targets;
};

// ---------------------------------------------------------------------------

class CBorder : public CServerObject {
public:
    explicit CBorder(DocumentPtr document) : m_document(std::move(document)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"LineStyle"};
        return names;
    }
    bool Call(const std::string&, WORD kind, const Args& args, VARIANT&) override
    {
        if (!IsPut(kind, args))
            return false;
        const bool on = LongArg(args, 0) != 0;
        m_document->ApplyCharFormat(m_document->selection, [on](CharFormat& f) { f.border = on; });
        return true;
    }

private:
    DocumentPtr m_document;
};

class CBorders : public CServerObject {
public:
    explicit CBorders(DocumentPtr document) : m_document(std::move(document)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Item"};
        return names;
    }
    bool Call(const std::string&, WORD, const Args& args, VARIANT& result) override
    {
        const LONG index = LongArg(args, 0);
        if (index < -4 || index > 4 || index == 0)
            throw ServerError{u"要求されたメンバーは存在しません。"};
        // Every edge of a character border is the one box.
        result = Object(new CBorder(m_document));
        return true;
    }

private:
    DocumentPtr m_document;
};

class CShading : public CServerObject {
public:
    explicit CShading(DocumentPtr document) : m_document(std::move(document)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"BackgroundPatternColorIndex", "Texture"};
        return names;
    }
    bool Call(const std::string& member, WORD kind, const Args& args, VARIANT&) override
    {
        if (!IsPut(kind, args))
            return false;
        const LONG value = LongArg(args, 0);
        if (member == "Texture")
            m_document->ApplyCharFormat(m_document->selection, [value](CharFormat& f) { f.texture = value; });
        else
            m_document->ApplyCharFormat(m_document->selection, [value](CharFormat& f) { f.shadingIndex = value; });
        return true;
    }

private:
    DocumentPtr m_document;
};

class CServerFont : public CServerObject {
public:
    explicit CServerFont(DocumentPtr document) : m_document(std::move(document)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Bold",      "Italic",      "StrikeThrough", "ColorIndex",
                                                       "Subscript", "Superscript", "Underline",     "Size",
                                                       "Name",      "Scaling",     "Borders",       "Shading"};
        return names;
    }
    bool Call(const std::string& member, WORD kind, const Args& args, VARIANT& result) override
    {
        if (member == "Borders" || member == "Shading") {
            if (!(kind & DISPATCH_PROPERTYGET))
                return false;
            result = Object(member == "Borders" ? static_cast<IDispatch*>(new CBorders(m_document))
                                                : new CShading(m_document));
            return true;
        }
        if (!IsPut(kind, args))
            return false;
        std::function<void(CharFormat&)> change;
        if (member == "Name") {
            const std::u16string face = StringArg(args, 0);
            change = [face](CharFormat& f) { f.face = face; };
        } else if (member == "Size") {
            const float size = FloatArg(args, 0);
            if (size < 1 || size > 1638)
                throw ServerError{u"値が範囲外です。"};
            change = [size](CharFormat& f) { f.size = size; };
        } else {
            const LONG value = LongArg(args, 0);
            if (member == "Bold")
                change = [value](CharFormat& f) { f.bold = value != 0; };
            else if (member == "Italic")
                change = [value](CharFormat& f) { f.italic = value != 0; };
            else if (member == "StrikeThrough")
                change = [value](CharFormat& f) { f.strike = value != 0; };
            else if (member == "ColorIndex")
                change = [value](CharFormat& f) { f.colorIndex = value; };
            else if (member == "Subscript")
                change = [value](CharFormat& f) {
                    f.subscript = value != 0;
                    if (value)
                        f.superscript = false;
                };
            else if (member == "Superscript")
                change = [value](CharFormat& f) {
                    f.superscript = value != 0;
                    if (value)
                        f.subscript = false;
                };
            else if (member == "Underline")
                change = [value](CharFormat& f) { f.underline = value; };
            else
                change = [value](CharFormat& f) { f.scaling = value; };
        }
        m_document->ApplyCharFormat(m_document->selection, change);
        return true;
    }

private:
    DocumentPtr m_document;
};

// ---------------------------------------------------------------------------

// The index of a table's block in its parent story.
size_t BlockOfTable(const Table& table)
{
    const Story& parent = *table.parent;
    for (size_t i = 0; i < parent.size(); ++i) {
        if (parent[i].table.get() == &table)
            return i;
    }
    throw ServerError{u"表が見つかりません。"};
}

// The place of a whole table: its block in the parent story.
Span TableSpan(const Table& table)
{
    const Position at{table.parent, BlockOfTable(table), 0};
    return Span{at, at};
}

class CRange : public CServerObject {
public:
    // A span of the document, or (table set) a whole table.
    CRange(DocumentPtr document, const Span& span, Table* table = nullptr)
        : m_document(std::move(document)), m_span(span), m_table(table)
    {}
    Span CurrentSpan() const { return m_table ? TableSpan(*m_table) : m_span; }

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Select", "PhoneticGuide", "ParagraphFormat"};
        return names;
    }
    bool Call(const std::string& member, WORD kind, const Args& args, VARIANT& result) override
    {
        if (member == "Select") {
            m_document->Select(CurrentSpan());
            if (m_table)
                m_document->selectedTable = m_table;
            return true;
        }
        if (member == "ParagraphFormat") {
            DocumentPtr document = m_document;
            const Span span = m_span;
            Table* table = m_table;
            result = Object(new CParagraphFormat(
                [document, span, table] { return document->ParagraphsOf(table ? TableSpan(*table) : span); }));
            return true;
        }
        PhoneticGuide(args);
        return true;
    }

private:
    void PhoneticGuide(const Args& args)
    {
        const Span span = CurrentSpan();
        if (span.Collapsed() || span.start.block != span.end.block)
            throw ServerError{u"ルビを付ける文字が選択されていません。"};
        Ruby ruby;
        ruby.text = StringArg(args, 0);
        ruby.alignment = IsMissing(args, 1) ? 0 : LongArg(args, 1);
        ruby.raise = IsMissing(args, 2) ? 0 : LongArg(args, 2);
        ruby.size = IsMissing(args, 3) ? 5 : LongArg(args, 3);
        ruby.face = IsMissing(args, 4) ? std::u16string() : StringArg(args, 4);
        m_document->rubies.push_back(ruby);
        const int index = static_cast<int>(m_document->rubies.size() - 1);
        auto& chars = m_document->ParagraphAt(span.start).chars;
        for (size_t i = span.start.offset; i < span.end.offset && i < chars.size(); ++i)
            chars[i].ruby = index;
        // The guide becomes one unit: a selection of it is passed as one.
        const Span& selection = m_document->selection;
        if (selection.start == span.start && selection.end == span.end)
            m_document->selectionIsGuide = true;
    }

    DocumentPtr m_document;
    Span m_span;
    Table* m_table;
};

// ---------------------------------------------------------------------------

class CInlineShape : public CServerObject {
public:
    CInlineShape(DocumentPtr document, int picture) : m_document(std::move(document)), m_picture(picture) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Width", "Height"};
        return names;
    }
    bool Call(const std::string& member, WORD kind, const Args& args, VARIANT& result) override
    {
        Picture& picture = m_document->pictures[static_cast<size_t>(m_picture)];
        float& value = member == "Width" ? picture.width : picture.height;
        if (kind & DISPATCH_PROPERTYPUT) {
            const float size = FloatArg(args, 0);
            if (size <= 0)
                throw ServerError{u"値が範囲外です。"};
            value = size;
        } else {
            result = VariantFloat(value);
        }
        return true;
    }

private:
    DocumentPtr m_document;
    int m_picture;
};

class CInlineShapes : public CServerObject {
public:
    explicit CInlineShapes(DocumentPtr document) : m_document(std::move(document)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Count", "Item", "AddOLEObject"};
        return names;
    }
    bool Call(const std::string& member, WORD, const Args& args, VARIANT& result) override
    {
        const std::vector<int> shapes = ShapesInSelection();
        if (member == "Count") {
            result = VariantLong(static_cast<LONG>(shapes.size()));
        } else if (member == "Item") {
            const LONG index = LongArg(args, 0);
            if (index < 1 || index > static_cast<LONG>(shapes.size()))
                throw ServerError{u"要求されたメンバーは存在しません。"};
            result = Object(new CInlineShape(m_document, shapes[static_cast<size_t>(index - 1)]));
        } else {
            result = Object(AddObject(args));
        }
        return true;
    }

private:
    std::vector<int> ShapesInSelection() const
    {
        std::vector<int> shapes;
        const Span& span = m_document->selection;
        Story& story = *span.start.story;
        for (size_t i = span.start.block; i <= span.end.block && i < story.size(); ++i) {
            if (story[i].table)
                continue;
            const auto& chars = story[i].paragraph.chars;
            const size_t from = i == span.start.block ? span.start.offset : 0;
            const size_t to = i == span.end.block ? span.end.offset : chars.size();
            for (size_t k = from; k < to && k < chars.size(); ++k) {
                if (chars[k].picture >= 0)
                    shapes.push_back(chars[k].picture);
            }
        }
        return shapes;
    }

    IDispatch* AddObject(const Args& args)
    {
        const std::u16string classType = StringArg(args, 0);
        if (IsMissing(args, 1))
            throw ServerError{u"ファイル名が指定されていません。"};
        const std::string file = Utf16ToUtf8(StringArg(args, 1));
        Picture picture;
        if (!PictureFromFragment(classType, file, m_document->page.verticalText, picture))
            throw ServerError{u"オブジェクトを挿入できません。"};
        m_document->InsertPicture(std::move(picture));
        return new CInlineShape(m_document, static_cast<int>(m_document->pictures.size() - 1));
    }

    DocumentPtr m_document;
};

// ---------------------------------------------------------------------------

// The columns of a column selection (fixed ids: preferred width and its
// type) or of a table (Count).
class CColumns : public CServerObject {
public:
    CColumns(DocumentPtr document, Table* table, int column)
        : m_document(std::move(document)), m_table(table), m_column(column)
    {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Count"};
        return names;
    }
    std::string FixedMember(DISPID id) const override
    {
        return id == 0x69 ? "PreferredWidth" : id == 0x6A ? "PreferredWidthType" : std::string();
    }
    bool Call(const std::string& member, WORD kind, const Args& args, VARIANT& result) override
    {
        if (!m_table)
            throw ServerError{u"表の列が選択されていません。"};
        if (member == "Count") {
            result = VariantLong(m_table->columns);
            return true;
        }
        if (!IsPut(kind, args))
            return false;
        if (member == "PreferredWidthType") {
            LongArg(args, 0); // points are the only unit kept
            return true;
        }
        if (m_column < 0 || m_column >= m_table->columns)
            throw ServerError{u"表の列が選択されていません。"};
        m_table->columnWidths[static_cast<size_t>(m_column)] = FloatArg(args, 0);
        return true;
    }

private:
    DocumentPtr m_document;
    Table* m_table;
    int m_column;
};

class CRow : public CServerObject {
public:
    CRow(Table* table, int row) : m_table(table), m_row(row) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Height"};
        return names;
    }
    bool Call(const std::string&, WORD kind, const Args& args, VARIANT&) override
    {
        if (!IsPut(kind, args))
            return false;
        m_table->rowHeights[static_cast<size_t>(m_row)] = std::max(0.0f, FloatArg(args, 0));
        return true;
    }

private:
    Table* m_table;
    int m_row;
};

class CRows : public CServerObject {
public:
    CRows(DocumentPtr document, Table* table) : m_document(std::move(document)), m_table(table) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Count", "Item"};
        return names;
    }
    // The distances of the rows from the surrounding text (0x0D, 0x0E,
    // 0x14, 0x15) and the rows' left indent (0x11).
    std::string FixedMember(DISPID id) const override
    {
        switch (id) {
        case 0x0D: return "DistanceTop";
        case 0x0E: return "DistanceBottom";
        case 0x11: return "LeftIndent";
        case 0x14: return "DistanceLeft";
        case 0x15: return "DistanceRight";
        default: return std::string();
        }
    }
    bool Call(const std::string& member, WORD kind, const Args& args, VARIANT& result) override
    {
        if (member == "Count") {
            result = VariantLong(m_table->rows);
        } else if (member == "Item") {
            const LONG index = LongArg(args, 0);
            if (index < 1 || index > m_table->rows)
                throw ServerError{u"要求されたメンバーは存在しません。"};
            result = Object(new CRow(m_table, index - 1));
        } else {
            if (!IsPut(kind, args))
                return false;
            const float value = FloatArg(args, 0);
            if (member == "LeftIndent")
                m_table->leftIndent = value;
        }
        return true;
    }

private:
    DocumentPtr m_document;
    Table* m_table;
};

class CCell : public CServerObject {
public:
    CCell(DocumentPtr document, Table* table, int row, int column)
        : m_document(std::move(document)), m_table(table), m_row(row), m_column(column)
    {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Range", "Select"};
        return names;
    }
    bool Call(const std::string& member, WORD, const Args&, VARIANT& result) override
    {
        const Span span = Document::WholeStory(m_table->At(m_row, m_column).story);
        if (member == "Select")
            m_document->Select(span);
        else
            result = Object(new CRange(m_document, span));
        return true;
    }

private:
    DocumentPtr m_document;
    Table* m_table;
    int m_row;
    int m_column;
};

class CTable : public CServerObject {
public:
    CTable(DocumentPtr document, Table* table) : m_document(std::move(document)), m_table(table) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Rows", "Columns", "Cell", "AutoFitBehavior", "Range", "Select"};
        return names;
    }
    // The cell paddings (0x71 to 0x74).
    std::string FixedMember(DISPID id) const override { return id >= 0x71 && id <= 0x74 ? "Padding" : std::string(); }
    bool Call(const std::string& member, WORD kind, const Args& args, VARIANT& result) override
    {
        if (member == "Rows") {
            result = Object(new CRows(m_document, m_table));
        } else if (member == "Columns") {
            result = Object(new CColumns(m_document, m_table, -1));
        } else if (member == "Cell") {
            const LONG row = LongArg(args, 0);
            const LONG column = LongArg(args, 1);
            if (row < 1 || row > m_table->rows || column < 1 || column > m_table->columns)
                throw ServerError{u"要求されたセルは存在しません。"};
            result = Object(new CCell(m_document, m_table, row - 1, column - 1));
        } else if (member == "AutoFitBehavior") {
            m_table->fitContents = LongArg(args, 0) == 1;
        } else if (member == "Range") {
            result = Object(new CRange(m_document, Span{}, m_table));
        } else if (member == "Select") {
            const Position at{m_table->parent, BlockOfTable(*m_table), 0};
            m_document->Select(Span{at, at});
            m_document->selectedTable = m_table;
        } else if (!IsPut(kind, args)) {
            return false;
        } else {
            // One padding for every side: the writer sets all four alike.
            m_table->cellPadding = std::max(0.0f, FloatArg(args, 0));
        }
        return true;
    }

private:
    DocumentPtr m_document;
    Table* m_table;
};

class CRangeArgument {
public:
    static const CRange* From(const Args& args, size_t index)
    {
        if (index >= args.size() || args[index].vt != VT_DISPATCH)
            throw BadArguments();
        const auto* range = dynamic_cast<const CRange*>(args[index].pdispVal);
        if (!range)
            throw ServerError{u"範囲が正しくありません。"};
        return range;
    }
};

class CTables : public CServerObject {
public:
    explicit CTables(DocumentPtr document) : m_document(std::move(document)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Add", "Count"};
        return names;
    }
    bool Call(const std::string& member, WORD, const Args& args, VARIANT& result) override
    {
        if (member == "Count") {
            LONG count = 0;
            for (const Block& block : m_document->body)
                count += block.table ? 1 : 0;
            result = VariantLong(count);
            return true;
        }
        const CRange* range = CRangeArgument::From(args, 0);
        const LONG rows = LongArg(args, 1);
        const LONG columns = LongArg(args, 2);
        if (rows < 1 || rows > 32767 || columns < 1 || columns > 63)
            throw ServerError{u"表の行数または列数が範囲外です。"};
        Table& table = m_document->AddTable(range->CurrentSpan(), rows, columns);
        result = Object(new CTable(m_document, &table));
        return true;
    }

private:
    DocumentPtr m_document;
};

// ---------------------------------------------------------------------------

class CSelection : public CServerObject {
public:
    explicit CSelection(DocumentPtr document) : m_document(std::move(document)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {
            "Font",        "ParagraphFormat", "Columns",       "Range",
            "Information", "Orientation",     "InlineShapes",  "Move",
            "MoveStart",   "Paste",           "InsertBreak",   "GoTo",
            "MoveRight",   "TypeText",        "TypeParagraph", "TypeBackspace",
            "SelectColumn"};
        return names;
    }
    bool Call(const std::string& member, WORD kind, const Args& args, VARIANT& result) override
    {
        Document& document = *m_document;
        if (member == "Font") {
            result = Object(new CServerFont(m_document));
        } else if (member == "ParagraphFormat") {
            DocumentPtr shared = m_document;
            result = Object(new CParagraphFormat([shared] { return shared->ParagraphsOf(shared->selection); }));
        } else if (member == "Columns") {
            result = Object(new CColumns(m_document, document.selectedTable, document.selectedColumn));
        } else if (member == "Range") {
            result = Object(new CRange(m_document, document.selection));
        } else if (member == "Information") {
            result = Information(LongArg(args, 0));
        } else if (member == "Orientation") {
            if (!IsPut(kind, args))
                return false;
            const bool vertical = LongArg(args, 0) == 1;
            if (document.selectedTable)
                document.selectedTable->vertical = vertical;
            else
                document.page.verticalText = vertical;
        } else if (member == "InlineShapes") {
            result = Object(new CInlineShapes(m_document));
        } else if (member == "Move" || member == "MoveRight") {
            CheckCharacterUnit(args);
            const LONG count = IsMissing(args, 1) ? 1 : LongArg(args, 1);
            result = VariantLong(count > 0 ? document.MoveRight(count) : document.MoveStart(0));
        } else if (member == "MoveStart") {
            CheckCharacterUnit(args);
            result = VariantLong(document.MoveStart(IsMissing(args, 1) ? 1 : LongArg(args, 1)));
        } else if (member == "Paste") {
            Paste();
        } else if (member == "InsertBreak") {
            const LONG type = IsMissing(args, 0) ? 7 : LongArg(args, 0);
            if (type != 7)
                throw ServerError{u"この区切りは挿入できません。"};
            document.InsertPageBreak();
        } else if (member == "GoTo") {
            GoTo(args);
            result = Object(new CRange(m_document, document.selection));
        } else if (member == "TypeText") {
            document.TypeText(StringArg(args, 0));
        } else if (member == "TypeParagraph") {
            document.TypeParagraph();
        } else if (member == "TypeBackspace") {
            document.TypeBackspace();
        } else {
            SelectColumn();
        }
        return true;
    }

private:
    static void CheckCharacterUnit(const Args& args)
    {
        if (!IsMissing(args, 0) && LongArg(args, 0) != 1)
            throw ServerError{u"この単位では移動できません。"};
    }

    // 5: the horizontal position of the selection on its page, the start
    // of its line (the server has no line layout).
    VARIANT Information(LONG type)
    {
        if (type != 5)
            throw ServerError{u"この情報は取得できません。"};
        const Position& at = m_document->selection.start;
        float indent = 0;
        if (!(*at.story)[at.block].table)
            indent = m_document->ParagraphAt(at).format.leftIndent;
        return VariantFloat(m_document->page.leftMargin + indent);
    }

    void GoTo(const Args& args)
    {
        const LONG what = IsMissing(args, 0) ? 1 : LongArg(args, 0);
        if (what != 1)
            throw ServerError{u"この移動先には移動できません。"};
        LONG page = 1;
        if (!IsMissing(args, 3))
            page = LongArg(args, 3);
        else if (!IsMissing(args, 2))
            page = LongArg(args, 2);
        if (!m_document->GoToPage(page))
            throw ServerError{u"指定されたページはありません。"};
    }

    void Paste()
    {
        const std::vector<BYTE>* dib = CAutomationClipboard::GetData(CF_DIB);
        Picture picture;
        if (!dib || !PictureFromDib(*dib, picture))
            throw ServerError{u"貼り付けるデータがありません。"};
        m_document->InsertPicture(std::move(picture));
    }

    void SelectColumn()
    {
        Story* story = m_document->selection.start.story;
        Table* table = m_document->TableOf(story);
        if (!table)
            throw ServerError{u"選択範囲が表の中にありません。"};
        for (int i = 0; i < static_cast<int>(table->cells.size()); ++i) {
            if (&table->cells[static_cast<size_t>(i)].story == story) {
                m_document->selectedTable = table;
                m_document->selectedColumn = i % table->columns;
                return;
            }
        }
    }

    DocumentPtr m_document;
};

class CPane : public CServerObject {
public:
    explicit CPane(DocumentPtr document) : m_document(std::move(document)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Selection"};
        return names;
    }
    bool Call(const std::string&, WORD, const Args&, VARIANT& result) override
    {
        result = Object(new CSelection(m_document));
        return true;
    }

private:
    DocumentPtr m_document;
};

class CWindow : public CServerObject {
public:
    explicit CWindow(DocumentPtr document) : m_document(std::move(document)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"ActivePane", "Selection"};
        return names;
    }
    bool Call(const std::string& member, WORD, const Args&, VARIANT& result) override
    {
        result = Object(member == "ActivePane" ? static_cast<IDispatch*>(new CPane(m_document))
                                               : new CSelection(m_document));
        return true;
    }

private:
    DocumentPtr m_document;
};

// ---------------------------------------------------------------------------

class CLineNumbering : public CServerObject {
protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Active"};
        return names;
    }
    bool Call(const std::string&, WORD kind, const Args& args, VARIANT&) override
    {
        if (!IsPut(kind, args))
            return false;
        // Lines are never numbered.
        return LongArg(args, 0) == 0 ? true : throw ServerError{u"行番号は使えません。"};
    }
};

class CTextColumns : public CServerObject {
public:
    explicit CTextColumns(DocumentPtr document) : m_document(std::move(document)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"SetCount"};
        return names;
    }
    bool Call(const std::string&, WORD, const Args& args, VARIANT&) override
    {
        const LONG count = LongArg(args, 0);
        if (count < 1 || count > 45)
            throw ServerError{u"段数が範囲外です。"};
        m_document->page.columns = count;
        return true;
    }

private:
    DocumentPtr m_document;
};

class CPageSetup : public CServerObject {
public:
    explicit CPageSetup(DocumentPtr document) : m_document(std::move(document)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"TopMargin",
                                                       "BottomMargin",
                                                       "LeftMargin",
                                                       "RightMargin",
                                                       "Gutter",
                                                       "PageWidth",
                                                       "PageHeight",
                                                       "Orientation",
                                                       "FirstPageTray",
                                                       "OtherPagesTray",
                                                       "VerticalAlignment",
                                                       "MirrorMargins",
                                                       "HeaderDistance",
                                                       "FooterDistance",
                                                       "SectionStart",
                                                       "OddAndEvenPagesHeaderFooter",
                                                       "DifferentFirstPageHeaderFooter",
                                                       "SuppressEndnotes",
                                                       "LineNumbering",
                                                       "TextColumns",
                                                       "TwoPagesOnOne"};
        return names;
    }
    // 0x83: the page's layout mode; only the default is kept.
    std::string FixedMember(DISPID id) const override { return id == 0x83 ? "LayoutMode" : std::string(); }
    bool Call(const std::string& member, WORD kind, const Args& args, VARIANT& result) override
    {
        if (member == "LineNumbering") {
            result = Object(new CLineNumbering);
            return true;
        }
        if (member == "TextColumns") {
            result = Object(new CTextColumns(m_document));
            return true;
        }
        if (!IsPut(kind, args))
            return false;
        PageSetup& page = m_document->page;
        float* length = member == "TopMargin"        ? &page.topMargin
                        : member == "BottomMargin"   ? &page.bottomMargin
                        : member == "LeftMargin"     ? &page.leftMargin
                        : member == "RightMargin"    ? &page.rightMargin
                        : member == "Gutter"         ? &page.gutter
                        : member == "PageWidth"      ? &page.pageWidth
                        : member == "PageHeight"     ? &page.pageHeight
                        : member == "HeaderDistance" ? &page.headerDistance
                        : member == "FooterDistance" ? &page.footerDistance
                                                     : nullptr;
        if (length) {
            const float value = FloatArg(args, 0);
            if (value < 0 || value > 1584)
                throw ServerError{u"値が範囲外です。"};
            *length = value;
        } else if (member == "Orientation") {
            page.orientation = LongArg(args, 0);
        } else {
            // Trays, alignment, headers and footers, end notes: kept as
            // Word's defaults.
            LongArg(args, 0);
        }
        return true;
    }

private:
    DocumentPtr m_document;
};

class CDocumentObject : public CServerObject {
public:
    explicit CDocumentObject(DocumentPtr document) : m_document(std::move(document)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Tables", "PageSetup", "ActiveWindow", "SaveAs", "Range"};
        return names;
    }
    bool Call(const std::string& member, WORD, const Args& args, VARIANT& result) override
    {
        if (member == "Tables") {
            result = Object(new CTables(m_document));
        } else if (member == "PageSetup") {
            result = Object(new CPageSetup(m_document));
        } else if (member == "ActiveWindow") {
            result = Object(new CWindow(m_document));
        } else if (member == "SaveAs") {
            if (IsMissing(args, 0))
                throw ServerError{u"ファイル名が指定されていません。"};
            const std::string error = WriteDocx(*m_document, Utf16ToUtf8(StringArg(args, 0)));
            if (!error.empty())
                throw ServerError{u"文書を保存できません。" + Utf8ToUtf16(error)};
        } else {
            result = Object(new CRange(m_document, m_document->WholeBody()));
        }
        return true;
    }

private:
    DocumentPtr m_document;
};

class CDocuments : public CServerObject {
public:
    explicit CDocuments(std::shared_ptr<std::vector<DocumentPtr>> documents) : m_documents(std::move(documents)) {}

protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Add", "Count"};
        return names;
    }
    bool Call(const std::string& member, WORD, const Args&, VARIANT& result) override
    {
        if (member == "Count") {
            result = VariantLong(static_cast<LONG>(m_documents->size()));
            return true;
        }
        m_documents->push_back(std::make_shared<Document>());
        result = Object(new CDocumentObject(m_documents->back()));
        return true;
    }

private:
    std::shared_ptr<std::vector<DocumentPtr>> m_documents;
};

class CApplication : public CServerObject {
protected:
    const std::vector<std::string>& Members() const override
    {
        static const std::vector<std::string> names = {"Documents", "Visible", "WindowState", "Quit"};
        return names;
    }
    bool Call(const std::string& member, WORD kind, const Args& args, VARIANT& result) override
    {
        if (member == "Documents") {
            result = Object(new CDocuments(m_documents));
        } else if (member == "Visible") {
            if (IsPut(kind, args))
                m_visible = LongArg(args, 0) != 0;
            else
                result = VariantBool(m_visible);
        } else if (member == "WindowState") {
            if (!IsPut(kind, args))
                return false;
            m_windowState = LongArg(args, 0);
        } else {
            // The documents go with the application; nothing asks to save.
            m_documents->clear();
        }
        return true;
    }

private:
    std::shared_ptr<std::vector<DocumentPtr>> m_documents = std::make_shared<std::vector<DocumentPtr>>();
    bool m_visible = false;
    LONG m_windowState = 0;
};

} // namespace

LPDISPATCH CreateWordApplication() { return new CApplication; }

void RegisterWordServer()
{
    RegisterAutomationServer(kWordProgId, [] { return CreateWordApplication(); });
}

} // namespace wordserver
