#include "search/printgen/QvpFormatReader.h"

#include "platform/CodePage.h"
#include "platform/xml/ComError.h"

#include <cmath>
#include <cstdlib>

namespace {

double LeadingNumber(std::u16string_view text)
{
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F)
            break;
        ascii.push_back(static_cast<char>(c));
    }
    return std::strtod(ascii.c_str(), nullptr);
}

} // namespace

int LeadingInteger(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > 0x7FFFFFFF)
            value = 0x7FFFFFFF;
    }
    return static_cast<int>(negative ? -value : value);
}

int QvpFormatReader::Open(const char* path)
{
    m_templates.Clear();
    if (!LoadPrintDocument(m_document, path)) {
        m_document = IXMLDOMDocumentPtr();
        return -1;
    }
    m_templates.Build(m_document);
    return 1;
}

int QvpFormatReader::Close()
{
    m_templates.Clear();
    m_document = IXMLDOMDocumentPtr();
    return 1;
}

int QvpFormatReader::CountElements(std::u16string_view name)
{
    if (!m_document)
        throw ComError(E_POINTER, u"");
    return m_document.selectNodes(u"//" + std::u16string(name)).length();
}

int QvpFormatReader::ReadPageFormat(PageFormat* format)
{
    if (!format)
        return 1;
    bool failed = ReadPaper(*format) < 0;
    failed |= ReadColumns(*format) < 0;
    failed |= ReadMargins(*format) < 0;
    failed |= ReadSpacing(*format) < 0;
    return failed ? -1 : 1;
}

int QvpFormatReader::ReadPaper(PageFormat& format)
{
    std::u16string height = u"0", width = u"0";
    GetFirstAttributeText(u"page-height", height);
    GetFirstAttributeText(u"page-width", width);
    int h = LeadingInteger(height), w = LeadingInteger(width);
    for (int i = 0; i < 3; ++i) {
        if (h == kFormatPaperHeight[i] && w == kFormatPaperWidth[i]) {
            format.paperSize = i;
            format.orientation = 0;
            return 1;
        }
        if (w == kFormatPaperHeight[i] && h == kFormatPaperWidth[i]) {
            format.paperSize = i;
            format.orientation = 1;
            return 1;
        }
    }
    format.paperSize = 0;
    format.orientation = 0;
    return 1;
}

int QvpFormatReader::ReadColumns(PageFormat& format)
{
    std::u16string count;
    GetFirstAttributeText(u"column-count", count);
    format.columns = count.empty() ? 0 : LeadingInteger(count) - 1;
    return 1;
}

int QvpFormatReader::ReadMargins(PageFormat& format)
{
    IXMLDOMNodePtr master;
    try {
        master = m_document.selectSingleNode(u"//fo:simple-page-master");
    } catch (const ComError&) {
        return -1;
    }
    int* fields[4] = {&format.marginTop, &format.marginBottom, &format.marginLeft, &format.marginRight};
    const char16_t* names[4] = {u"margin-top", u"margin-bottom", u"margin-left", u"margin-right"};
    for (int i = 0; i < 4; ++i) {
        std::u16string text = u"10";
        if (master)
            GetAttributeOfNode(master, names[i], text);
        *fields[i] = LeadingInteger(text);
    }
    return 1;
}

int QvpFormatReader::ReadSpacing(PageFormat& format)
{
    IXMLDOMNodePtr set;
    try {
        set = m_document.selectSingleNode(u"//fo:initial-property-set");
    } catch (const ComError&) {
        return -1;
    }
    if (!set) {
        format.lineSpacing = 4;
        format.letterSpacing = 0;
        return 1;
    }
    std::u16string line = u"2", letter = u"0";
    GetAttributeOfNode(set, u"line-height.optimum", line);
    GetAttributeOfNode(set, u"letter-spacing.optimum", letter);
    format.lineSpacing = static_cast<int>(std::floor(2 * LeadingNumber(line) + 0.5));
    format.letterSpacing = LeadingInteger(letter);
    return 1;
}

