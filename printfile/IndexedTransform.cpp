#include "printfile/IndexedTransform.h"

#include "platform/xml/XmlDom.h"
#include "platform/xml/XmlNodeView.h"

#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

const std::string_view kXsltNamespace = "http://www.w3.org/1999/XSL/Transform";
const std::string_view kIndexedTransformFoNamespace = "http://www.w3.org/1999/XSL/Format";

// Ends the fast transform: the caller falls back to libxslt.
struct NotThisShape {};

void IndexedTransformRequire(bool condition)
{
    if (!condition)
        throw NotThisShape{};
}

struct Step {
    std::string name;
    int index = 0; // 0: no position given
};

// "name[3]/other/@attr" into steps; the attribute, when present, goes to
// attribute. Only element names, positions and a last attribute step.
std::vector<Step> ParsePath(std::string_view path, std::string* attribute = nullptr)
{
    std::vector<Step> steps;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view text = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        IndexedTransformRequire(!text.empty());
        if (text[0] == '@') {
            IndexedTransformRequire(attribute && slash == std::string_view::npos && text.size() > 1);
            *attribute = std::string(text.substr(1));
            break;
        }
        Step step;
        const size_t bracket = text.find('[');
        step.name = std::string(text.substr(0, bracket));
        IndexedTransformRequire(!step.name.empty());
        for (char c : step.name)
            IndexedTransformRequire(c != '*' && c != '(' && c != ':' && c != '.' && c != ' ' && c != '@');
        if (bracket != std::string_view::npos) {
            IndexedTransformRequire(text.back() == ']' && bracket + 2 < text.size());
            int index = 0;
            for (char c : text.substr(bracket + 1, text.size() - bracket - 2)) {
                IndexedTransformRequire(c >= '0' && c <= '9' && index < 100000000);
                index = index * 10 + (c - '0');
            }
            IndexedTransformRequire(index > 0);
            step.index = index;
        }
        steps.push_back(std::move(step));
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return steps;
}

// The children of an element by name, in order, listed once per element.
class ChildIndex {
public:
    const std::vector<XmlNodeView>& Named(XmlNodeView parent, const std::string& name)
    {
        Lists& byName = m_children[parent.Identity()];
        if (!byName.filled) {
            for (XmlNodeView child = parent.FirstChild(); child; child = child.NextSibling())
                if (child.Type() == NODE_ELEMENT)
                    byName.lists[child.QualifiedName()].push_back(child);
            byName.filled = true;
        }
        static const std::vector<XmlNodeView> none;
        const auto found = byName.lists.find(name);
        return found == byName.lists.end() ? none : found->second;
    }

    // The nodes a relative path selects from context, in document order
    // within each step.
    std::vector<XmlNodeView> Select(XmlNodeView context, const std::vector<Step>& steps)
    {
        std::vector<XmlNodeView> current{context};
        for (const Step& step : steps) {
            std::vector<XmlNodeView> next;
            for (XmlNodeView node : current) {
                const auto& named = Named(node, step.name);
                if (step.index == 0)
                    next.insert(next.end(), named.begin(), named.end());
                else if (step.index <= static_cast<int>(named.size()))
                    next.push_back(named[step.index - 1]);
            }
            current = std::move(next);
        }
        return current;
    }

private:
    struct Lists {
        bool filled = false;
        std::unordered_map<std::string, std::vector<XmlNodeView>> lists;
    };
    std::unordered_map<const void*, Lists> m_children;
};

// Unescaped runs go out whole; only ASCII bytes are escaped, so a UTF-8
// sequence is never cut.
void AppendEscaped(std::string& out, std::string_view text, bool attribute)
{
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char* escape = nullptr;
        switch (text[i]) {
        case '&': escape = "&amp;"; break;
        case '<': escape = "&lt;"; break;
        case '>': escape = "&gt;"; break;
        case '"': escape = attribute ? "&quot;" : nullptr; break;
        case '\r': escape = "&#13;"; break;
        case '\n': escape = attribute ? "&#10;" : nullptr; break;
        case '\t': escape = attribute ? "&#9;" : nullptr; break;
        default: break;
        }
        if (!escape)
            continue;
        out.append(text.substr(run, i - run));
        out += escape;
        run = i + 1;
    }
    out.append(text.substr(run));
}

