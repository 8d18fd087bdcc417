// Reading MathML into formula nodes. A MathML element tree (the element
// objects of model/CMathMLNode.h) becomes formula characters, constructs
// and their argument lines, appended to a formula container.
//
// Standard presentation MathML is read for the common constructs; prescripts
// come in this program's own dialect: an mmultiscripts of two children
// (base, holder) or four (base, subscript, superscript, holder) whose last
// child holds the pre-subscript and the pre-superscript.
#pragma once

#include "platform/WinTypes.h"
#include "platform/xml/IXMLDOMNodePtr.h"

class CQVXMLNode;
class CEditNode;
class CEditMathContainer;

// Converts element and its subtree into nodes appended to target (a formula
// container). Returns the token element whose format the next line end
// takes: a token itself (not a lone integral or sigma sign), the last such
// result of the children of math, mrow and mtd, and null for constructs and
// ignored elements. Elements it does not know, or constructs with too few
// children, produce nothing. A table whose padding of short rows would far
// exceed the cells it gives throws std::runtime_error as a damaged tree
// does. An exception (memory, a damaged tree) removes
// every node this call appended to target and is passed on, so a caller
// never keeps a formula cut short. Neither tree changes owner.
const CQVXMLNode* MathMLToEditNodes(const CQVXMLNode* element, CEditMathContainer* target);

// Copies the element's font, colour, border and background, character and
// numbered-underline groups onto a construct, each group whole. The
// construct's LOGFONT is left to the formula size logic.
void ApplyMathElementFormat(CEditNode& construct, const CQVXMLNode* element);

// Fills an element object from a DOM element: its attributes through
// SetElementAttribute, then each child element (made by the element
// factory; a name without a class is skipped with its subtree) and text.
// FALSE when a failure cut the reading short; the object keeps what was read.
BOOL LoadMathMLDom(CQVXMLNode* element, const IXMLDOMNodePtr& node);
