#include "officeexport/servers/word/DocxWriter.h"

#include "officeexport/servers/SaveFailureText.h"
#include "officeexport/servers/XmlPartText.h"
#include "officeexport/servers/ZipEntries.h"

#include "officeexport/servers/word/FaceKinds.h"
#include "officeexport/servers/word/WordDocument.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"

#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace wordserver {

namespace {

const char* const kMainNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kDrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
const char* const kGraphicNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char* const kPictureNs = "http://schemas.openxmlformats.org/drawingml/2006/picture";

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// The gap between text columns, in points.
constexpr float kColumnGap = 21.25f;
// What a column needs beside its text for the borders, in points.
constexpr float kBorderRoom = 3;
// What a cell needs beside the length the editor gave its text (a turned
// table's row height, any other table's column width): the reader's faces
// run a little longer than the editor's, and a cell cut short breaks its
// last character onto a line of its own.
constexpr float kCellRoom = 6;
// The narrowest column a table gets, in points.
constexpr float kMinColumnWidth = 12;

std::string Twips(float points) { return std::to_string(std::lround(points * 20)); }
std::string Emu(float points) { return std::to_string(std::lround(points * 12700)); }

// Word's colour indexes as RGB.
const char* ColorOfIndex(long index)
{
    static const char* const kColors[] = {"auto",   "000000", "0000FF", "00FFFF", "00FF00", "FF00FF",
                                          "FF0000", "FFFF00", "FFFFFF", "000080", "008080", "008000",
                                          "800080", "800000", "808000", "808080", "C0C0C0"};
    return index >= 1 && index <= 16 ? kColors[index] : nullptr;
}

// Word's texture codes as shading patterns: the hatches count down from -1,
// dark ones first; positive codes are tenths of a per cent of dots.
std::string TexturePattern(long texture)
{
    static const char* const kHatches[] = {"horzStripe",        "vertStripe",     "reverseDiagStripe",
                                           "diagStripe",        "horzCross",      "diagCross",
                                           "thinHorzStripe",    "thinVertStripe", "thinReverseDiagStripe",
                                           "thinDiagStripe",    "thinHorzCross",  "thinDiagCross"};
    if (texture >= -12 && texture <= -1)
        return kHatches[-texture - 1];
    if (texture >= 1000)
        return "solid";
    if (texture > 0) {
        static const int kPercents[] = {5,  10, 12, 15, 20, 25, 30, 35, 37, 40, 45, 50,
                                        55, 60, 62, 65, 70, 75, 80, 85, 87, 90, 95};
        const int wanted = static_cast<int>(texture / 10);
        int best = kPercents[0];
        for (int percent : kPercents) {
            if (std::abs(percent - wanted) < std::abs(best - wanted))
                best = percent;
        }
        return "pct" + std::to_string(best);
    }
    return "clear";
}

const char* UnderlineName(long kind)
{
    switch (kind) {
    case 1: return "single";
    case 3: return "double";
    case 4: return "dotted";
    case 6: return "thick";
    case 7: return "dash";
    case 9: return "dotDash";
    case 10: return "dotDotDash";
    case 11: return "wave";
    case 20: return "dottedHeavy";
    case 23: return "dashedHeavy";
    case 25: return "dashDotHeavy";
    case 26: return "dashDotDotHeavy";
    case 27: return "wavyHeavy";
    default: return nullptr;
    }
}

// The document.xml part under construction.
class Part {
public:
    Part() : m_doc(xmlNewDoc(X("1.0")), xmlFreeDoc)
    {
        // Element and attribute names, repeated in every paragraph and run,
        // are kept once in the document's dictionary instead of copied.
        m_doc->dict = xmlDictCreate();
        m_root = xmlNewDocNode(m_doc.get(), nullptr, X("document"), nullptr);
        xmlDocSetRootElement(m_doc.get(), m_root);
        m_w = xmlNewNs(m_root, X(kMainNs), X("w"));
        m_r = xmlNewNs(m_root, X(kRelNs), X("r"));
        m_wp = xmlNewNs(m_root, X(kDrawingNs), X("wp"));
        m_a = xmlNewNs(m_root, X(kGraphicNs), X("a"));
        m_pic = xmlNewNs(m_root, X(kPictureNs), X("pic"));
        xmlSetNs(m_root, m_w);
    }

