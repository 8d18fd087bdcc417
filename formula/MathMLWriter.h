// Writing formula nodes as MathML element objects (model/CMathMLNode.h),
// which the attribute writer then turns into MathML text. What is written
// here reads back (MathMLReader.h) into the same constructs; prescripts use
// the reader's multiscript dialect.
//
// Every function answers TRUE when the whole of its input was written and
// FALSE when something was left out (a damaged construct, an element that
// could not be made): the elements written before stay, and the caller must
// not take the result for the whole formula.
#pragma once

#include "platform/WinTypes.h"

class CQVXMLNode;
class CEditNode;
class CEditMathContainer;
class CEditMatrix;

// Writes the argument line of container that starts at child first into
// element: runs of characters of one format and class as mi, mn or mo, and
// each construct through MathNodeToMathML.
BOOL MathLineToMathML(CEditMathContainer* container, int first, CQVXMLNode* element);

// Writes one construct as a new element appended to parent. A nested
// formula root has no MathML form and writes nothing.
BOOL MathNodeToMathML(CEditNode* construct, CQVXMLNode* parent);

// Writes the rows and cells of matrix into an mtable element.
BOOL MatrixToMathML(CEditMatrix* matrix, CQVXMLNode* table);
