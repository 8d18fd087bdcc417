// The first stage of reading a print file: the XSL-FO document that the
// file's own stylesheet produced is copied into a tree of element objects
// (the print format's CQVXMLNode classes, made by kind through the element
// factory), each with its attributes parsed into typed fields and its text.
// The second stage (the document's node builders) walks that tree and makes
// the edit nodes.
#pragma once

#include "platform/WinTypes.h"
#include "platform/xml/IXMLDOMNodePtr.h"

class CQVXMLNode;

// The element object for an XSLT or XSL-FO element, filled with its
// attributes and its whole subtree; null when the element's name is not in
// the element-name table, names a kind outside XSLT and XSL-FO, the object
// cannot be made or its content cannot be read whole (a partial tree would
// lose the rest of the document without a word). The caller owns the
// result.
CQVXMLNode* CreateNodeFromElement(const IXMLDOMNodePtr& element);

// Fills object from element: every attribute in document order through
// SetElementAttribute, then every child node in order. A child element of
// any known kind (question data and MathML included) becomes an element
// object filled the same way and appended; a child element whose name has
// no class is skipped with its subtree; a text or CDATA child sets the
// object's text, so the last text child wins. Returns FALSE when a failure
// (memory, a DOM call that throws, a child that cannot be appended) cut the
// reading short: the object then keeps what was read before it, and the
// caller must not take the object for the whole element.
BOOL ReadElementContent(CQVXMLNode* object, const IXMLDOMNodePtr& element);
