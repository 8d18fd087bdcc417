// Numbering of the numbered-underline runs: every run of characters that
// carries one numbering style and one (line kind, line width) pair gets its
// running number, which the label pass of the container's Draw shows.
#pragma once

#include "platform/CStringW.h"
#include "platform/WinTypes.h"

class CEditNode;

// Numbers the runs of style and (kind, width) among the children of node
// and, recursively, their subtrees, starting at start; returns the next
// number. A kanbun block compares its before-edge pair, every other node
// its underline pair. A child's forced number (above 0) restarts the count.
LONG NumberKasenRenban(CEditNode& node, LONG start, LONG style, LONG kind, LONG width);

// Runs NumberKasenRenban on node for every style 1 to 6 and every pair
// (1, 1), (1, 3), (2, 1), (3, 1), (4, 1), (5, 1), (6, 1), (7, 1), each from 1.
void NumberAllKasenRenbanRuns(CEditNode& node);

// The label a run of node's numbering style shows for node's number: 2
// parenthesised full-width digits, 3 parenthesised katakana, 4 and 5
// parenthesised lower and upper letters, 6 the label string, any other
// style a circled number.
CStringW KasenRenbanLabelText(const CEditNode& node);