    xmlNodePtr W(xmlNodePtr parent, const char* name) { return xmlNewChild(parent, m_w, X(name), nullptr); }
    xmlNodePtr W(xmlNodePtr parent, const char* name, const std::string& value)
    {
        xmlNodePtr node = W(parent, name);
        Attr(node, "val", value);
        return node;
    }
    void Attr(xmlNodePtr node, const char* name, const std::string& value)
    {
        xmlNewNsProp(node, m_w, X(name), X(value.c_str()));
    }
    xmlNodePtr In(xmlNodePtr parent, xmlNsPtr ns, const char* name)
    {
        return xmlNewChild(parent, ns, X(name), nullptr);
    }
    void Plain(xmlNodePtr node, const char* name, const std::string& value)
    {
        xmlNewProp(node, X(name), X(value.c_str()));
    }

    xmlDocPtr Doc() { return m_doc.get(); }
    xmlNodePtr Root() { return m_root; }
    xmlNsPtr m_w, m_r, m_wp, m_a, m_pic;

private:
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> m_doc;
    xmlNodePtr m_root = nullptr;
};

class DocxBuilder {
public:
    explicit DocxBuilder(const Document& document) : m_document(document) {}

    std::string DocumentXml()
    {
        xmlNodePtr body = m_part.W(m_part.Root(), "body");
        WriteStory(body, m_document.body, false);
        WriteSection(body);
        return officeserver::XmlPartText(m_part.Doc());
    }

    // The pictures in the order of their relationship ids.
    const std::vector<int>& PictureOrder() const { return m_pictureOrder; }

private:

    void WriteStory(xmlNodePtr parent, const Story& story, bool verticalCells)
    {
        // A paragraph that holds only a page break becomes the break before
        // the paragraph after it: no empty line stands at the head of the
        // page.
        bool breakBefore = false;
        for (size_t i = 0; i < story.size(); ++i) {
            const Block& block = story[i];
            if (block.table) {
                WriteTable(parent, *block.table);
                continue;
            }
            const bool onlyBreak = block.paragraph.chars.size() == 1 && block.paragraph.chars[0].c == kPageBreak;
            if (onlyBreak && !breakBefore && i + 1 < story.size() && !story[i + 1].table) {
                breakBefore = true;
                continue;
            }
            WriteParagraph(parent, block.paragraph, breakBefore);
            breakBefore = false;
        }
    }

    void WriteParagraphFormat(xmlNodePtr p, const ParaFormat& format, bool breakBefore)
    {
        xmlNodePtr pPr = m_part.W(p, "pPr");
        if (breakBefore)
            m_part.W(pPr, "pageBreakBefore");
        if (format.lineSpacingRule == 3 || format.lineSpacingRule == 4) {
            xmlNodePtr spacing = m_part.W(pPr, "spacing");
            m_part.Attr(spacing, "before", "0");
            m_part.Attr(spacing, "after", "0");
            m_part.Attr(spacing, "line", Twips(format.lineSpacing));
            m_part.Attr(spacing, "lineRule", format.lineSpacingRule == 3 ? "atLeast" : "exact");
        } else {
            xmlNodePtr spacing = m_part.W(pPr, "spacing");
            m_part.Attr(spacing, "before", "0");
            m_part.Attr(spacing, "after", "0");
        }
        if (format.leftIndent != 0 || format.rightIndent != 0 || format.firstLineIndent != 0) {
            xmlNodePtr ind = m_part.W(pPr, "ind");
            m_part.Attr(ind, "left", Twips(format.leftIndent));
            m_part.Attr(ind, "right", Twips(format.rightIndent));
            if (format.firstLineIndent > 0)
                m_part.Attr(ind, "firstLine", Twips(format.firstLineIndent));
            else if (format.firstLineIndent < 0)
                m_part.Attr(ind, "hanging", Twips(-format.firstLineIndent));
        }
        static const char* const kAlign[] = {"left", "center", "right", "both", "distribute"};
        if (format.alignment >= 0 && format.alignment <= 4)
            m_part.W(pPr, "jc", kAlign[format.alignment]);
        static const char* const kBaseline[] = {"top", "center", "baseline", "bottom", "auto"};
        if (format.baseLineAlignment >= 0 && format.baseLineAlignment <= 3)
            m_part.W(pPr, "textAlignment", kBaseline[format.baseLineAlignment]);
    }

