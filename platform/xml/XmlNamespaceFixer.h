// Keeps namespace references of libxml2 nodes pointing at declarations that
// are in scope, as nodes are attached, detached and moved. A node's
// namespace in libxml2 is a pointer to a declaration held by an ancestor;
// once the node moves, that declaration may lie outside its tree, be freed
// with it, or bind the prefix to another URI at the new place. Only for use
// inside platform/xml.
#pragma once

#include <libxml/tree.h>

class XmlNamespaceFixer {
public:
    // After a node (element subtree or attribute) was linked at its new
    // place: every reference points to a visible declaration of its URI;
    // missing ones are declared; declarations in the subtree that repeat
    // the binding already in scope are dropped.
    static void AfterAttach(xmlNodePtr node);
    // After a node was unlinked: the subtree declares every namespace it
    // uses, so it stays whole whatever happens to its old tree.
    static void AfterDetach(xmlNodePtr node);
    // Declares on target every namespace in scope at source (its own and
    // its ancestors' declarations) that target does not declare itself, so
    // that prefixes used inside attribute values and text (XPath in a
    // stylesheet) keep their meaning wherever target goes. target and
    // source are elements; they may be the same.
    static void DeclareScopeOf(xmlNodePtr target, xmlNodePtr source);
    // A namespace declaration owned by the document itself (not by an
    // element), for a detached attribute.
    static xmlNsPtr DocumentOwnedNs(xmlDocPtr doc, const xmlChar* prefix, const xmlChar* href);
    // The URI bound to a prefix where a node stands, or null.
    static const xmlChar* LookupPrefix(xmlNodePtr node, const xmlChar* prefix);
};
