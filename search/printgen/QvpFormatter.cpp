#include "search/printgen/QvpFormatter.h"

#include "platform/CodePage.h"
#include "platform/xml/ComError.h"

#include <algorithm>
#include <cstdio>

namespace {

const char16_t kFoNamespace[] = u"http://www.w3.org/1999/XSL/Format";

std::u16string Text(const char* format, double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return Utf8ToUtf16(buffer);
}

std::u16string Text(const char* format, int value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return Utf8ToUtf16(buffer);
}

} // namespace

void QvpFormatter::RequireDocument() const
{
    if (!m_document)
        throw ComError(E_POINTER, u"");
}

int QvpFormatter::Load(const char* path)
{
    if (!LoadPrintDocument(m_document, path))
        return -1;
    return EnsureInitialPropertySets();
}

int QvpFormatter::EnsureInitialPropertySets()
{
    RequireDocument();
    try {
        IXMLDOMNodePtr prototype = m_document.createNode(NODE_ELEMENT, u"fo:initial-property-set", kFoNamespace);
        for (const IXMLDOMNodePtr& container :
            m_document.selectNodes(u"//xsl:template[starts-with(@match,'/print/dmon')]/fo:block-container")) {
            if (container.selectSingleNode(u"fo:initial-property-set"))
                continue;
            container.insertBefore(prototype.cloneNode(false), container.firstChild());
        }
    } catch (const ComError&) {
        return -1;
    }
    return 1;
}

int QvpFormatter::ApplyPageFormat()
{
    bool failed = ApplyPageSize() < 0;
    failed |= ApplyColumns() < 0;
    failed |= ApplyMargins() < 0;
    failed |= ApplyLineHeight() < 0;
    failed |= ApplyLetterSpacing() < 0;
    failed |= ApplyFieldSequenceOfRecord() < 0;
    return failed ? -1 : 1;
}

int QvpFormatter::ApplyPageSize()
{
    int size = std::clamp(m_format.paperSize, 0, 2);
    int height = kFormatPaperHeight[size], width = kFormatPaperWidth[size];
    if (m_format.orientation == 1)
        std::swap(height, width);
    bool failed = SetAttributeEverywhere(u"page-height", Text("%dmm", height)) < 0;
    failed |= SetAttributeEverywhere(u"page-width", Text("%dmm", width)) < 0;
    return failed ? -1 : 1;
}

int QvpFormatter::ApplyColumns()
{
    return SetAttributeEverywhere(u"column-count", Text("%d", m_format.columns + 1));
}

int QvpFormatter::ApplyMargins()
{
    const char16_t* names[4] = {u"margin-top", u"margin-bottom", u"margin-left", u"margin-right"};
    const int values[4] = {m_format.marginTop, m_format.marginBottom, m_format.marginLeft, m_format.marginRight};
    bool failed = false;
    for (int i = 0; i < 4; ++i)
        failed |= SetAttributeOnElements(u"fo:simple-page-master", names[i],
                      Text("%dmm", std::clamp(values[i], 0, 100))) < 0;
    return failed ? -1 : 1;
}

int QvpFormatter::ApplyLineHeight()
{
    double points = std::clamp(m_format.lineSpacing, 0, 10) * 0.5;
    return SetAttributeOnElements(u"fo:initial-property-set", u"line-height.optimum", Text("%.1fpt", points));
}

int QvpFormatter::ApplyLetterSpacing()
{
    return SetAttributeOnElements(
        u"fo:initial-property-set", u"letter-spacing.optimum", Text("%dpt", std::clamp(m_format.letterSpacing, 0, 10)));
}

int QvpFormatter::ApplyFieldSequence(int pattern)
{
    if (pattern < 0)
        return 1;
    RequireDocument();
    IXMLDOMNodePtr oldFlow = m_document.selectSingleNode(u"//fo:flow");
    if (!oldFlow)
        return -1;
    static const int kGroups[4] = {0, 4, 2, 1};
    if (pattern > 3)
        return -1;
    try {
        IXMLDOMNodePtr newFlow = oldFlow.cloneNode(false);
        if (RebuildFlow(oldFlow, newFlow, kGroups[pattern]) < 0)
            return -1;
        oldFlow.parentNode().replaceChild(newFlow, oldFlow);
        if (pattern == 0)
            return SetAttributeOnElements(u"print", u"field-sequence", u"");
        return SetAttributeOnElements(u"print", u"field-sequence", Text("%d", pattern));
    } catch (const ComError&) {
        return -1;
    }
}

int QvpFormatter::ApplyFieldSequenceOfRecord()
{
    return ApplyFieldSequence(m_format.fieldSequence);
}