    void WriteRunFormat(xmlNodePtr r, const CharFormat& format)
    {
        xmlNodePtr rPr = m_part.W(r, "rPr");
        if (!format.face.empty()) {
            const std::string face = Utf16ToUtf8(format.face);
            xmlNodePtr fonts = m_part.W(rPr, "rFonts");
            for (const char* slot : {"ascii", "hAnsi", "eastAsia", "cs"})
                m_part.Attr(fonts, slot, face);
        }
        if (format.bold)
            m_part.W(rPr, "b");
        if (format.italic)
            m_part.W(rPr, "i");
        if (format.strike)
            m_part.W(rPr, "strike");
        if (const char* color = ColorOfIndex(format.colorIndex))
            m_part.W(rPr, "color", color);
        if (format.scaling != 100 && format.scaling > 0)
            m_part.W(rPr, "w", std::to_string(format.scaling));
        const std::string halfPoints = std::to_string(std::lround(format.size * 2));
        m_part.W(rPr, "sz", halfPoints);
        m_part.W(rPr, "szCs", halfPoints);
        if (const char* underline = UnderlineName(format.underline))
            m_part.W(rPr, "u", underline);
        if (format.border) {
            xmlNodePtr border = m_part.W(rPr, "bdr", "single");
            m_part.Attr(border, "sz", "4");
            m_part.Attr(border, "space", "0");
            m_part.Attr(border, "color", "auto");
        }
        // Index 8 (white) without a texture is no background at all: the
        // page shows through, as in the editor.
        const char* fill = ColorOfIndex(format.shadingIndex);
        const std::string pattern = TexturePattern(format.texture);
        if (fill && !(format.shadingIndex == 8 && pattern == "clear")) {
            xmlNodePtr shading = m_part.W(rPr, "shd", pattern);
            m_part.Attr(shading, "color", "auto");
            m_part.Attr(shading, "fill", fill);
        }
        if (format.subscript)
            m_part.W(rPr, "vertAlign", "subscript");
        else if (format.superscript)
            m_part.W(rPr, "vertAlign", "superscript");
    }

    void WriteText(xmlNodePtr r, const std::u16string& text)
    {
        xmlNodePtr t = xmlNewTextChild(r, m_part.m_w, X("t"), X(Utf16ToUtf8(text).c_str()));
        xmlNodeSetSpacePreserve(t, 1);
    }

    void WriteParagraph(xmlNodePtr parent, const Paragraph& paragraph, bool breakBefore = false)
    {
        xmlNodePtr p = m_part.W(parent, "p");
        WriteParagraphFormat(p, paragraph.format, breakBefore);
        const auto& chars = paragraph.chars;
        for (size_t i = 0; i < chars.size();) {
            const Char& first = chars[i];
            if (first.c == kPageBreak) {
                xmlNodePtr r = m_part.W(p, "r");
                m_part.Attr(m_part.W(r, "br"), "type", "page");
                ++i;
                continue;
            }
            // A ruby comes first: a picture in its base stands under its reading.
            if (first.ruby >= 0) {
                size_t end = i;
                while (end < chars.size() && chars[end].ruby == first.ruby)
                    ++end;
                WriteRuby(p, chars, i, end);
                i = end;
                continue;
            }
            if (first.c == kObjectMark) {
                WritePicture(p, first);
                ++i;
                continue;
            }
            size_t end = i;
            std::u16string text;
            while (end < chars.size() && chars[end].format == first.format && chars[end].ruby < 0 &&
                   chars[end].c != kPageBreak && chars[end].c != kObjectMark) {
                text += chars[end].c;
                ++end;
            }
            xmlNodePtr r = m_part.W(p, "r");
            WriteRunFormat(r, m_document.formats[static_cast<size_t>(first.format)]);
            WriteText(r, text);
            i = end;
        }
    }

