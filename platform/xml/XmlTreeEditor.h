// Moves libxml2 nodes between places, trees and documents the way the DOM
// calls need it, without ever freeing a node that a handle refers to and
// without libxml2's merging of adjacent text nodes (which frees one of
// them). Checks come first, so a refused call changes nothing. Only for use
// inside platform/xml.
#pragma once

#include <libxml/tree.h>

class XmlTreeEditor {
public:
    // Inserts child into parent before ref (at the end when ref is null),
    // taking it from wherever it is, another document included.
    static void Insert(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr ref);
    // Puts newChild in the place of oldChild, which is dropped (kept only
    // while a handle refers into it).
    static void Replace(xmlNodePtr parent, xmlNodePtr newChild, xmlNodePtr oldChild);
    // Takes a child out of its tree; it stays owned as a detached subtree.
    static void Remove(xmlNodePtr child);
    // Takes a child out and frees it unless a handle refers into it.
    static void RemoveAndDiscard(xmlNodePtr child);
    // Gives an element an attribute node, taking it from a detached place or
    // another document; an attribute of the same name is replaced in its
    // position and dropped (kept only while a handle refers to it).
    static void SetAttributeNode(xmlNodePtr element, xmlAttrPtr attr);
    // Registers a newly made node as a detached subtree of its document.
    static void Adopted(xmlNodePtr node);

private:
    static void CheckInsert(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr replaced);
    static void TakeOut(xmlNodePtr node);
    static void BringInto(xmlNodePtr node, xmlNodePtr parent);
    static void Link(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr ref);
    static void LinkAttribute(xmlNodePtr element, xmlAttrPtr attr, xmlAttrPtr ref);
};
