// Where the editor starts the lines of one document paragraph: the run of
// a page paragraph's children from a line end (or a page head) to the next
// line end. The documents take their indents from the editor's own layout,
// so that a hidden number that keeps its room, a picture after a number or
// a hanging indent carried from the question text stand where the editor
// shows them.
#pragma once

#include "platform/WinTypes.h"

class CEditNode;

struct EditorLineIndent {
    bool known = false;   // the paragraph is laid out
    LONG left = 0;        // where the lines after the first start (1/100 mm)
    LONG firstLine = 0;   // the first line's start less left
};

// first: the index of the child that opens the document paragraph.
EditorLineIndent EditorLineIndentAt(const CEditNode& paragraph, int first);
