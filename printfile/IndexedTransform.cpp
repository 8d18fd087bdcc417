#include "printfile/IndexedTransform.h"

#include "platform/CodePage.h"
#include "platform/xml/XmlDom.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

const std::u16string_view kXsltNamespace = u"http://www.w3.org/1999/XSL/Transform";
const std::u16string_view kIndexedTransformFoNamespace = u"http://www.w3.org/1999/XSL/Format";

// Ends the fast transform: the caller falls back to libxslt.
struct NotThisShape {};

void IndexedTransformRequire(bool condition)
{
    if (!condition)
        throw NotThisShape{};
}

struct Step {
    std::u16string name;
    int index = 0; // 0: no position given
};

// "name[3]/other/@attr" into steps; the attribute, when present, goes to
// attribute. Only element names, positions and a last attribute step.
std::vector<Step> ParsePath(std::u16string_view path, std::u16string* attribute = nullptr)
{
    std::vector<Step> steps;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find(u'/', start);
        const std::u16string_view text = path.substr(start, slash == std::u16string_view::npos ? path.npos : slash - start);
        IndexedTransformRequire(!text.empty());
        if (text[0] == u'@') {
            IndexedTransformRequire(attribute && slash == std::u16string_view::npos && text.size() > 1);
            *attribute = std::u16string(text.substr(1));
            break;
        }
        Step step;
        const size_t bracket = text.find(u'[');
        step.name = std::u16string(text.substr(0, bracket));
        IndexedTransformRequire(!step.name.empty());
        for (char16_t c : step.name)
            IndexedTransformRequire(c != u'*' && c != u'(' && c != u':' && c != u'.' && c != u' ' && c != u'@');
        if (bracket != std::u16string_view::npos) {
            IndexedTransformRequire(text.back() == u']' && bracket + 2 < text.size());
            int index = 0;
            for (char16_t c : text.substr(bracket + 1, text.size() - bracket - 2)) {
                IndexedTransformRequire(c >= u'0' && c <= u'9' && index < 100000000);
                index = index * 10 + (c - u'0');
            }
            IndexedTransformRequire(index > 0);
            step.index = index;
        }
        steps.push_back(std::move(step));
        if (slash == std::u16string_view::npos)
            break;
        start = slash + 1;
    }
    return steps;
}

// A node with the path that reached it ("/print/dmon[2]/mon/dai"), which
// names it among the nodes this transform visits.
struct Located {
    std::u16string key;
    IXMLDOMNodePtr node;
};

// The children of an element by name, in order, listed once per element.
class ChildIndex {
public:
    const std::vector<IXMLDOMNodePtr>& Named(const Located& parent, const std::u16string& name)
    {
        Lists& byName = m_children[parent.key];
        if (!byName.filled) {
            for (IXMLDOMNodePtr child = parent.node.firstChild(); child; child = child.nextSibling())
                if (child.nodeType() == NODE_ELEMENT)
                    byName.lists[child.nodeName()].push_back(child);
            byName.filled = true;
        }
        static const std::vector<IXMLDOMNodePtr> none;
        const auto found = byName.lists.find(name);
        return found == byName.lists.end() ? none : found->second;
    }

    // The nodes a relative path selects from context, in document order
    // within each step.
    std::vector<Located> Select(const Located& context, const std::vector<Step>& steps)
    {
        std::vector<Located> current{context};
        for (const Step& step : steps) {
            std::vector<Located> next;
            for (const Located& node : current) {
                const auto& named = Named(node, step.name);
                const std::u16string stem = node.key + u"/" + step.name + u"[";
                if (step.index == 0) {
                    for (size_t i = 0; i < named.size(); ++i)
                        next.push_back({stem + Number(static_cast<int>(i + 1)) + u"]", named[i]});
                } else if (step.index <= static_cast<int>(named.size())) {
                    next.push_back({stem + Number(step.index) + u"]", named[step.index - 1]});
                }
            }
            current = std::move(next);
        }
        return current;
    }

    static std::u16string Number(int value)
    {
        std::u16string text;
        do {
            text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
            value /= 10;
        } while (value > 0);
        return text;
    }

private:
    struct Lists {
        bool filled = false;
        std::unordered_map<std::u16string, std::vector<IXMLDOMNodePtr>> lists;
    };
    std::unordered_map<std::u16string, Lists> m_children;
};