int QvpFormatter::RebuildFlow(const IXMLDOMNodePtr& oldFlow, const IXMLDOMNodePtr& newFlow, int groups)
{
    std::vector<IXMLDOMNodePtr> lists[4];
    std::vector<IXMLDOMNodePtr> gai;
    if (CollectPartLists(oldFlow, lists) < 0 || CollectGaiList(oldFlow, gai) < 0)
        return -1;
    std::vector<std::u16string> followers;
    for (const IXMLDOMNodePtr& node : gai) {
        std::u16string select;
        if (IXMLDOMNodePtr next = node.nextSibling())
            GetAttributeText(select, next, u"select");
        followers.push_back(select);
    }
    // The new flow is built from copies: the old flow stays whole until the
    // caller puts the new one in its place.
    auto append = [&](const IXMLDOMNodePtr& node) { newFlow.appendChild(node.cloneNode(true)); };
    int pageBreak = 11;
    for (int i = 0; i < groups; ++i) {
        for (const IXMLDOMNodePtr& node : lists[i])
            append(node);
        if (i < 3)
            AppendPageBreak(newFlow, pageBreak++);
    }
    for (size_t j = 0; j < lists[3].size(); ++j)
        for (int k = groups; k < 4; ++k)
            if (j < lists[k].size())
                append(lists[k][j]);
    for (size_t i = 0; i < gai.size(); ++i) {
        IXMLDOMNodePtr before;
        if (!followers[i].empty() && followers[i].find(u'\'') == std::u16string::npos)
            before = newFlow.selectSingleNode(u".//xsl:apply-templates[@select='" + followers[i] + u"']");
        newFlow.insertBefore(gai[i].cloneNode(true), before);
    }
    return 1;
}

int QvpFormatter::CollectPartLists(const IXMLDOMNodePtr& flow, std::vector<IXMLDOMNodePtr> lists[4])
{
    try {
        for (int p = 0; p < 4; ++p) {
            lists[p].clear();
            for (const IXMLDOMNodePtr& node :
                flow.selectNodes(u".//xsl:apply-templates[contains(@select,'/" + std::u16string(kFormatPartNames[p]) + u"')]"))
                lists[p].push_back(node);
        }
    } catch (const ComError&) {
        return -1;
    }
    return 1;
}

int QvpFormatter::CollectGaiList(const IXMLDOMNodePtr& flow, std::vector<IXMLDOMNodePtr>& list)
{
    try {
        list.clear();
        for (const IXMLDOMNodePtr& node : flow.selectNodes(u".//xsl:apply-templates[contains(@select,'/gai')]"))
            list.push_back(node);
    } catch (const ComError&) {
        return -1;
    }
    return 1;
}

int QvpFormatter::AppendPageBreak(const IXMLDOMNodePtr& parent, int number)
{
    IXMLDOMNodePtr block = m_document.createNode(NODE_ELEMENT, u"fo:block-container", kFoNamespace);
    block.setAttribute(u"id", Text("kaipage%04d", number));
    block.setAttribute(u"break-after", u"page");
    parent.appendChild(block);
    return 1;
}

int QvpFormatter::SetAttributeEverywhere(std::u16string_view name, std::u16string_view value)
{
    RequireDocument();
    try {
        for (const IXMLDOMNodePtr& attribute : m_document.selectNodes(u"//@" + std::u16string(name)))
            attribute.put_nodeValue(value);
    } catch (const ComError&) {
        return -1;
    }
    return 1;
}

int QvpFormatter::SetAttributeOnElements(std::u16string_view element, std::u16string_view name, std::u16string_view value)
{
    RequireDocument();
    try {
        for (const IXMLDOMNodePtr& node : m_document.selectNodes(u"//" + std::u16string(element))) {
            if (value.empty())
                node.removeAttribute(name);
            else
                node.setAttribute(name, value);
        }
    } catch (const ComError&) {
        return -1;
    }
    return 1;
}

void QvpFormatter::GetAttributeText(std::u16string& buffer, const IXMLDOMNodePtr& node, std::u16string_view name)
{
    if (std::optional<std::u16string> value = node.getAttribute(name))
        buffer = *value;
}

int QvpFormatter::Open(const char* path)
{
    m_open = true;
    m_stepFailed = false;
    return Load(path);
}

int QvpFormatter::Save(const char* path)
{
    RequireDocument();
    int result = 1;
    try {
        SavePrintDocument(m_document, path);
    } catch (const ComError&) {
        result = -1;
    }
    m_document = IXMLDOMDocumentPtr();
    m_open = false;
    return result;
}

int QvpFormatter::SetPageFormat(const PageFormat& format)
{
    m_format = format;
    int result = ApplyPageFormat();
    if (result < 0)
        m_stepFailed = true;
    return result;
}

int QvpFormatter::ApplyPartLayouts(const PartLayout* records, int count)
{
    RequireDocument();
    PrintTemplateIndex templates;
    templates.Build(m_document);
    for (int i = 0; i < count; ++i) {
        const PartLayout& record = records[i];
        if (record.part < 0 || record.part > 3)
            continue;
        IXMLDOMNodePtr style = templates.Find(PartTemplatePath(record.mainNo, record.subNo, kFormatPartNames[record.part]));
        IXMLDOMNodePtr container = style ? style.selectSingleNode(u"fo:block-container") : IXMLDOMNodePtr();
        if (!container)
            continue;
        if (record.width == 0)
            container.removeAttribute(u"width");
        else if (record.width > 0)
            container.setAttribute(u"width", Text("%dmm", record.width));
        if (record.visible == 0)
            container.setAttribute(u"visibility", u"collapse");
        else if (record.visible > 0)
            container.removeAttribute(u"visibility");
    }
    return 1;
}
