// Writing MathML element objects into an XML document: the attributes that
// carry each object's fields, a token's text, and a DOM element for every
// child, down the whole tree.
#pragma once

#include "platform/WinTypes.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"

class CQVXMLNode;

// Where an element object is written: the owner document and the DOM
// element that stands for the object (made by the caller with the object's
// name, ElementKindToName). Handles share their nodes, so a target is passed
// by value.
struct DomTarget {
    IXMLDOMDocumentPtr document;
    IXMLDOMElementPtr element;
};

// Gives target.element the attributes of the object (MathMLAttributesOf),
// its text as text content or CDATA, and for each child in order a new
// child element of the child's name, written the same way.
//
// Returns TRUE when the whole subtree was written. When a DOM call fails
// (or the object or target is missing) the writing of that element stops
// there, so its later attributes, text and children are missing, and FALSE
// is returned; a child that fails does not stop its parent from writing the
// following children, but the result is still FALSE. The document then
// holds a partial formula and must not be saved as if it were complete.
BOOL WriteElementAttributes(const CQVXMLNode* element, DomTarget target);
