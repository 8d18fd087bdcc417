// The external-character pass over an export model: before a model leaves
// the editor for a word processor or a sibling editor, the characters of
// the external-character face are replaced by the standard characters that
// stand in for them (GaijiToUnicode).
#pragma once

#include "platform/WinTypes.h"

class CQVXMLNode;

// Converts the subtree below element in place. An fo:inline whose first
// character is an external character gets that character's stand-in as its
// whole text and the face "Korvane Gaiji" ("@Korvane Gaiji" in vertical
// writing); an fo:inline is searched no further. A MathML element other
// than mo has each of its characters converted where it can be, and the
// face "Korvane Gaiji" when any was.
void ConvertGaijiRuns(CQVXMLNode* element, BOOL verticalDocument);
