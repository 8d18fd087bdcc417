#include "officeexport/servers/taro/OdtWriter.h"

#include "officeexport/servers/SaveFailureText.h"
#include "officeexport/servers/XmlPartText.h"
#include "officeexport/servers/ZipEntries.h"

#include "officeexport/servers/taro/TaroDocument.h"
#include "officeexport/servers/word/FaceKinds.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"

#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace taroserver {

namespace {

const char* kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const char* kStyle = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
const char* kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
const char* kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const char* kDraw = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
const char* kFo = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
const char* kXlink = "http://www.w3.org/1999/xlink";
const char* kSvg = "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0";

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// What a table column gets beside its ruled character columns, in points:
// the cell's padding and borders.
constexpr double kColumnRoom = 6;

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// "R255G0B0" as "#ff0000".
std::string HexColour(const std::u16string& name)
{
    int r = 0, g = 0, b = 0;
    if (std::sscanf(Utf16ToUtf8(name).c_str(), "R%dG%dB%d", &r, &g, &b) != 3)
        return "#000000";
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", std::clamp(r, 0, 255), std::clamp(g, 0, 255),
                  std::clamp(b, 0, 255));
    return text;
}

// Ichitaro's decoration codes as line styles: (style, width, type). Each
// code pair is a thin and a heavy line: 4/5 the broken line the editor's
// dotted and dashed lines both come as, 8/9 dot-dash, 10/11 dot-dot-dash,
// 12/13 the wave of the wavy-underlined questions.
std::tuple<const char*, const char*, const char*> LineStyle(long code)
{
    switch (code) {
    case 1: return {"solid", "auto", "single"};
    case 2: return {"solid", "bold", "single"};
    case 4: return {"dash", "auto", "single"};
    case 5: return {"dash", "bold", "single"};
    case 7: return {"solid", "auto", "double"};
    case 8: return {"dot-dash", "auto", "single"};
    case 9: return {"dot-dash", "bold", "single"};
    case 10: return {"dot-dot-dash", "auto", "single"};
    case 11: return {"dot-dot-dash", "bold", "single"};
    case 12: return {"wave", "auto", "single"};
    case 13: return {"wave", "bold", "single"};
    default: return {"none", "auto", "single"};
    }
}

// A part of the package: one XML document with the ODF name spaces.
class Part {
public:
    explicit Part(const char* rootName) : m_doc(xmlNewDoc(X("1.0")), xmlFreeDoc)
    {
        m_root = xmlNewDocNode(m_doc.get(), nullptr, X(rootName), nullptr);
        xmlDocSetRootElement(m_doc.get(), m_root);
        office = xmlNewNs(m_root, X(kOffice), X("office"));
        style = xmlNewNs(m_root, X(kStyle), X("style"));
        text = xmlNewNs(m_root, X(kText), X("text"));
        table = xmlNewNs(m_root, X(kTable), X("table"));
        draw = xmlNewNs(m_root, X(kDraw), X("draw"));
        fo = xmlNewNs(m_root, X(kFo), X("fo"));
        xlink = xmlNewNs(m_root, X(kXlink), X("xlink"));
        svg = xmlNewNs(m_root, X(kSvg), X("svg"));
        xmlSetNs(m_root, office);
        Attr(m_root, office, "version", "1.3");
    }
    xmlNodePtr Root() { return m_root; }
    static xmlNodePtr Add(xmlNodePtr parent, xmlNsPtr ns, const char* name)
    {
        return xmlNewChild(parent, ns, X(name), nullptr);
    }
    static void Attr(xmlNodePtr node, xmlNsPtr ns, const char* name, const std::string& value)
    {
        xmlNewNsProp(node, ns, X(name), X(value.c_str()));
    }
    std::string Dump() { return officeserver::XmlPartText(m_doc.get()); }

    xmlNsPtr office, style, text, table, draw, fo, xlink, svg;

private:
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> m_doc;
    xmlNodePtr m_root;
};