    void WriteRuby(xmlNodePtr p, const std::vector<Char>& chars, size_t from, size_t to)
    {
        const Ruby& ruby = m_document.rubies[static_cast<size_t>(chars[from].ruby)];
        const CharFormat& baseFormat = m_document.formats[static_cast<size_t>(chars[from].format)];
        xmlNodePtr r = m_part.W(p, "r");
        xmlNodePtr rubyNode = m_part.W(r, "ruby");
        xmlNodePtr rubyPr = m_part.W(rubyNode, "rubyPr");
        static const char* const kAlign[] = {"center", "distributeLetter", "distributeSpace", "left",
                                             "right",  "rightVertical"};
        m_part.W(rubyPr, "rubyAlign", ruby.alignment >= 0 && ruby.alignment <= 5 ? kAlign[ruby.alignment] : "center");
        m_part.W(rubyPr, "hps", std::to_string(ruby.size * 2));
        m_part.W(rubyPr, "hpsRaise", std::to_string(std::lround(baseFormat.size * 2) + ruby.raise * 2));
        m_part.W(rubyPr, "hpsBaseText", std::to_string(std::lround(baseFormat.size * 2)));
        m_part.W(rubyPr, "lid", "ja-JP");
        xmlNodePtr rt = m_part.W(rubyNode, "rt");
        xmlNodePtr rtRun = m_part.W(rt, "r");
        CharFormat guideFormat = baseFormat;
        guideFormat.size = static_cast<float>(ruby.size);
        if (!ruby.face.empty())
            guideFormat.face = ruby.face;
        guideFormat.border = false;
        guideFormat.underline = 0;
        WriteRunFormat(rtRun, guideFormat);
        WriteText(rtRun, ruby.text);
        xmlNodePtr base = m_part.W(rubyNode, "rubyBase");
        for (size_t i = from; i < to;) {
            if (chars[i].c == kObjectMark) {
                WritePicture(base, chars[i]);
                ++i;
                continue;
            }
            size_t end = i;
            std::u16string text;
            while (end < to && chars[end].format == chars[i].format && chars[end].c != kObjectMark) {
                text += chars[end].c;
                ++end;
            }
            xmlNodePtr baseRun = m_part.W(base, "r");
            WriteRunFormat(baseRun, m_document.formats[static_cast<size_t>(chars[i].format)]);
            WriteText(baseRun, text);
            i = end;
        }
    }

    void WritePicture(xmlNodePtr p, const Char& mark)
    {
        if (mark.picture < 0 || static_cast<size_t>(mark.picture) >= m_document.pictures.size())
            return;
        const Picture& picture = m_document.pictures[static_cast<size_t>(mark.picture)];
        m_pictureOrder.push_back(mark.picture);
        const std::string number = std::to_string(m_pictureOrder.size());
        const std::string cx = Emu(picture.width);
        const std::string cy = Emu(picture.height);
        xmlNodePtr r = m_part.W(p, "r");
        xmlNodePtr drawing = m_part.W(r, "drawing");
        xmlNodePtr inlineNode = m_part.In(drawing, m_part.m_wp, "inline");
        for (const char* side : {"distT", "distB", "distL", "distR"})
            m_part.Plain(inlineNode, side, "0");
        xmlNodePtr extent = m_part.In(inlineNode, m_part.m_wp, "extent");
        m_part.Plain(extent, "cx", cx);
        m_part.Plain(extent, "cy", cy);
        xmlNodePtr docPr = m_part.In(inlineNode, m_part.m_wp, "docPr");
        m_part.Plain(docPr, "id", number);
        m_part.Plain(docPr, "name", "Picture " + number);
        xmlNodePtr graphic = m_part.In(inlineNode, m_part.m_a, "graphic");
        xmlNodePtr data = m_part.In(graphic, m_part.m_a, "graphicData");
        m_part.Plain(data, "uri", kPictureNs);
        xmlNodePtr pic = m_part.In(data, m_part.m_pic, "pic");
        xmlNodePtr nv = m_part.In(pic, m_part.m_pic, "nvPicPr");
        xmlNodePtr cNvPr = m_part.In(nv, m_part.m_pic, "cNvPr");
        m_part.Plain(cNvPr, "id", number);
        m_part.Plain(cNvPr, "name", "image" + number + ".png");
        m_part.In(nv, m_part.m_pic, "cNvPicPr");
        xmlNodePtr fill = m_part.In(pic, m_part.m_pic, "blipFill");
        xmlNodePtr blip = m_part.In(fill, m_part.m_a, "blip");
        xmlNewNsProp(blip, m_part.m_r, X("embed"), X(("rIdImage" + number).c_str()));
        m_part.In(m_part.In(fill, m_part.m_a, "stretch"), m_part.m_a, "fillRect");
        xmlNodePtr spPr = m_part.In(pic, m_part.m_pic, "spPr");
        xmlNodePtr xfrm = m_part.In(spPr, m_part.m_a, "xfrm");
        xmlNodePtr off = m_part.In(xfrm, m_part.m_a, "off");
        m_part.Plain(off, "x", "0");
        m_part.Plain(off, "y", "0");
        xmlNodePtr ext = m_part.In(xfrm, m_part.m_a, "ext");
        m_part.Plain(ext, "cx", cx);
        m_part.Plain(ext, "cy", cy);
        xmlNodePtr geometry = m_part.In(spPr, m_part.m_a, "prstGeom");
        m_part.Plain(geometry, "prst", "rect");
        m_part.In(geometry, m_part.m_a, "avLst");
    }

