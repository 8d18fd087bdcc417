#include "platform/xml/XmlNamespaceFixer.h"

#include "platform/xml/ComError.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace {

bool SamePrefix(const xmlChar* a, const xmlChar* b)
{
    if (!a || !b)
        return a == b;
    return xmlStrEqual(a, b);
}

bool SameHref(const xmlChar* a, const xmlChar* b)
{
    return xmlStrEqual(a ? a : BAD_CAST "", b ? b : BAD_CAST "");
}

bool IsXmlNamespace(const xmlNs* ns)
{
    return ns->href && xmlStrEqual(ns->href, XML_XML_NAMESPACE);
}

xmlNsPtr XmlNamespaceOf(xmlDocPtr doc)
{
    return xmlSearchNs(doc, reinterpret_cast<xmlNodePtr>(doc), BAD_CAST "xml");
}

class Fixer {
public:
    explicit Fixer(xmlDocPtr doc) : m_doc(doc) {}

    // Declarations visible at a node of a tree, outermost first.
    void EnterScopeOf(xmlNodePtr element)
    {
        std::vector<xmlNodePtr> chain;
        for (xmlNodePtr node = element; node && node->type == XML_ELEMENT_NODE; node = node->parent)
            chain.push_back(node);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            for (xmlNsPtr ns = (*it)->nsDef; ns; ns = ns->next)
                m_scope.push_back(ns);
        }
    }

    // Drops the element's declarations that bind a prefix exactly as the
    // scope already does; references to them move to the one in scope.
    void DropRepeatedDeclarations(xmlNodePtr element)
    {
        xmlNsPtr* link = &element->nsDef;
        while (xmlNsPtr ns = *link) {
            xmlNsPtr outer = InnermostBinding(ns->prefix);
            const bool repeated = outer ? SameHref(outer->href, ns->href) : (!ns->prefix && SameHref(ns->href, nullptr));
            if (!repeated) {
                link = &ns->next;
                continue;
            }
            *link = ns->next;
            ns->next = nullptr;
            m_replaced[ns] = outer;
            m_dropped.push_back(ns);
        }
    }

    void Walk(xmlNodePtr element)
    {
        const size_t mark = m_scope.size();
        DropRepeatedDeclarations(element);
        for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next)
            m_scope.push_back(ns);
        Fix(element->ns, element, false);
        if (!element->ns)
            KeepOutOfDefaultNamespace(element);
        for (xmlAttrPtr attr = element->properties; attr; attr = attr->next)
            Fix(attr->ns, element, true);
        for (xmlNodePtr child = element->children; child; child = child->next) {
            if (child->type == XML_ELEMENT_NODE)
                Walk(child);
        }
        m_scope.resize(mark);
    }

    void Fix(xmlNsPtr& ref, xmlNodePtr element, bool forAttribute)
    {
        if (!ref)
            return;
        if (IsXmlNamespace(ref)) {
            ref = XmlNamespaceOf(m_doc);
            return;
        }
        auto replaced = m_replaced.find(ref);
        if (replaced != m_replaced.end()) {
            ref = replaced->second;
            return;
        }
        if (InnermostBinding(ref->prefix) == ref && !(forAttribute && !ref->prefix))
            return;
        if (xmlNsPtr visible = FindVisible(ref->prefix, ref->href, forAttribute)) {
            ref = visible;
            return;
        }
        const xmlChar* prefix = ref->prefix;
        if (forAttribute && !prefix)
            prefix = BAD_CAST "ns";
        ref = Declare(element, prefix, ref->href);
    }

    void FreeDropped()
    {
        for (xmlNsPtr ns : m_dropped)
            xmlFreeNs(ns);
        m_dropped.clear();
    }