// The faces the part names, each declared once with its other name, its
// generic family and pitch: a reader without the face takes one of the same
// kind. Styles name a face by its declaration (style:font-name).
void DeclareFontFaces(Part& part, const std::vector<std::u16string>& faces)
{
    xmlNodePtr decls = Part::Add(part.Root(), part.office, "font-face-decls");
    std::set<std::u16string> seen;
    for (const std::u16string& face : faces) {
        if (face.empty() || !seen.insert(face).second)
            continue;
        const officeserver::FaceKind kind = officeserver::KindOfFace(face);
        const std::string name = Utf16ToUtf8(face);
        xmlNodePtr node = Part::Add(decls, part.style, "font-face");
        Part::Attr(node, part.style, "name", name);
        Part::Attr(node, part.svg, "font-family",
                   "'" + name + "'" + (kind.asciiName.empty() ? "" : ", '" + kind.asciiName + "'"));
        if (kind.family != officeserver::FaceFamily::Unknown) {
            Part::Attr(node, part.style, "font-family-generic", officeserver::FaceFamilyName(kind.family));
            // A reader asked for a fixed-pitch Japanese face takes a
            // monospace one, which is Gothic: a fixed-pitch Mincho is
            // better left to its serif family alone.
            if (!kind.fixedPitch || kind.family != officeserver::FaceFamily::Roman)
                Part::Attr(node, part.style, "font-pitch", kind.fixedPitch ? "fixed" : "variable");
        }
    }
}

// A face given both ways: by its declaration, and by name for readers that
// take no declarations.
void NameFaces(Part& part, xmlNodePtr properties, const std::u16string& western, const std::u16string& asian)
{
    Part::Attr(properties, part.style, "font-name", Utf16ToUtf8(western));
    Part::Attr(properties, part.style, "font-name-asian", Utf16ToUtf8(asian));
    Part::Attr(properties, part.fo, "font-family", "'" + Utf16ToUtf8(western) + "'");
    Part::Attr(properties, part.style, "font-family-asian", "'" + Utf16ToUtf8(asian) + "'");
}

class ContentBuilder {
public:
    explicit ContentBuilder(const TaroDocument& document) : m_document(document), m_part("document-content") { }

    std::string Build()
    {
        std::vector<std::u16string> faces;
        for (const RunFormat& format : m_document.formats)
            faces.push_back(format.face);
        DeclareFontFaces(m_part, faces);
        m_styles = Part::Add(m_part.Root(), m_part.office, "automatic-styles");
        xmlNodePtr body = Part::Add(Part::Add(m_part.Root(), m_part.office, "body"), m_part.office, "text");
        WriteTextStyles();
        const int count = static_cast<int>(m_document.lines.size());
        for (int i = 0; i < count;) {
            if (!m_document.InBox(i)) {
                WriteParagraph(body, m_document.lines[static_cast<size_t>(i)], 0, 1 << 30, true);
                ++i;
                continue;
            }
            int end = i;
            while (end < count && m_document.InBox(end))
                ++end;
            WriteTable(body, i, end);
            i = end;
        }
        return m_part.Dump();
    }