    // The width of a story's widest paragraph, from its characters' sizes:
    // a full-width character is as wide as its size, a half-width one a
    // little over half, a picture as wide as it is shown.
    float ContentWidth(const Story& story) const
    {
        float widest = 0;
        for (const Block& block : story) {
            if (block.table)
                continue; // a table in a cell takes the width it is given
            float width = 0;
            for (const Char& c : block.paragraph.chars) {
                if (c.c == kObjectMark && c.picture >= 0) {
                    width += m_document.pictures[static_cast<size_t>(c.picture)].width;
                    continue;
                }
                const float size = m_document.formats[static_cast<size_t>(c.format)].size;
                width += c.c < 0x80 || (c.c >= 0xFF61 && c.c <= 0xFF9F) ? size * 0.55f : size;
            }
            widest = std::max(widest, width);
        }
        return widest;
    }

    // A table as it is written: its rows and columns, each cell's story,
    // the widths and heights the writer set (0: not set).
    struct Grid {
        const Table* table = nullptr;
        bool turned = false;
        int rows = 0;
        int columns = 0;
        std::vector<float> widths;
        std::vector<float> heights;
        bool fitContents = false;
        const Story& At(int row, int column) const
        {
            // Turned, written row r is the table's column counted from the
            // right, written column c the table's row c.
            const int index = turned ? column * table->columns + (table->columns - 1 - row) : row * table->columns + column;
            return table->cells[static_cast<size_t>(index)].story;
        }
    };

    // The writer builds a table in vertical writing as it lies on the paper:
    // its rows run down the page and its columns stand from left to right,
    // the first line of the box rightmost. A section of vertical text turns
    // every table in it (a row becomes a strip down the page, the rows
    // follow from right to left), so such a table is written turned back:
    // written row r is the table's column counted from the right, a strip
    // as wide as that column; written column c is the table's row c, as
    // long as that row is high.
    Grid GridOf(const Table& table) const
    {
        Grid grid;
        grid.table = &table;
        grid.fitContents = table.fitContents;
        grid.turned = table.vertical && m_document.page.verticalText;
        if (!grid.turned) {
            grid.rows = table.rows;
            grid.columns = table.columns;
            for (float width : table.columnWidths)
                grid.widths.push_back(width > 0 ? width + kCellRoom : 0);
            grid.heights = table.rowHeights;
            return grid;
        }
        grid.rows = table.columns;
        grid.columns = table.rows;
        for (int r = 0; r < grid.rows; ++r)
            grid.heights.push_back(table.columnWidths[static_cast<size_t>(table.columns - 1 - r)]);
        // A row's height was the least it takes; as a column's width it is
        // all the column has.
        for (int c = 0; c < grid.columns; ++c) {
            const float height = table.rowHeights[static_cast<size_t>(c)];
            grid.widths.push_back(height > 0 ? height + kCellRoom : 0);
        }
        return grid;
    }

