#include "platform/xml/XmlTreeEditor.h"

#include "platform/xml/ComError.h"
#include "platform/xml/XmlDocState.h"
#include "platform/xml/XmlNamespaceFixer.h"

namespace {

bool CanHaveChildren(const xmlNode* node)
{
    return node->type == XML_ELEMENT_NODE || XmlDocState::IsDocumentNode(node);
}

bool IsChildType(const xmlNode* node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
    case XML_ENTITY_REF_NODE:
        return true;
    default:
        return false;
    }
}

bool IsAncestorOrSelf(const xmlNode* candidate, const xmlNode* node)
{
    for (; node; node = node->parent) {
        if (node == candidate)
            return true;
    }
    return false;
}

xmlNodePtr DocumentElementOf(xmlNodePtr doc)
{
    for (xmlNodePtr child = doc->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            return child;
    }
    return nullptr;
}

bool XmlTreeEditorSameName(xmlAttrPtr a, xmlAttrPtr b)
{
    if (!xmlStrEqual(a->name, b->name))
        return false;
    const xmlChar* prefixA = a->ns ? a->ns->prefix : nullptr;
    const xmlChar* prefixB = b->ns ? b->ns->prefix : nullptr;
    return xmlStrEqual(prefixA ? prefixA : BAD_CAST "", prefixB ? prefixB : BAD_CAST "");
}

} // namespace

void XmlTreeEditor::CheckInsert(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr replaced)
{
    if (XmlDocState::IsDocumentNode(child))
        ThrowComError(E_FAIL, u"A document node cannot be inserted into another node.");
    if (child->type == XML_ATTRIBUTE_NODE)
        ThrowComError(E_FAIL, u"An attribute cannot be inserted as a child; add it to the attributes.");
    if (!IsChildType(child))
        ThrowComError(E_FAIL, u"This kind of node cannot be inserted.");
    if (!CanHaveChildren(parent))
        ThrowComError(E_FAIL, u"This node cannot have children.");
    if (IsAncestorOrSelf(child, parent))
        ThrowComError(E_FAIL, u"A node cannot be inserted into itself or its own subtree.");
    if (!XmlDocState::IsDocumentNode(parent))
        return;
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE ||
        child->type == XML_ENTITY_REF_NODE)
        ThrowComError(E_FAIL, u"Text cannot be inserted at the top level of a document.");
    if (child->type == XML_ELEMENT_NODE) {
        xmlNodePtr existing = DocumentElementOf(parent);
        if (existing && existing != child && existing != replaced)
            ThrowComError(E_FAIL, u"Only one top level element is allowed in an XML document.");
    }
}

void XmlTreeEditor::Insert(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr ref)
{
    if (ref && ref->parent != parent)
        ThrowComError(E_INVALIDARG, u"The reference node is not a child of this node.");
    CheckInsert(parent, child, nullptr);
    if (child == ref)
        return;
    TakeOut(child);
    BringInto(child, parent);
    Link(parent, child, ref);
    XmlNamespaceFixer::AfterAttach(child);
}

void XmlTreeEditor::Replace(xmlNodePtr parent, xmlNodePtr newChild, xmlNodePtr oldChild)
{
    if (oldChild->parent != parent || oldChild->type == XML_ATTRIBUTE_NODE)
        ThrowComError(E_INVALIDARG, u"The node to replace is not a child of this node.");
    CheckInsert(parent, newChild, oldChild);
    if (newChild == oldChild)
        return;
    TakeOut(newChild);
    BringInto(newChild, parent);
    Link(parent, newChild, oldChild);
    RemoveAndDiscard(oldChild);
    XmlNamespaceFixer::AfterAttach(newChild);
}

void XmlTreeEditor::Remove(xmlNodePtr child)
{
    XmlNamespaceFixer::DeclareScopeOf(child, child);
    xmlUnlinkNode(child);
    XmlNamespaceFixer::AfterDetach(child);
    XmlDocState::Of(child).AddDetached(child);
}

void XmlTreeEditor::RemoveAndDiscard(xmlNodePtr child)
{
    Remove(child);
    XmlNodeProxy::DiscardIfUnreferenced(child);
}

void XmlTreeEditor::SetAttributeNode(xmlNodePtr element, xmlAttrPtr attr)
{
    if (element->type != XML_ELEMENT_NODE)
        ThrowComError(E_FAIL, u"Only elements have attributes.");
    xmlNodePtr node = reinterpret_cast<xmlNodePtr>(attr);
    if (attr->parent == element)
        return;
    if (attr->parent)
        ThrowComError(E_FAIL, u"The attribute belongs to another element; remove or clone it first.");
    xmlAttrPtr old = nullptr;
    for (xmlAttrPtr existing = element->properties; existing; existing = existing->next) {
        if (XmlTreeEditorSameName(existing, attr)) {
            old = existing;
            break;
        }
    }
    TakeOut(node);
    BringInto(node, element);
    LinkAttribute(element, attr, old);
    if (old)
        RemoveAndDiscard(reinterpret_cast<xmlNodePtr>(old));
    XmlNamespaceFixer::AfterAttach(node);
}

void XmlTreeEditor::Adopted(xmlNodePtr node)
{
    XmlDocState::Of(node).AddDetached(node);
}

void XmlTreeEditor::TakeOut(xmlNodePtr node)
{
    if (node->parent) {
        XmlNamespaceFixer::DeclareScopeOf(node, node);
        xmlUnlinkNode(node);
    } else {
        XmlDocState::Of(node).RemoveDetached(node);
    }
}

// Moves a node that was just taken out into the document of its new parent.
// Its namespace references may still point into its old tree, which is
// intact: they are mapped into the new document here and put right by the
// namespace fixer once the node is linked.
void XmlTreeEditor::BringInto(xmlNodePtr node, xmlNodePtr parent)
{
    xmlDocPtr from = node->doc;
    xmlDocPtr to = XmlDocState::IsDocumentNode(parent) ? reinterpret_cast<xmlDocPtr>(parent) : parent->doc;
    if (from == to)
        return;
    xmlNodePtr destParent = parent->type == XML_ELEMENT_NODE ? parent : nullptr;
    if (xmlDOMWrapAdoptNode(nullptr, from, node, to, destParent, 0) != 0) {
        XmlNamespaceFixer::AfterDetach(node);
        XmlDocState::Of(node).AddDetached(node);
        ThrowComError(E_FAIL, u"The node cannot be moved into this document.");
    }
    XmlNodeProxy::MoveProxies(node, from, to);
}

void XmlTreeEditor::Link(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr ref)
{
    child->parent = parent;
    if (ref) {
        child->next = ref;
        child->prev = ref->prev;
        if (ref->prev)
            ref->prev->next = child;
        else
            parent->children = child;
        ref->prev = child;
        return;
    }
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

void XmlTreeEditor::LinkAttribute(xmlNodePtr element, xmlAttrPtr attr, xmlAttrPtr ref)
{
    attr->parent = element;
    if (ref) {
        attr->next = ref;
        attr->prev = ref->prev;
        if (ref->prev)
            ref->prev->next = attr;
        else
            element->properties = attr;
        ref->prev = attr;
        return;
    }
    attr->next = nullptr;
    xmlAttrPtr last = element->properties;
    while (last && last->next)
        last = last->next;
    attr->prev = last;
    if (last)
        last->next = attr;
    else
        element->properties = attr;
}