    // The frames in the order of their file names.
    const std::vector<int>& FrameOrder() const { return m_frameOrder; }
    static std::string FrameName(const Frame& frame, size_t number)
    {
        return "Pictures/image" + std::to_string(number) + (frame.mime == "image/png" ? ".png" : ".jpg");
    }
    // The folder of a formula frame's object.
    static std::string ObjectName(size_t number) { return "Object " + std::to_string(number); }

private:
    void WriteTextStyles()
    {
        for (size_t i = 0; i < m_document.formats.size(); ++i) {
            const RunFormat& f = m_document.formats[i];
            xmlNodePtr style = Part::Add(m_styles, m_part.style, "style");
            Part::Attr(style, m_part.style, "name", "T" + std::to_string(i));
            Part::Attr(style, m_part.style, "family", "text");
            xmlNodePtr p = Part::Add(style, m_part.style, "text-properties");
            NameFaces(m_part, p, f.face, f.face);
            Part::Attr(p, m_part.fo, "font-size", Number(f.size) + "pt");
            Part::Attr(p, m_part.style, "font-size-asian", Number(f.size) + "pt");
            const char* weight = f.bold ? "bold" : "normal";
            Part::Attr(p, m_part.fo, "font-weight", weight);
            Part::Attr(p, m_part.style, "font-weight-asian", weight);
            const char* posture = f.italic ? "italic" : "normal";
            Part::Attr(p, m_part.fo, "font-style", posture);
            Part::Attr(p, m_part.style, "font-style-asian", posture);
            Part::Attr(p, m_part.fo, "color", HexColour(f.colour));
            if (f.underline) {
                const auto [kind, width, type] = LineStyle(f.underline);
                Part::Attr(p, m_part.style, "text-underline-style", kind);
                Part::Attr(p, m_part.style, "text-underline-width", width);
                Part::Attr(p, m_part.style, "text-underline-type", type);
                Part::Attr(p, m_part.style, "text-underline-color", "font-color");
            }
            if (f.strike) {
                const auto [kind, width, type] = LineStyle(f.strike);
                Part::Attr(p, m_part.style, "text-line-through-style", kind);
                Part::Attr(p, m_part.style, "text-line-through-width", width);
                Part::Attr(p, m_part.style, "text-line-through-type", type);
            }
            if (f.position == 1 || f.position == 2)
                Part::Attr(p, m_part.style, "text-position", f.position == 1 ? "sub" : "super");
            if (f.box) {
                Part::Attr(p, m_part.fo, "border", "0.5pt solid #000000");
                Part::Attr(p, m_part.fo, "padding", "0mm");
            }
        }
    }

    std::string ParagraphStyle(const Line& line, bool withBreak)
    {
        // In a table cell the line's indent (where the cell stands on the
        // page) is no indent of the cell's text.
        const auto key = std::make_tuple(line.alignment, withBreak ? line.indent : 0L, withBreak && line.pageBreakBefore,
                                         withBreak ? line.firstLine : 0L);
        const auto found = m_paragraphStyles.find(key);
        if (found != m_paragraphStyles.end())
            return found->second;
        const std::string name = "P" + std::to_string(m_paragraphStyles.size() + 1);
        xmlNodePtr style = Part::Add(m_styles, m_part.style, "style");
        Part::Attr(style, m_part.style, "name", name);
        Part::Attr(style, m_part.style, "family", "paragraph");
        Part::Attr(style, m_part.style, "parent-style-name", "Standard");
        xmlNodePtr p = Part::Add(style, m_part.style, "paragraph-properties");
        static const char* kAlign[] = {"start", "center", "end"};
        if (line.alignment >= 0 && line.alignment <= 2)
            Part::Attr(p, m_part.fo, "text-align", kAlign[line.alignment]);
        if (std::get<1>(key) > 0)
            Part::Attr(p, m_part.fo, "margin-left", std::to_string(std::get<1>(key)) + "mm");
        if (std::get<3>(key) != 0)
            Part::Attr(p, m_part.fo, "text-indent", std::to_string(std::get<3>(key)) + "mm");
        if (std::get<2>(key))
            Part::Attr(p, m_part.fo, "break-before", "page");
        m_paragraphStyles.emplace(key, name);
        return name;
    }