// The result, written in UTF-8 as it is made: the text is never held in
// UTF-16 as well, nor converted again before it is parsed.
class Utf8Out {
public:
    Utf8Out& operator+=(std::u16string_view text)
    {
        size_t bad = 0;
        IndexedTransformRequire(AppendUtf16AsUtf8(m_text, text, bad));
        return *this;
    }
    size_t size() const { return m_text.size(); }
    void resize(size_t size) { m_text.resize(size); }
    std::string Take() { return std::move(m_text); }

private:
    std::string m_text;
};

// Unescaped runs go out whole, so a surrogate pair is never cut.
void AppendEscaped(Utf8Out& out, std::u16string_view text, bool attribute)
{
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t* escape = nullptr;
        switch (text[i]) {
        case u'&': escape = u"&amp;"; break;
        case u'<': escape = u"&lt;"; break;
        case u'>': escape = u"&gt;"; break;
        case u'"': escape = attribute ? u"&quot;" : nullptr; break;
        case u'\r': escape = u"&#13;"; break;
        case u'\n': escape = attribute ? u"&#10;" : nullptr; break;
        case u'\t': escape = attribute ? u"&#9;" : nullptr; break;
        default: break;
        }
        if (!escape)
            continue;
        out += text.substr(run, i - run);
        out += escape;
        run = i + 1;
    }
    out += text.substr(run);
}

class Transform {
public:
    Transform(const IXMLDOMDocumentPtr& document, const IXMLDOMNodePtr& stylesheet)
        : m_document(document), m_stylesheet(stylesheet)
    {
    }

    std::string Run()
    {
        CheckStylesheet();
        IXMLDOMNodePtr rootTemplate;
        for (IXMLDOMNodePtr child = m_stylesheet.firstChild(); child; child = child.nextSibling()) {
            if (child.nodeType() != NODE_ELEMENT) {
                IndexedTransformRequire(child.nodeType() == NODE_TEXT && IsBlank(child.nodeValue()));
                continue;
            }
            IndexedTransformRequire(child.nodeName() == u"xsl:template" && child.namespaceURI() == kXsltNamespace);
            const std::optional<std::u16string> match = child.getAttribute(u"match");
            IndexedTransformRequire(match.has_value() && CountAttributes(child) == 1);
            if (*match == u"/") {
                IndexedTransformRequire(!rootTemplate);
                rootTemplate = child;
                continue;
            }
            const std::u16string key = Normalize(*match);
            IndexedTransformRequire(m_templates.emplace(key, child).second); // two templates for one part: not this shape
        }
        IndexedTransformRequire(static_cast<bool>(rootTemplate));
        // The declaration libxslt writes; the document it loads into keeps
        // the encoding it names for its saves.
        Utf8Out out;
        out += u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n";
        m_top = true;
        Instantiate(rootTemplate, Located{u"", m_document}, out);
        IndexedTransformRequire(m_wroteTop);
        out += u"\n";
        return out.Take();
    }

private:
    static bool IsBlank(std::u16string_view text)
    {
        for (char16_t c : text)
            if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
                return false;
        return true;
    }

    bool KeepsSpace(const IXMLDOMNodePtr& element) const
    {
        for (IXMLDOMNodePtr node = element; node && node.nodeType() == NODE_ELEMENT; node = node.parentNode()) {
            if (const std::optional<std::u16string> space = node.getAttribute(u"xml:space"))
                return *space == u"preserve";
        }
        return false;
    }

    static int CountAttributes(const IXMLDOMNodePtr& element)
    {
        const IXMLDOMNamedNodeMapPtr attributes = element.attributes();
        return attributes ? attributes.length() : 0;
    }