    // Columns set by the writer keep their widths; the others fit their
    // text when the table fits its contents and its text fits a text
    // column, and else share the width of one text column.
    std::vector<float> ColumnWidths(const Grid& grid) const
    {
        const PageSetup& page = m_document.page;
        const float columnsOnPage = static_cast<float>(std::max(1L, page.columns));
        const float textWidth =
            (page.pageWidth - page.leftMargin - page.rightMargin - kColumnGap * (columnsOnPage - 1)) / columnsOnPage;
        const float padding = grid.table->cellPadding >= 0 ? grid.table->cellPadding : 5.4f;
        std::vector<float> widths(static_cast<size_t>(grid.columns));
        for (int c = 0; c < grid.columns; ++c) {
            float& width = widths[static_cast<size_t>(c)];
            width = grid.widths[static_cast<size_t>(c)];
            if (width > 0)
                continue;
            if (!grid.fitContents) {
                width = textWidth / static_cast<float>(std::max(1, grid.columns));
                continue;
            }
            for (int r = 0; r < grid.rows; ++r)
                width = std::max(width, ContentWidth(grid.At(r, c)));
            // Room for the borders, so that the widest line does not wrap.
            width = std::max(width + 2 * padding + kBorderRoom, kMinColumnWidth);
        }
        // Text wider than the column wraps: the columns share the width
        // as a table that does not fit its contents.
        float total = 0;
        for (float width : widths)
            total += width;
        if (grid.fitContents && total > textWidth) {
            Grid shared = grid;
            shared.fitContents = false;
            return ColumnWidths(shared);
        }
        KeepRoomWithinText(widths, grid, textWidth);
        return widths;
    }

    // The room given beside the widths the editor set never pushes a table
    // that the editor keeps within the text width past it (a name box the
    // page made narrower, its blanks giving way): the other columns take
    // the room their text needs in the reader's faces, and the widest
    // column keeps what is left.
    void KeepRoomWithinText(std::vector<float>& widths, const Grid& grid, float textWidth) const
    {
        float total = 0;
        float room = 0;
        size_t widest = widths.size();
        for (size_t c = 0; c < widths.size(); ++c) {
            total += widths[c];
            if (grid.widths[c] <= 0)
                continue;
            room += kCellRoom;
            if (widest == widths.size() || widths[c] > widths[widest])
                widest = c;
        }
        if (widest == widths.size() || total <= textWidth || total - room > textWidth)
            return;
        std::vector<float> kept = widths;
        float others = 0;
        for (size_t c = 0; c < kept.size(); ++c) {
            if (c == widest)
                continue;
            if (grid.widths[c] > 0) {
                for (int r = 0; r < grid.rows; ++r)
                    kept[c] = std::max(kept[c], ContentWidth(grid.At(r, static_cast<int>(c))) + kBorderRoom);
            }
            others += kept[c];
        }
        kept[widest] = textWidth - others;
        // Where the others' text leaves the widest next to nothing, it
        // gives back the room only.
        if (kept[widest] < kMinColumnWidth) {
            widths[widest] -= total - textWidth;
            return;
        }
        widths = kept;
    }