    // Adds text, keeping runs of spaces.
    void AddText(xmlNodePtr parent, const std::u16string& text)
    {
        std::u16string pending;
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == u' ' && (i == 0 || text[i - 1] == u' ' || i + 1 == text.size())) {
                size_t n = 0;
                while (i < text.size() && text[i] == u' ') {
                    ++n;
                    ++i;
                }
                if (!pending.empty())
                    xmlNodeAddContent(parent, X(Utf16ToUtf8(pending).c_str()));
                pending.clear();
                xmlNodePtr s = Part::Add(parent, m_part.text, "s");
                Part::Attr(s, m_part.text, "c", std::to_string(n));
                continue;
            }
            pending += text[i++];
        }
        if (!pending.empty())
            xmlNodeAddContent(parent, X(Utf16ToUtf8(pending).c_str()));
    }

    void WriteFrame(xmlNodePtr parent, int index)
    {
        const Frame& frame = m_document.frames[static_cast<size_t>(index)];
        m_frameOrder.push_back(index);
        xmlNodePtr node = Part::Add(parent, m_part.draw, "frame");
        Part::Attr(node, m_part.draw, "name", "Image" + std::to_string(m_frameOrder.size()));
        Part::Attr(node, m_part.text, "anchor-type", "as-char");
        Part::Attr(node, m_part.svg, "width", Number(frame.width * frame.zoomX / 100.0) + "pt");
        Part::Attr(node, m_part.svg, "height", Number(frame.height * frame.zoomY / 100.0) + "pt");
        if (!frame.mathml.empty()) {
            // The formula itself, which the reader shows and edits; the
            // picture below stands in for it where it cannot.
            xmlNodePtr object = Part::Add(node, m_part.draw, "object");
            Part::Attr(object, m_part.xlink, "href", "./" + ObjectName(m_frameOrder.size()));
            Part::Attr(object, m_part.xlink, "type", "simple");
            Part::Attr(object, m_part.xlink, "show", "embed");
            Part::Attr(object, m_part.xlink, "actuate", "onLoad");
        }
        xmlNodePtr image = Part::Add(node, m_part.draw, "image");
        Part::Attr(image, m_part.xlink, "href", FrameName(frame, m_frameOrder.size()));
        Part::Attr(image, m_part.xlink, "type", "simple");
        Part::Attr(image, m_part.xlink, "show", "embed");
        Part::Attr(image, m_part.xlink, "actuate", "onLoad");
    }

    // The cells of a line whose columns lie in (left, right).
    void WriteParagraph(xmlNodePtr parent, const Line& line, long left, long right, bool withBreak)
    {
        xmlNodePtr p = Part::Add(parent, m_part.text, "p");
        Part::Attr(p, m_part.text, "style-name", ParagraphStyle(line, withBreak));
        long column = 1;
        std::vector<const Cell*> cells;
        for (const Cell& cell : line.cells) {
            if (column > left && column < right)
                cells.push_back(&cell);
            column += cell.width;
        }
        for (size_t i = 0; i < cells.size();) {
            const Cell& first = *cells[i];
            if (first.ruby >= 0) {
                size_t k = i;
                while (k < cells.size() && cells[k]->ruby == first.ruby)
                    ++k;
                WriteRuby(p, cells, i, k);
                i = k;
                continue;
            }
            if (first.frame >= 0) {
                WriteFrame(p, first.frame);
                ++i;
                continue;
            }
            const size_t k = TextRunEnd(cells, i, cells.size());
            xmlNodePtr span = Part::Add(p, m_part.text, "span");
            Part::Attr(span, m_part.text, "style-name", "T" + std::to_string(first.format));
            AddText(span, TextOf(cells, i, k));
            i = k;
        }
    }

    // The end of the run of text cells of one format from cells[from], before to.
    static size_t TextRunEnd(const std::vector<const Cell*>& cells, size_t from, size_t to)
    {
        size_t end = from;
        while (end < to && cells[end]->frame < 0 && cells[end]->format == cells[from]->format &&
               cells[end]->ruby == cells[from]->ruby)
            ++end;
        return end;
    }

    static std::u16string TextOf(const std::vector<const Cell*>& cells, size_t from, size_t to)
    {
        std::u16string text;
        for (size_t k = from; k < to; ++k)
            text += cells[k]->c;
        return text;
    }

    // One ruby over cells [from, to): its reading once, over the base's
    // text and the pictures that stand in it. The reading takes the format
    // of the base's first character.
    void WriteRuby(xmlNodePtr p, const std::vector<const Cell*>& cells, size_t from, size_t to)
    {
        int format = cells[from]->format;
        for (size_t k = from; k < to; ++k) {
            if (cells[k]->frame < 0) {
                format = cells[k]->format;
                break;
            }
        }
        xmlNodePtr span = Part::Add(p, m_part.text, "span");
        Part::Attr(span, m_part.text, "style-name", "T" + std::to_string(format));
        xmlNodePtr ruby = Part::Add(span, m_part.text, "ruby");
        xmlNodePtr base = Part::Add(ruby, m_part.text, "ruby-base");
        for (size_t i = from; i < to;) {
            if (cells[i]->frame >= 0) {
                WriteFrame(base, cells[i]->frame);
                ++i;
                continue;
            }
            const size_t k = TextRunEnd(cells, i, to);
            if (cells[i]->format == format) {
                AddText(base, TextOf(cells, i, k));
            } else {
                xmlNodePtr run = Part::Add(base, m_part.text, "span");
                Part::Attr(run, m_part.text, "style-name", "T" + std::to_string(cells[i]->format));
                AddText(run, TextOf(cells, i, k));
            }
            i = k;
        }
        AddText(Part::Add(ruby, m_part.text, "ruby-text"), m_document.rubies[static_cast<size_t>(cells[from]->ruby)]);
    }

    // The room each column gets beside its ruled columns never pushes a
    // grid that fits the page's text width past it (a name box the page
    // made narrower): the widest column gives it back.
    void KeepRoomWithinText(std::vector<double>& widths, double indent) const
    {
        const PageStyle& page = m_document.style;
        const double textWidth = (page.paperWidth - page.marginLeft - page.marginRight) * 72 / 25.4;
        double total = indent;
        for (double width : widths)
            total += width;
        const double room = kColumnRoom * static_cast<double>(widths.size());
        if (widths.empty() || total <= textWidth || total - room > textWidth)
            return;
        *std::max_element(widths.begin(), widths.end()) -= total - textWidth;
    }

    // The boxes whose text lines lie in [first, end) as one table.
    void WriteTable(xmlNodePtr parent, int first, int end)
    {
        std::vector<Box> boxes;
        for (const Box& box : m_document.boxes) {
            if (box.top + 1 >= first && box.bottom < end)
                boxes.push_back(box);
        }
        std::set<int> tops;
        std::set<long> lefts;
        for (const Box& box : boxes) {
            tops.insert(box.top);
            lefts.insert(box.left);
        }
        const std::string name = "Table" + std::to_string(++m_tableCount);
        xmlNodePtr table = Part::Add(parent, m_part.table, "table");
        Part::Attr(table, m_part.table, "name", name);
        Part::Attr(table, m_part.table, "style-name", name);
        xmlNodePtr tableStyle = Part::Add(m_styles, m_part.style, "style");
        Part::Attr(tableStyle, m_part.style, "name", name);
        Part::Attr(tableStyle, m_part.style, "family", "table");
        xmlNodePtr tableProps = Part::Add(tableStyle, m_part.style, "table-properties");
        Part::Attr(tableProps, m_part.table, "align", "left");
        const long firstLeft = lefts.empty() ? 0 : *lefts.begin();
        Part::Attr(tableProps, m_part.fo, "margin-left", Number((firstLeft)*10.5 / 2) + "pt");
        std::vector<double> widths;
        for (long left : lefts) {
            long right = left + 2;
            for (const Box& box : boxes) {
                if (box.left == left)
                    right = std::max(right, box.right);
            }
            widths.push_back((right - left) * 10.5 / 2 + kColumnRoom);
        }
        KeepRoomWithinText(widths, firstLeft * 10.5 / 2);
        double total = 0;
        auto width = widths.begin();
        for (long left : lefts) {
            total += *width;
            const std::string columnStyle = name + "." + std::to_string(left);
            xmlNodePtr style = Part::Add(m_styles, m_part.style, "style");
            Part::Attr(style, m_part.style, "name", columnStyle);
            Part::Attr(style, m_part.style, "family", "table-column");
            Part::Attr(Part::Add(style, m_part.style, "table-column-properties"), m_part.style, "column-width",
                       Number(*width++) + "pt");
            Part::Attr(Part::Add(table, m_part.table, "table-column"), m_part.table, "style-name", columnStyle);
        }
        Part::Attr(tableProps, m_part.style, "width", Number(total) + "pt");
        const std::string cellStyle = name + ".cell";
        xmlNodePtr style = Part::Add(m_styles, m_part.style, "style");
        Part::Attr(style, m_part.style, "name", cellStyle);
        Part::Attr(style, m_part.style, "family", "table-cell");
        xmlNodePtr cellProps = Part::Add(style, m_part.style, "table-cell-properties");
        Part::Attr(cellProps, m_part.fo, "border", "0.5pt solid #000000");
        Part::Attr(cellProps, m_part.fo, "padding", "1mm");
        for (int top : tops) {
            xmlNodePtr row = Part::Add(table, m_part.table, "table-row");
            for (long left : lefts) {
                xmlNodePtr cell = Part::Add(row, m_part.table, "table-cell");
                Part::Attr(cell, m_part.table, "style-name", cellStyle);
                Part::Attr(cell, m_part.office, "value-type", "string");
                const auto box = std::find_if(boxes.begin(), boxes.end(),
                                              [&](const Box& b) { return b.top == top && b.left == left; });
                if (box == boxes.end()) {
                    Part::Add(cell, m_part.text, "p");
                    continue;
                }
                for (int i = box->top + 1; i <= box->bottom && i < static_cast<int>(m_document.lines.size()); ++i)
                    WriteParagraph(cell, m_document.lines[static_cast<size_t>(i)], box->left, box->right, false);
            }
        }
    }

    const TaroDocument& m_document;
    Part m_part;
    xmlNodePtr m_styles = nullptr;
    std::map<std::tuple<long, long, bool, long>, std::string> m_paragraphStyles;
    std::vector<int> m_frameOrder;
    int m_tableCount = 0;
};