    // The stylesheet declares exactly the xsl and fo prefixes, the data
    // none, and nothing asks for other output than the default.
    void CheckStylesheet()
    {
        const IXMLDOMNamedNodeMapPtr attributes = m_stylesheet.attributes();
        for (LONG i = 0; attributes && i < attributes.length(); ++i) {
            const IXMLDOMNodePtr attribute = attributes.item(i);
            const std::u16string name = attribute.nodeName();
            if (name == u"xmlns:xsl")
                IndexedTransformRequire(attribute.nodeValue() == kXsltNamespace);
            else if (name == u"xmlns:fo")
                IndexedTransformRequire(attribute.nodeValue() == kIndexedTransformFoNamespace);
            else
                IndexedTransformRequire(name == u"id" || name == u"version");
        }
        const IXMLDOMNodePtr print = m_document.documentElement();
        IndexedTransformRequire(print && print.nodeName() == u"print");
        for (IXMLDOMNodePtr node = print; node; node = node.parentNode()) {
            const IXMLDOMNamedNodeMapPtr own = node.attributes();
            for (LONG i = 0; own && i < own.length(); ++i) {
                const std::u16string name = own.item(i).nodeName();
                IndexedTransformRequire(name.rfind(u"xmlns", 0) != 0);
            }
        }
    }

    // "/print/dmon[1]/mon/dai" and "print/dmon[1]/mon/dai" alike; only the
    // part paths the writer and the search library write.
    static std::u16string Normalize(std::u16string_view match)
    {
        if (!match.empty() && match[0] == u'/')
            match.remove_prefix(1);
        const std::vector<Step> steps = ParsePath(match);
        IndexedTransformRequire(!steps.empty() && steps[0].name == u"print" && steps[0].index == 0);
        std::u16string key;
        for (const Step& step : steps)
            key += StepKey(step);
        return key;
    }

    // "/name[k]", or "/name" for a step without a position.
    static std::u16string StepKey(const Step& step)
    {
        return u"/" + step.name + (step.index ? u"[" + ChildIndex::Number(step.index) + u"]" : u"");
    }

    void ApplyTemplates(const IXMLDOMNodePtr& instruction, Utf8Out& out)
    {
        IndexedTransformRequire(CountAttributes(instruction) == 1 && !instruction.firstChild());
        const std::optional<std::u16string> select = instruction.getAttribute(u"select");
        IndexedTransformRequire(select.has_value());
        std::u16string_view path = *select;
        if (!path.empty() && path[0] == u'/')
            path.remove_prefix(1);
        const std::vector<Step> steps = ParsePath(path);
        // Every step must name one element, so that the path names one node
        // and the template keyed by the same path is the one that matches.
        Located node{u"", m_document};
        for (const Step& step : steps) {
            if (step.index == 0)
                IndexedTransformRequire(m_index.Named(node, step.name).size() <= 1);
            const std::vector<Located> one = m_index.Select(node, {step});
            if (one.empty())
                return; // selects nothing: nothing is written
            node = {node.key + StepKey(step), one.front().node};
        }
        const auto found = m_templates.find(node.key);
        IndexedTransformRequire(found != m_templates.end());
        Instantiate(found->second, node, out);
    }

    void Instantiate(const IXMLDOMNodePtr& parent, const Located& context, Utf8Out& out)
    {
        for (IXMLDOMNodePtr child = parent.firstChild(); child; child = child.nextSibling()) {
            switch (child.nodeType()) {
            case NODE_TEXT:
                // Blank text is stripped from a stylesheet, except where
                // xml:space keeps it: then this is not the shape taken here.
                IndexedTransformRequire(IsBlank(child.nodeValue()) && !KeepsSpace(parent));
                break;
            case NODE_COMMENT:
                break;
            case NODE_ELEMENT:
                if (child.namespaceURI() == kXsltNamespace)
                    Instruction(child, context, out);
                else
                    Literal(child, context, out);
                break;
            default:
                throw NotThisShape{};
            }
        }
    }

    void Instruction(const IXMLDOMNodePtr& instruction, const Located& context, Utf8Out& out)
    {
        const std::u16string name = instruction.baseName();
        if (name == u"apply-templates") {
            ApplyTemplates(instruction, out);
            return;
        }
        IndexedTransformRequire(name == u"value-of" || name == u"copy-of");
        IndexedTransformRequire(CountAttributes(instruction) == 1 && !instruction.firstChild());
        const std::optional<std::u16string> select = instruction.getAttribute(u"select");
        IndexedTransformRequire(select.has_value() && !select->empty() && (*select)[0] != u'/');
        const std::vector<Located> nodes = m_index.Select(context, ParsePath(*select));
        if (name == u"value-of") {
            if (!nodes.empty())
                AppendEscaped(out, nodes.front().node.text(), false);
            return;
        }
        for (const Located& node : nodes)
            Copy(node.node, out);
    }