// The result as XML text, as libxslt writes it: an element with no content
// closes at once.
class TextSink : public TransformResultSink {
public:
    TextSink() { m_text = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"; }

    void StartElement(std::string_view qualifiedName) override
    {
        CloseStartTag();
        m_text += '<';
        m_text += qualifiedName;
        if (m_names.empty()) {
            m_text += " xmlns:fo=\"";
            m_text += kIndexedTransformFoNamespace;
            m_text += '"';
        }
        m_names.emplace_back(qualifiedName);
        m_startTagOpen = true;
    }

    void Attribute(std::string_view qualifiedName, std::string_view value) override
    {
        m_text += ' ';
        m_text += qualifiedName;
        m_text += "=\"";
        AppendEscaped(m_text, value, true);
        m_text += '"';
    }

    void Characters(std::string_view text) override
    {
        if (text.empty())
            return;
        CloseStartTag();
        AppendEscaped(m_text, text, false);
    }

    void Comment(std::string_view text) override
    {
        CloseStartTag();
        m_text += "<!--";
        m_text += text;
        m_text += "-->";
    }

    void EndElement() override
    {
        if (m_startTagOpen) {
            m_text += "/>";
            m_startTagOpen = false;
        } else {
            m_text += "</";
            m_text += m_names.back();
            m_text += '>';
        }
        m_names.pop_back();
    }

    std::string Take()
    {
        m_text += '\n';
        return std::move(m_text);
    }

private:
    void CloseStartTag()
    {
        if (m_startTagOpen)
            m_text += '>';
        m_startTagOpen = false;
    }

    std::string m_text;
    std::vector<std::string> m_names;
    bool m_startTagOpen = false;
};

class Transform {
public:
    Transform(const IXMLDOMDocumentPtr& document, const IXMLDOMNodePtr& stylesheet, TransformResultSink& out)
        : m_document(XmlNodeView::Of(document)), m_stylesheet(XmlNodeView::Of(stylesheet)), m_out(out)
    {
    }

    // The stylesheet and data are read in place: neither changes while
    // this runs.
    void Run()
    {
        CheckStylesheet();
        XmlNodeView rootTemplate;
        for (XmlNodeView child = m_stylesheet.FirstChild(); child; child = child.NextSibling()) {
            if (child.Type() != NODE_ELEMENT) {
                IndexedTransformRequire(child.Type() == NODE_TEXT && XmlNodeView::IsBlank(child.Content()));
                continue;
            }
            IndexedTransformRequire(child.NameIs("xsl:template") && child.NamespaceUri() == kXsltNamespace);
            IndexedTransformRequire(child.NamespaceDeclarations().empty());
            const std::optional<std::string> match = child.Attribute("match");
            IndexedTransformRequire(match.has_value() && CountAttributes(child) == 1);
            if (*match == "/") {
                IndexedTransformRequire(!rootTemplate);
                rootTemplate = child;
                continue;
            }
            const std::string key = Normalize(*match);
            IndexedTransformRequire(m_templates.emplace(key, child).second); // two templates for one part: not this shape
        }
        IndexedTransformRequire(static_cast<bool>(rootTemplate));
        Instantiate(rootTemplate, m_document);
        IndexedTransformRequire(m_wroteTop);
    }

private:
    static bool KeepsSpace(XmlNodeView element)
    {
        for (XmlNodeView node = element; node && node.Type() == NODE_ELEMENT; node = node.Parent()) {
            if (const std::optional<std::string> space = node.Attribute("xml:space"))
                return *space == "preserve";
        }
        return false;
    }

    static int CountAttributes(XmlNodeView element)
    {
        int count = 0;
        for (XmlNodeView attribute = element.FirstAttribute(); attribute; attribute = attribute.NextSibling())
            ++count;
        return count;
    }

    static XmlNodeView FirstElementChild(XmlNodeView node)
    {
        for (XmlNodeView child = node.FirstChild(); child; child = child.NextSibling())
            if (child.Type() == NODE_ELEMENT)
                return child;
        return {};
    }