// The page number in its form, centred in the bottom margin: the footer
// takes no room of the text area, so the pages break as before.
// The height (millimetres) the page number takes of the bottom margin; 0
// for none.
// The document style's grid of characters and lines: lines a page and
// the line pitch (LibreOffice's base height for the characters, the space
// between lines above them), the character pitch. The grid is kept
// switched off: snapped to it, the lines of a page would take whole grid
// lines and the pages would no longer break where the editor's break; a
// teacher can switch it on in the page style, with these values.
void WriteLayoutGrid(Part& part, xmlNodePtr props, const PageStyle& page)
{
    Part::Attr(props, part.style, "layout-grid-mode", "none");
    Part::Attr(props, part.style, "layout-grid-lines", std::to_string(std::max(page.linesPerPage, 1L)));
    Part::Attr(props, part.style, "layout-grid-base-height", Number(page.fontSize) + "pt");
    Part::Attr(props, part.style, "layout-grid-ruby-height", Number(std::max(page.linePitch, 0.0)) + "pt");
    Part::Attr(props, part.style, "layout-grid-base-width",
               Number(page.fontSize + std::max(page.characterPitch, 0.0)) + "pt");
    Part::Attr(props, part.style, "layout-grid-ruby-below", "false");
    Part::Attr(props, part.style, "layout-grid-print", "false");
    Part::Attr(props, part.style, "layout-grid-display", "true");
}