    void WriteTable(xmlNodePtr parent, const Table& table)
    {
        const Grid grid = GridOf(table);
        xmlNodePtr tbl = m_part.W(parent, "tbl");
        xmlNodePtr tblPr = m_part.W(tbl, "tblPr");
        xmlNodePtr width = m_part.W(tblPr, "tblW");
        m_part.Attr(width, "w", "0");
        m_part.Attr(width, "type", "auto");
        if (table.leftIndent != 0) {
            xmlNodePtr indent = m_part.W(tblPr, "tblInd");
            m_part.Attr(indent, "w", Twips(table.leftIndent));
            m_part.Attr(indent, "type", "dxa");
        }
        // Single borders all round and between the cells, as the default
        // table grid has them.
        xmlNodePtr borders = m_part.W(tblPr, "tblBorders");
        for (const char* side : {"top", "left", "bottom", "right", "insideH", "insideV"}) {
            xmlNodePtr border = m_part.W(borders, side, "single");
            m_part.Attr(border, "sz", "4");
            m_part.Attr(border, "space", "0");
            m_part.Attr(border, "color", "auto");
        }
        if (table.cellPadding >= 0) {
            xmlNodePtr margins = m_part.W(tblPr, "tblCellMar");
            for (const char* side : {"top", "left", "bottom", "right"}) {
                xmlNodePtr margin = m_part.W(margins, side);
                m_part.Attr(margin, "w", Twips(table.cellPadding));
                m_part.Attr(margin, "type", "dxa");
            }
        }
        const std::vector<float> widths = ColumnWidths(grid);
        xmlNodePtr gridPart = m_part.W(tbl, "tblGrid");
        for (float w : widths)
            m_part.Attr(m_part.W(gridPart, "gridCol"), "w", Twips(w));
        for (int r = 0; r < grid.rows; ++r) {
            xmlNodePtr tr = m_part.W(tbl, "tr");
            const float height = grid.heights[static_cast<size_t>(r)];
            if (height > 0) {
                xmlNodePtr trPr = m_part.W(tr, "trPr");
                xmlNodePtr trHeight = m_part.W(trPr, "trHeight", Twips(height));
                m_part.Attr(trHeight, "hRule", "atLeast");
            }
            for (int c = 0; c < grid.columns; ++c) {
                xmlNodePtr tc = m_part.W(tr, "tc");
                xmlNodePtr tcPr = m_part.W(tc, "tcPr");
                xmlNodePtr tcW = m_part.W(tcPr, "tcW");
                m_part.Attr(tcW, "w", Twips(widths[static_cast<size_t>(c)]));
                m_part.Attr(tcW, "type", "dxa");
                if (table.vertical)
                    m_part.W(tcPr, "textDirection", "tbRl");
                const Story& story = grid.At(r, c);
                WriteStory(tc, story, table.vertical);
                // A cell ends with a paragraph.
                if (story.empty() || story.back().table)
                    m_part.W(tc, "p");
            }
        }
    }

    void WriteSection(xmlNodePtr body)
    {
        const PageSetup& page = m_document.page;
        xmlNodePtr sectPr = m_part.W(body, "sectPr");
        // A worksheet in vertical writing gives its page as it stands for
        // horizontal text: turned, its width is the height given.
        const float width = page.verticalText ? page.pageHeight : page.pageWidth;
        const float height = page.verticalText ? page.pageWidth : page.pageHeight;
        xmlNodePtr size = m_part.W(sectPr, "pgSz");
        m_part.Attr(size, "w", Twips(width));
        m_part.Attr(size, "h", Twips(height));
        if (width > height)
            m_part.Attr(size, "orient", "landscape");
        xmlNodePtr margins = m_part.W(sectPr, "pgMar");
        m_part.Attr(margins, "top", Twips(page.topMargin));
        m_part.Attr(margins, "right", Twips(page.rightMargin));
        m_part.Attr(margins, "bottom", Twips(page.bottomMargin));
        m_part.Attr(margins, "left", Twips(page.leftMargin));
        m_part.Attr(margins, "header", Twips(page.headerDistance));
        m_part.Attr(margins, "footer", Twips(page.footerDistance));
        m_part.Attr(margins, "gutter", Twips(page.gutter));
        xmlNodePtr columns = m_part.W(sectPr, "cols");
        m_part.Attr(columns, "num", std::to_string(std::max(1L, page.columns)));
        m_part.Attr(columns, "space", Twips(kColumnGap));
        if (page.verticalText)
            m_part.W(sectPr, "textDirection", "tbRl");
    }

    const Document& m_document;
    Part m_part;
    std::vector<int> m_pictureOrder;
};

const char* const kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Default Extension=\"png\" ContentType=\"image/png\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/fontTable.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml\"/>"
    "</Types>";

const char* const kPackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "</Relationships>";

// The default run format: Mincho for Japanese, a serif face for Latin
// text, 10.5 points.
const char* const kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:docDefaults><w:rPrDefault><w:rPr>"
    "<w:rFonts w:ascii=\"Century\" w:hAnsi=\"Century\" w:eastAsia=\"\xEF\xBC\xAD\xEF\xBC\xB3 "
    "\xE6\x98\x8E\xE6\x9C\x9D\" w:cs=\"Century\"/>"
    "<w:sz w:val=\"21\"/><w:szCs w:val=\"21\"/><w:lang w:val=\"en-US\" w:eastAsia=\"ja-JP\"/>"
    "</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" "
    "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
    "</w:styles>";

std::string DocumentRelationships(size_t pictures)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rIdStyles\" "
                       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                       "Target=\"styles.xml\"/>"
                       "<Relationship Id=\"rIdFonts\" "
                       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable\" "
                       "Target=\"fontTable.xml\"/>";
    for (size_t i = 1; i <= pictures; ++i) {
        text += "<Relationship Id=\"rIdImage" + std::to_string(i) +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                "Target=\"media/image" +
                std::to_string(i) + ".png\"/>";
    }
    return text + "</Relationships>";
}