    // The stylesheet declares exactly the xsl and fo prefixes, the data
    // none, and nothing asks for other output than the default. libxslt
    // writes every other namespace in scope of a literal or a copied
    // element onto it.
    void CheckStylesheet()
    {
        for (const XmlNodeView::NamespaceDeclaration& declaration : m_stylesheet.NamespaceDeclarations()) {
            if (declaration.prefix == "xsl")
                IndexedTransformRequire(declaration.uri == kXsltNamespace);
            else
                IndexedTransformRequire(declaration.prefix == "fo" && declaration.uri == kIndexedTransformFoNamespace);
        }
        for (XmlNodeView attribute = m_stylesheet.FirstAttribute(); attribute; attribute = attribute.NextSibling()) {
            const std::string name = attribute.QualifiedName();
            if (name == "xmlns:xsl")
                IndexedTransformRequire(attribute.Text() == kXsltNamespace);
            else if (name == "xmlns:fo")
                IndexedTransformRequire(attribute.Text() == kIndexedTransformFoNamespace);
            else
                IndexedTransformRequire(name == "id" || name == "version");
        }
        const XmlNodeView print = FirstElementChild(m_document);
        IndexedTransformRequire(print && print.NameIs("print"));
        for (XmlNodeView node = print; node; node = node.Parent()) {
            IndexedTransformRequire(node.NamespaceDeclarations().empty());
            for (XmlNodeView attribute = node.FirstAttribute(); attribute; attribute = attribute.NextSibling())
                IndexedTransformRequire(!attribute.QualifiedName().starts_with("xmlns"));
        }
    }

    // "/print/dmon[1]/mon/dai" and "print/dmon[1]/mon/dai" alike; only the
    // part paths the writer and the search library write.
    static std::string Normalize(std::string_view match)
    {
        if (!match.empty() && match[0] == '/')
            match.remove_prefix(1);
        const std::vector<Step> steps = ParsePath(match);
        IndexedTransformRequire(!steps.empty() && steps[0].name == "print" && steps[0].index == 0);
        std::string key;
        for (const Step& step : steps)
            key += StepKey(step);
        return key;
    }

    // "/name[k]", or "/name" for a step without a position.
    static std::string StepKey(const Step& step)
    {
        return "/" + step.name + (step.index ? "[" + std::to_string(step.index) + "]" : "");
    }

    void ApplyTemplates(XmlNodeView instruction)
    {
        IndexedTransformRequire(CountAttributes(instruction) == 1 && !instruction.FirstChild());
        const std::optional<std::string> select = instruction.Attribute("select");
        IndexedTransformRequire(select.has_value());
        std::string_view path = *select;
        if (!path.empty() && path[0] == '/')
            path.remove_prefix(1);
        const std::vector<Step> steps = ParsePath(path);
        // Every step must name one element, so that the path names one node
        // and the template keyed by the same path is the one that matches.
        std::string key;
        XmlNodeView node = m_document;
        for (const Step& step : steps) {
            if (step.index == 0)
                IndexedTransformRequire(m_index.Named(node, step.name).size() <= 1);
            const std::vector<XmlNodeView> one = m_index.Select(node, {step});
            if (one.empty())
                return; // selects nothing: nothing is written
            key += StepKey(step);
            node = one.front();
        }
        const auto found = m_templates.find(key);
        IndexedTransformRequire(found != m_templates.end());
        Instantiate(found->second, node);
    }

    void Instantiate(XmlNodeView parent, XmlNodeView context)
    {
        for (XmlNodeView child = parent.FirstChild(); child; child = child.NextSibling()) {
            switch (child.Type()) {
            case NODE_TEXT:
                // Blank text is stripped from a stylesheet, except where
                // xml:space keeps it: then this is not the shape taken here.
                IndexedTransformRequire(XmlNodeView::IsBlank(child.Content()) && !KeepsSpace(parent));
                break;
            case NODE_COMMENT:
                break;
            case NODE_ELEMENT:
                if (child.NamespaceUri() == kXsltNamespace)
                    Instruction(child, context);
                else
                    Literal(child, context);
                break;
            default:
                throw NotThisShape{};
            }
        }
    }