double PageNumberHeight(const PageStyle& page)
{
    if (page.pageNumber.find(u'?') == std::u16string::npos || page.marginBottom < 8)
        return 0;
    return std::min(10.0, page.marginBottom * 0.6);
}

void WritePageNumber(Part& part, xmlNodePtr layout, xmlNodePtr master, const PageStyle& page)
{
    const std::u16string& form = page.pageNumber;
    const size_t mark = form.find(u'?');
    const double height = PageNumberHeight(page);
    if (height <= 0)
        return;
    xmlNodePtr footerStyle = Part::Add(Part::Add(layout, part.style, "footer-style"), part.style,
                                       "header-footer-properties");
    Part::Attr(footerStyle, part.fo, "min-height", Number(height) + "mm");
    Part::Attr(footerStyle, part.fo, "margin-top", "0mm");
    Part::Attr(footerStyle, part.style, "dynamic-spacing", "false");
    xmlNodePtr p = Part::Add(Part::Add(master, part.style, "footer"), part.text, "p");
    Part::Attr(p, part.text, "style-name", "PageNumber");
    xmlNodeAddContent(p, X(Utf16ToUtf8(form.substr(0, mark)).c_str()));
    Part::Attr(Part::Add(p, part.text, "page-number"), part.text, "select-page", "current");
    xmlNodeAddContent(p, X(Utf16ToUtf8(form.substr(mark + 1)).c_str()));
}