    void Literal(const IXMLDOMNodePtr& element, const Located& context, Utf8Out& out)
    {
        const std::u16string name = element.nodeName();
        IndexedTransformRequire(element.namespaceURI() == kIndexedTransformFoNamespace && name.rfind(u"fo:", 0) == 0);
        out += u"<" + name;
        if (m_top) {
            out += u" xmlns:fo=\"";
            out += kIndexedTransformFoNamespace;
            out += u"\"";
            m_top = false;
            m_wroteTop = true;
        }
        const IXMLDOMNamedNodeMapPtr attributes = element.attributes();
        for (LONG i = 0; attributes && i < attributes.length(); ++i) {
            const IXMLDOMNodePtr attribute = attributes.item(i);
            const std::u16string attributeName = attribute.nodeName();
            IndexedTransformRequire(attributeName.rfind(u"xmlns", 0) != 0 && attributeName.rfind(u"xsl:", 0) != 0);
            out += u" " + attributeName + u"=\"";
            AppendEscaped(out, AttributeValue(attribute.nodeValue(), context), true);
            out += u"\"";
        }
        if (!element.firstChild()) {
            out += u"/>";
            return;
        }
        const size_t before = out.size();
        out += u">";
        Instantiate(element, context, out);
        if (out.size() == before + 1) {
            out.resize(before);
            out += u"/>";
            return;
        }
        out += u"</" + name + u">";
    }

    // Literal text, or one attribute-value template "{path/@name}".
    std::u16string AttributeValue(const std::u16string& value, const Located& context)
    {
        const size_t open = value.find(u'{');
        if (open == std::u16string::npos) {
            IndexedTransformRequire(value.find(u'}') == std::u16string::npos);
            return value;
        }
        IndexedTransformRequire(open == 0 && value.back() == u'}' && value.find(u'{', 1) == std::u16string::npos &&
                value.find(u'}') == value.size() - 1);
        std::u16string attribute;
        const std::vector<Step> steps = ParsePath(std::u16string_view(value).substr(1, value.size() - 2), &attribute);
        IndexedTransformRequire(!attribute.empty());
        const std::vector<Located> nodes = m_index.Select(context, steps);
        if (nodes.empty())
            return {};
        return nodes.front().node.getAttribute(attribute).value_or(std::u16string());
    }

    // A data element copied whole: its attributes, text and elements.
    void Copy(const IXMLDOMNodePtr& node, Utf8Out& out)
    {
        switch (node.nodeType()) {
        case NODE_TEXT:
        case NODE_CDATA_SECTION:
            AppendEscaped(out, node.nodeValue(), false);
            return;
        case NODE_COMMENT:
            out += u"<!--" + node.nodeValue() + u"-->";
            return;
        case NODE_ELEMENT:
            break;
        default:
            throw NotThisShape{};
        }
        const std::u16string name = node.nodeName();
        IndexedTransformRequire(name.find(u':') == std::u16string::npos || name.rfind(u"xml:", 0) == 0);
        out += u"<" + name;
        const IXMLDOMNamedNodeMapPtr attributes = node.attributes();
        for (LONG i = 0; attributes && i < attributes.length(); ++i) {
            const IXMLDOMNodePtr attribute = attributes.item(i);
            out += u" " + attribute.nodeName() + u"=\"";
            AppendEscaped(out, attribute.nodeValue(), true);
            out += u"\"";
        }
        if (!node.firstChild()) {
            out += u"/>";
            return;
        }
        out += u">";
        for (IXMLDOMNodePtr child = node.firstChild(); child; child = child.nextSibling())
            Copy(child, out);
        out += u"</" + name + u">";
    }

    IXMLDOMDocumentPtr m_document;
    IXMLDOMNodePtr m_stylesheet;
    ChildIndex m_index;
    std::unordered_map<std::u16string, IXMLDOMNodePtr> m_templates;
    bool m_top = false;
    bool m_wroteTop = false;
};

} // namespace

std::optional<std::string> IndexedTransform(const IXMLDOMDocumentPtr& document, const IXMLDOMNodePtr& stylesheet)
{
    try {
        if (!document || !stylesheet)
            return std::nullopt;
        return Transform(document, stylesheet).Run();
    } catch (...) {
        return std::nullopt;
    }
}