    void Instruction(XmlNodeView instruction, XmlNodeView context)
    {
        const std::string_view name = instruction.LocalName();
        if (name == "apply-templates") {
            ApplyTemplates(instruction);
            return;
        }
        IndexedTransformRequire(name == "value-of" || name == "copy-of");
        IndexedTransformRequire(CountAttributes(instruction) == 1 && !instruction.FirstChild());
        const std::optional<std::string> select = instruction.Attribute("select");
        IndexedTransformRequire(select.has_value() && !select->empty() && (*select)[0] != '/');
        const std::vector<XmlNodeView> nodes = m_index.Select(context, ParsePath(*select));
        if (name == "value-of") {
            if (!nodes.empty())
                m_out.Characters(nodes.front().Text());
            return;
        }
        for (XmlNodeView node : nodes) {
            for (XmlNodeView above = node.Parent(); above; above = above.Parent())
                IndexedTransformRequire(above.NamespaceDeclarations().empty());
            Copy(node);
        }
    }

    void Literal(XmlNodeView element, XmlNodeView context)
    {
        const std::string name = element.QualifiedName();
        IndexedTransformRequire(element.NamespaceUri() == kIndexedTransformFoNamespace && name.starts_with("fo:"));
        IndexedTransformRequire(element.NamespaceDeclarations().empty());
        m_out.StartElement(name);
        m_wroteTop = true;
        for (XmlNodeView attribute = element.FirstAttribute(); attribute; attribute = attribute.NextSibling()) {
            const std::string attributeName = attribute.QualifiedName();
            IndexedTransformRequire(!attributeName.starts_with("xmlns") && !attributeName.starts_with("xsl:"));
            m_out.Attribute(attributeName, AttributeValue(attribute.Text(), context));
        }
        Instantiate(element, context);
        m_out.EndElement();
    }

    // Literal text, or one attribute-value template "{path/@name}".
    std::string AttributeValue(const std::string& value, XmlNodeView context)
    {
        const size_t open = value.find('{');
        if (open == std::string::npos) {
            IndexedTransformRequire(value.find('}') == std::string::npos);
            return value;
        }
        IndexedTransformRequire(open == 0 && value.back() == '}' && value.find('{', 1) == std::string::npos &&
                value.find('}') == value.size() - 1);
        std::string attribute;
        const std::vector<Step> steps = ParsePath(std::string_view(value).substr(1, value.size() - 2), &attribute);
        IndexedTransformRequire(!attribute.empty());
        const std::vector<XmlNodeView> nodes = m_index.Select(context, steps);
        if (nodes.empty())
            return {};
        return nodes.front().Attribute(attribute).value_or(std::string());
    }

    // A data element copied whole: its attributes, text and elements. Its
    // names carry no namespace but the xml one and no namespace is declared
    // in its scope: the result declares no other.
    void Copy(XmlNodeView node)
    {
        switch (node.Type()) {
        case NODE_TEXT:
        case NODE_CDATA_SECTION:
            m_out.Characters(node.Content());
            return;
        case NODE_COMMENT:
            m_out.Comment(node.Content());
            return;
        case NODE_ELEMENT:
            break;
        default:
            throw NotThisShape{};
        }
        RequireNoNamespace(node);
        IndexedTransformRequire(node.NamespaceDeclarations().empty());
        m_out.StartElement(node.QualifiedName());
        for (XmlNodeView attribute = node.FirstAttribute(); attribute; attribute = attribute.NextSibling()) {
            RequireNoNamespace(attribute);
            m_out.Attribute(attribute.QualifiedName(), attribute.Text());
        }
        for (XmlNodeView child = node.FirstChild(); child; child = child.NextSibling())
            Copy(child);
        m_out.EndElement();
    }

    // A default namespace has no prefix to show it: the namespace itself
    // is asked for, not the prefix.
    static void RequireNoNamespace(XmlNodeView node)
    {
        IndexedTransformRequire(node.NamespaceUri().empty() || node.Prefix() == "xml");
    }

    XmlNodeView m_document;
    XmlNodeView m_stylesheet;
    ChildIndex m_index;
    TransformResultSink& m_out;
    std::unordered_map<std::string, XmlNodeView> m_templates;
    bool m_wroteTop = false;
};

} // namespace

bool IndexedTransformTo(const IXMLDOMDocumentPtr& document, const IXMLDOMNodePtr& stylesheet,
                        TransformResultSink& sink)
{
    try {
        if (!document || !stylesheet)
            return false;
        Transform(document, stylesheet, sink).Run();
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<std::string> IndexedTransform(const IXMLDOMDocumentPtr& document, const IXMLDOMNodePtr& stylesheet)
{
    TextSink sink;
    if (!IndexedTransformTo(document, stylesheet, sink))
        return std::nullopt;
    return sink.Take();
}