private:
    xmlNsPtr InnermostBinding(const xmlChar* prefix) const
    {
        for (auto it = m_scope.rbegin(); it != m_scope.rend(); ++it) {
            if (SamePrefix((*it)->prefix, prefix))
                return *it;
        }
        return nullptr;
    }

    xmlNsPtr FindVisible(const xmlChar* prefix, const xmlChar* href, bool forAttribute) const
    {
        xmlNsPtr binding = InnermostBinding(prefix);
        if (binding && SameHref(binding->href, href) && !(forAttribute && !prefix))
            return binding;
        for (auto it = m_scope.rbegin(); it != m_scope.rend(); ++it) {
            xmlNsPtr ns = *it;
            if (SameHref(ns->href, href) && (!forAttribute || ns->prefix) && InnermostBinding(ns->prefix) == ns)
                return ns;
        }
        return nullptr;
    }

    bool DeclaredOn(xmlNodePtr element, const xmlChar* prefix) const
    {
        for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) {
            if (SamePrefix(ns->prefix, prefix))
                return true;
        }
        return false;
    }

    // Declares the URI on the element, under the prefix when it is free
    // there, else under the prefix followed by a number.
    xmlNsPtr Declare(xmlNodePtr element, const xmlChar* prefix, const xmlChar* href)
    {
        std::string candidate = prefix ? reinterpret_cast<const char*>(prefix) : "";
        const xmlChar* name = prefix;
        for (int n = 1; DeclaredOn(element, name) || InnermostBinding(name); ++n) {
            candidate = (prefix ? reinterpret_cast<const char*>(prefix) : "ns") + std::to_string(n);
            name = BAD_CAST candidate.c_str();
        }
        xmlNsPtr ns = xmlNewNs(element, href, name);
        if (!ns)
            ThrowComError(E_OUTOFMEMORY, u"Cannot declare a namespace.");
        m_scope.push_back(ns);
        return ns;
    }

    // An element in no namespace below a default namespace declaration gets
    // xmlns="" so that it stays in no namespace when written out.
    void KeepOutOfDefaultNamespace(xmlNodePtr element)
    {
        xmlNsPtr binding = InnermostBinding(nullptr);
        if (!binding || !binding->href || !binding->href[0] || DeclaredOn(element, nullptr))
            return;
        if (xmlNsPtr ns = xmlNewNs(element, BAD_CAST "", nullptr))
            m_scope.push_back(ns);
    }

    xmlDocPtr m_doc;
    std::vector<xmlNsPtr> m_scope;
    std::unordered_map<xmlNsPtr, xmlNsPtr> m_replaced;
    std::vector<xmlNsPtr> m_dropped;
};

} // namespace

void XmlNamespaceFixer::AfterAttach(xmlNodePtr node)
{
    if (node->type == XML_ATTRIBUTE_NODE) {
        xmlAttrPtr attr = reinterpret_cast<xmlAttrPtr>(node);
        if (!attr->ns || !attr->parent)
            return;
        Fixer fixer(node->doc);
        fixer.EnterScopeOf(attr->parent);
        fixer.Fix(attr->ns, attr->parent, true);
        return;
    }
    if (node->type != XML_ELEMENT_NODE)
        return;
    Fixer fixer(node->doc);
    if (node->parent)
        fixer.EnterScopeOf(node->parent);
    fixer.Walk(node);
    fixer.FreeDropped();
}

void XmlNamespaceFixer::AfterDetach(xmlNodePtr node)
{
    if (node->type == XML_ATTRIBUTE_NODE) {
        xmlAttrPtr attr = reinterpret_cast<xmlAttrPtr>(node);
        if (!attr->ns)
            return;
        attr->ns = IsXmlNamespace(attr->ns) ? XmlNamespaceOf(node->doc)
                                            : DocumentOwnedNs(node->doc, attr->ns->prefix, attr->ns->href);
        return;
    }
    if (node->type != XML_ELEMENT_NODE)
        return;
    Fixer fixer(node->doc);
    fixer.Walk(node);
    fixer.FreeDropped();
}

void XmlNamespaceFixer::DeclareScopeOf(xmlNodePtr target, xmlNodePtr source)
{
    if (target->type != XML_ELEMENT_NODE || source->type != XML_ELEMENT_NODE)
        return;
    xmlNsPtr* inScope = xmlGetNsList(source->doc, source);
    if (!inScope)
        return;
    for (xmlNsPtr* ns = inScope; *ns; ++ns) {
        bool declared = false;
        for (xmlNsPtr own = target->nsDef; own && !declared; own = own->next)
            declared = SamePrefix(own->prefix, (*ns)->prefix);
        if (!declared)
            xmlNewNs(target, (*ns)->href, (*ns)->prefix);
    }
    xmlFree(inScope);
}

xmlNsPtr XmlNamespaceFixer::DocumentOwnedNs(xmlDocPtr doc, const xmlChar* prefix, const xmlChar* href)
{
    xmlNsPtr last = XmlNamespaceOf(doc);
    if (!last)
        ThrowComError(E_OUTOFMEMORY, u"Cannot declare a namespace.");
    for (xmlNsPtr ns = last; ns; ns = ns->next) {
        if (SamePrefix(ns->prefix, prefix) && SameHref(ns->href, href))
            return ns;
        last = ns;
    }
    xmlNsPtr ns = xmlNewNs(nullptr, href, prefix);
    if (!ns)
        ThrowComError(E_OUTOFMEMORY, u"Cannot declare a namespace.");
    last->next = ns;
    return ns;
}

const xmlChar* XmlNamespaceFixer::LookupPrefix(xmlNodePtr node, const xmlChar* prefix)
{
    for (xmlNodePtr element = node; element && element->type == XML_ELEMENT_NODE; element = element->parent) {
        for (xmlNsPtr ns = element->nsDef; ns; ns = ns->next) {
            if (SamePrefix(ns->prefix, prefix))
                return ns->href;
        }
    }
    return nullptr;
}