std::string StylesXml(const TaroDocument& document)
{
    Part part("document-styles");
    const PageStyle& page = document.style;
    DeclareFontFaces(part, {page.westernFace, page.asianFace});
    xmlNodePtr styles = Part::Add(part.Root(), part.office, "styles");
    xmlNodePtr defaults = Part::Add(styles, part.style, "default-style");
    Part::Attr(defaults, part.style, "family", "paragraph");
    xmlNodePtr text = Part::Add(defaults, part.style, "text-properties");
    NameFaces(part, text, page.westernFace, page.asianFace);
    Part::Attr(text, part.fo, "font-size", Number(page.fontSize) + "pt");
    Part::Attr(text, part.style, "font-size-asian", Number(page.fontSize) + "pt");
    // English text in the Western slot, Japanese in the Asian one: without
    // the Asian language readers take the kanji for Chinese.
    Part::Attr(text, part.fo, "language", "en");
    Part::Attr(text, part.fo, "country", "US");
    Part::Attr(text, part.style, "language-asian", "ja");
    Part::Attr(text, part.style, "country-asian", "JP");
    xmlNodePtr standard = Part::Add(styles, part.style, "style");
    Part::Attr(standard, part.style, "name", "Standard");
    Part::Attr(standard, part.style, "family", "paragraph");
    xmlNodePtr paragraph = Part::Add(standard, part.style, "paragraph-properties");
    Part::Attr(paragraph, part.fo, "margin-top", "0mm");
    Part::Attr(paragraph, part.fo, "margin-bottom", "0mm");
    xmlNodePtr numberStyle = Part::Add(styles, part.style, "style");
    Part::Attr(numberStyle, part.style, "name", "PageNumber");
    Part::Attr(numberStyle, part.style, "family", "paragraph");
    Part::Attr(numberStyle, part.style, "parent-style-name", "Standard");
    Part::Attr(Part::Add(numberStyle, part.style, "paragraph-properties"), part.fo, "text-align", "center");
    xmlNodePtr numberText = Part::Add(numberStyle, part.style, "text-properties");
    Part::Attr(numberText, part.fo, "font-size", "9pt");
    Part::Attr(numberText, part.style, "font-size-asian", "9pt");
    xmlNodePtr automatic = Part::Add(part.Root(), part.office, "automatic-styles");
    xmlNodePtr layout = Part::Add(automatic, part.style, "page-layout");
    Part::Attr(layout, part.style, "name", "pm1");
    xmlNodePtr props = Part::Add(layout, part.style, "page-layout-properties");
    Part::Attr(props, part.fo, "page-width", Number(page.paperWidth) + "mm");
    Part::Attr(props, part.fo, "page-height", Number(page.paperHeight) + "mm");
    Part::Attr(props, part.style, "print-orientation", page.paperWidth > page.paperHeight ? "landscape" : "portrait");
    Part::Attr(props, part.fo, "margin-top", std::to_string(page.marginTop) + "mm");
    // The page number stands in the bottom margin: the text area keeps its
    // height.
    const double numberHeight = PageNumberHeight(page);
    Part::Attr(props, part.fo, "margin-bottom",
               numberHeight > 0 ? Number(page.marginBottom - numberHeight) + "mm"
                                : std::to_string(page.marginBottom) + "mm");
    Part::Attr(props, part.fo, "margin-left", std::to_string(page.marginLeft) + "mm");
    Part::Attr(props, part.fo, "margin-right", std::to_string(page.marginRight) + "mm");
    Part::Attr(props, part.style, "writing-mode", page.vertical ? "tb-rl" : "lr-tb");
    if (page.columns > 1) {
        xmlNodePtr columns = Part::Add(props, part.style, "columns");
        Part::Attr(columns, part.fo, "column-count", std::to_string(page.columns));
        Part::Attr(columns, part.fo, "column-gap", "5mm");
    }
    WriteLayoutGrid(part, props, page);
    xmlNodePtr masters = Part::Add(part.Root(), part.office, "master-styles");
    xmlNodePtr master = Part::Add(masters, part.style, "master-page");
    Part::Attr(master, part.style, "name", "Standard");
    Part::Attr(master, part.style, "page-layout-name", "pm1");
    WritePageNumber(part, layout, master, page);
    return part.Dump();
}