// Every face the document names, the default ones of its styles first,
// with its other name, its character set, its generic family and pitch:
// a reader without the face takes one of the same kind.
std::string FontTable(const Document& document)
{
    std::vector<std::u16string> faces = {u"Century", u"ＭＳ 明朝"};
    std::set<std::u16string> seen(faces.begin(), faces.end());
    const auto add = [&](const std::u16string& face) {
        if (!face.empty() && seen.insert(face).second)
            faces.push_back(face);
    };
    for (const CharFormat& format : document.formats)
        add(format.face);
    for (const Ruby& ruby : document.rubies)
        add(ruby.face);
    xmlDocPtr doc = xmlNewDoc(X("1.0"));
    xmlNodePtr root = xmlNewDocNode(doc, nullptr, X("fonts"), nullptr);
    xmlDocSetRootElement(doc, root);
    xmlNsPtr w = xmlNewNs(root, X(kMainNs), X("w"));
    xmlSetNs(root, w);
    const auto element = [&](xmlNodePtr parent, const char* name, const char* attribute, const std::string& value) {
        xmlNodePtr node = xmlNewChild(parent, w, X(name), nullptr);
        xmlNewNsProp(node, w, X(attribute), X(value.c_str()));
        return node;
    };
    for (const std::u16string& face : faces) {
        const officeserver::FaceKind kind = officeserver::KindOfFace(face);
        xmlNodePtr font = element(root, "font", "name", Utf16ToUtf8(face));
        if (!kind.asciiName.empty())
            element(font, "altName", "val", kind.asciiName);
        element(font, "charset", "val", kind.japanese ? "80" : "00");
        const char* family = officeserver::FaceFamilyName(kind.family);
        element(font, "family", "val", *family ? family : "auto");
        element(font, "pitch", "val", kind.family == officeserver::FaceFamily::Unknown ? "default"
                               : kind.fixedPitch                                ? "fixed"
                                                                                : "variable");
    }
    std::string text = officeserver::XmlPartText(doc);
    xmlFreeDoc(doc);
    return text;
}

} // namespace

std::string WriteDocx(const Document& document, const std::string& pathUtf8)
{
    DocxBuilder builder(document);
    const std::string documentXml = builder.DocumentXml();
    vako::CStagedFile staged(pathUtf8);
    if (!staged.IsValid())
        return officeserver::SaveFailureText(errno, pathUtf8);
    const officeserver::ZipCalls& zip = officeserver::Zip();
    if (!zip.error.empty())
        return officeserver::ZipMissingText(zip.error);
    officeserver::CArchiveInMemory package;
    zip_t* archive = package.Archive();
    if (!archive)
        return officeserver::SaveFailureText(errno, pathUtf8);
    bool ok = officeserver::AddZipText(archive, "[Content_Types].xml", kContentTypes) &&
              officeserver::AddZipText(archive, "_rels/.rels", kPackageRelationships) &&
              officeserver::AddZipText(archive, "word/document.xml", documentXml) &&
              officeserver::AddZipText(archive, "word/styles.xml", kStyles) &&
              officeserver::AddZipText(archive, "word/fontTable.xml", FontTable(document)) &&
              officeserver::AddZipText(archive, "word/_rels/document.xml.rels",
                                       DocumentRelationships(builder.PictureOrder().size()));
    size_t number = 0;
    for (int index : builder.PictureOrder()) {
        const Picture& picture = document.pictures[static_cast<size_t>(index)];
        ok = ok && officeserver::AddZipEntry(archive, "word/media/image" + std::to_string(++number) + ".png",
                                             picture.png.data(), picture.png.size());
    }
    if (!ok || !package.CloseInto(staged))
        return officeserver::SaveFailureText(errno, pathUtf8);
    errno = 0;
    if (!staged.Commit())
        return officeserver::SaveFailureText(errno, pathUtf8);
    return std::string();
}

} // namespace wordserver
