#include "printfile/FoTextRules.h"

#include <optional>
#include <vector>

namespace {

std::vector<IXMLDOMNodePtr> ElementChildren(const IXMLDOMNodePtr& node)
{
    std::vector<IXMLDOMNodePtr> elements;
    for (const IXMLDOMNodePtr& child : node.childNodes()) {
        if (child.nodeType() == NODE_ELEMENT)
            elements.push_back(child);
    }
    return elements;
}

void AppendAttribute(const IXMLDOMNodePtr& element, const char16_t* name, std::u16string& out)
{
    if (const std::optional<std::u16string> value = element.getAttribute(name))
        out += *value;
}

} // namespace

bool IsExternalCharacterRun(const IXMLDOMNodePtr& element)
{
    if (element.nodeType() != NODE_ELEMENT)
        return false;
    const std::optional<std::u16string> family = element.getAttribute(u"font-family");
    return family && family->find(u"Korvane") != std::u16string::npos;
}

void AppendRunText(const IXMLDOMNodePtr& text, bool externalCharacters, std::u16string& out)
{
    const std::u16string value = text.nodeValue();
    if (externalCharacters)
        out.append(value.size(), u'■');
    else
        out += value;
}

void AppendMathChildrenText(const IXMLDOMNodePtr& node, std::u16string& out)
{
    AppendChildrenText(node, out, [&](const IXMLDOMNodePtr& child) { AppendMathLinearText(child, out); });
}

void AppendMathLinearText(const IXMLDOMNodePtr& element, std::u16string& out)
{
    const std::u16string name = element.baseName();
    const std::vector<IXMLDOMNodePtr> children = ElementChildren(element);
    const auto first = [&]() { if (!children.empty()) AppendMathChildrenText(children.front(), out); };
    const auto last = [&]() { if (!children.empty()) AppendMathChildrenText(children.back(), out); };
    if (name == u"mfrac") {
        first();
        out += u'/';
        last();
    } else if (name == u"msqrt") {
        out += u'√';
        AppendMathChildrenText(element, out);
    } else if (name == u"mroot") {
        last();
        out += u'√';
        first();
    } else if (name == u"mfenced") {
        AppendAttribute(element, u"open", out);
        AppendMathChildrenText(element, out);
        AppendAttribute(element, u"close", out);
    } else if (name == u"msup") {
        first();
        out += u'^';
        last();
    } else if (name == u"mmultiscripts") {
        // Base c0, then c1 c2 or the prescripts c3: the prescripts' two
        // parts first (second then first), then base and the scripts.
        if (children.empty())
            return;
        const IXMLDOMNodePtr c0 = children[0];
        IXMLDOMNodePtr c1 = children.size() > 1 ? children[1] : nullptr;
        IXMLDOMNodePtr c2 = children.size() > 2 ? children[2] : nullptr;
        IXMLDOMNodePtr c3 = children.size() > 3 ? children[3] : nullptr;
        if (children.size() < 3) {
            c3 = c1;
            c1 = nullptr;
            c2 = nullptr;
        }
        if (c3) {
            const std::vector<IXMLDOMNodePtr> pre = ElementChildren(c3);
            if (pre.size() > 1)
                AppendMathChildrenText(pre[1], out);
            if (!pre.empty())
                AppendMathChildrenText(pre[0], out);
        }
        for (const IXMLDOMNodePtr& part : {c0, c2, c1}) {
            if (part)
                AppendMathChildrenText(part, out);
        }
    } else if (name == u"none") {
        return;
    } else {
        AppendMathChildrenText(element, out);
    }
}