std::string ManifestXml(const TaroDocument& document, const std::vector<int>& frames)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
                       "manifest:version=\"1.3\">"
                       "<manifest:file-entry manifest:full-path=\"/\" "
                       "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
                       "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
                       "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>";
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = document.frames[static_cast<size_t>(frames[i])];
        text += "<manifest:file-entry manifest:full-path=\"" + ContentBuilder::FrameName(frame, i + 1) +
                "\" manifest:media-type=\"" + frame.mime + "\"/>";
        if (!frame.mathml.empty()) {
            const std::string object = ContentBuilder::ObjectName(i + 1);
            text += "<manifest:file-entry manifest:full-path=\"" + object +
                    "/\" manifest:media-type=\"application/vnd.oasis.opendocument.formula\"/>"
                    "<manifest:file-entry manifest:full-path=\"" +
                    object + "/content.xml\" manifest:media-type=\"text/xml\"/>";
        }
    }
    return text + "</manifest:manifest>";
}

} // namespace

std::string WriteOdt(const TaroDocument& document, const std::string& pathUtf8)
{
    ContentBuilder builder(document);
    const std::string content = builder.Build();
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
    // The media type comes first and uncompressed, as readers look for it.
    bool ok = officeserver::AddZipText(archive, "mimetype", "application/vnd.oasis.opendocument.text", true) &&
              officeserver::AddZipText(archive, "content.xml", content) &&
              officeserver::AddZipText(archive, "styles.xml", StylesXml(document)) &&
              officeserver::AddZipText(archive, "META-INF/manifest.xml", ManifestXml(document, builder.FrameOrder()));
    size_t number = 0;
    for (int index : builder.FrameOrder()) {
        const Frame& frame = document.frames[static_cast<size_t>(index)];
        ok = ok && officeserver::AddZipEntry(archive, ContentBuilder::FrameName(frame, ++number), frame.bytes.data(),
                                             frame.bytes.size());
        if (!frame.mathml.empty())
            ok = ok && officeserver::AddZipText(archive, (ContentBuilder::ObjectName(number) + "/content.xml").c_str(),
                                                frame.mathml);
    }
    if (!ok || !package.CloseInto(staged))
        return officeserver::SaveFailureText(errno, pathUtf8);
    errno = 0;
    if (!staged.Commit())
        return officeserver::SaveFailureText(errno, pathUtf8);
    return std::string();
}

} // namespace taroserver