int QvpFormatReader::ReadPartLayouts(PartLayout* records, int capacity)
{
    if (!records)
        return 1;
    IXMLDOMNodeListPtr calls;
    try {
        calls = m_document.selectNodes(u"//fo:flow/xsl:apply-templates[starts-with(@select,'/print/dmon')]");
    } catch (const ComError&) {
        return -1;
    }
    int stored = 0;
    for (const IXMLDOMNodePtr& call : calls) {
        if (stored >= capacity)
            break;
        std::u16string select;
        GetAttributeOfNode(call, u"select", select);
        PartLayout record;
        if (ParseSelect(select, record) < 0 || ReadPartLayout(record) < 0)
            return -1;
        records[stored++] = record;
    }
    return 1;
}

int QvpFormatReader::ParseSelect(std::u16string_view select, PartLayout& record)
{
    std::string text = Utf16ToUtf8(select);
    char part[16] = {};
    int mainNo = 0, subNo = 0;
    if (text.find("/mon/") != std::string::npos) {
        record.subNo = 0;
        if (std::sscanf(text.c_str(), "/print/dmon[%d]/mon/%15s", &mainNo, part) < 2)
            return -1;
    } else {
        if (std::sscanf(text.c_str(), "/print/dmon[%d]/smon[%d]/%15s", &mainNo, &subNo, part) < 3)
            return -1;
        record.subNo = subNo;
    }
    record.mainNo = mainNo;
    record.part = -1;
    for (int p = 0; p < 4; ++p)
        if (std::u16string_view(kFormatPartNames[p]) == Utf8ToUtf16(part))
            record.part = p;
    return 1;
}

int QvpFormatReader::ReadPartLayout(PartLayout& record)
{
    if (record.part == -1)
        return 1;
    IXMLDOMNodePtr style = m_templates.Find(PartTemplatePath(record.mainNo, record.subNo, kFormatPartNames[record.part]));
    if (!style)
        return -1;
    IXMLDOMNodePtr container = style.selectSingleNode(u"fo:block-container");
    if (!container)
        return -1;
    std::u16string width, visibility;
    GetAttributeOfNode(container, u"width", width);
    GetAttributeOfNode(container, u"visibility", visibility);
    record.width = width.empty() ? 0 : LeadingInteger(width);
    record.visible = visibility == u"collapse" ? 0 : 1;
    return 1;
}

int QvpFormatReader::ReadFieldSequence(PageFormat* format)
{
    if (!format)
        return 1;
    IXMLDOMNodePtr print;
    try {
        print = m_document.selectSingleNode(u"//print");
    } catch (const ComError&) {
        return -1;
    }
    if (!print)
        return -1;
    std::u16string sequence;
    GetAttributeOfNode(print, u"field-sequence", sequence);
    format->fieldSequence = sequence.empty() ? 0 : LeadingInteger(sequence);
    return 1;
}

void QvpFormatReader::GetFirstAttributeText(std::u16string_view name, std::u16string& text)
{
    if (!m_document)
        throw ComError(E_POINTER, u"");
    IXMLDOMNodePtr attribute = m_document.selectSingleNode(u"//@" + std::u16string(name));
    if (attribute)
        text = attribute.text();
}

void QvpFormatReader::GetAttributeOfNode(const IXMLDOMNodePtr& node, std::u16string_view name, std::u16string& text)
{
    if (!node)
        throw ComError(E_POINTER, u"");
    if (std::optional<std::u16string> value = node.getAttribute(name))
        text = *value;
}

int QvpFormatReader::CountParts(const char* path, int* total, int* mainCount, int* subCount)
{
    if (Open(path) < 0)
        return -1;
    int mains = CountElements(u"mon"), subs = CountElements(u"smon");
    Close();
    if (total)
        *total = (mains + subs) * 4;
    if (mainCount)
        *mainCount = mains;
    if (subCount)
        *subCount = subs;
    return 1;
}

int QvpFormatReader::ReadAll(const char* path, PageFormat* format, PartLayout* records, int capacity)
{
    if (Open(path) < 0)
        return -1;
    bool failed = ReadPageFormat(format) < 0;
    failed |= ReadPartLayouts(records, capacity) < 0;
    failed |= ReadFieldSequence(format) < 0;
    Close();
    return failed ? -1 : 1;
}
