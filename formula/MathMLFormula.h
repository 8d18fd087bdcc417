// A whole formula to and from its math element: the formula root, its
// underline, its note mark and its closing line end.
#pragma once

#include "platform/WinTypes.h"

#include <memory>

class CQVXMLNode;
class CEditMath;

// A new formula root read from a math element: the element's after-edge
// underline when it has one, the converted content, and a closing line end.
// Null for anything but a math element object. Throws what the reader
// throws; nothing is then left half built.
std::unique_ptr<CEditMath> ReadFormula(const CQVXMLNode* math);

// Writes a formula root into its math element (a note root marks the
// element as a note). TRUE when the whole formula was written.
BOOL WriteFormula(CEditMath* root, CQVXMLNode* math);
