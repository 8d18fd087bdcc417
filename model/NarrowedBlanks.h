// NarrowedBlanks: blanks of laid-out lines that stand narrower while a
// container is placed. A line wider than the room it has (a name box cell
// narrower than its text, an answer field wider than its line) keeps its
// breaking; only its blanks give up the excess, each in proportion to its
// width and never below nothing, so that the words keep their widths. The
// widths are given back when the object ends: what a Measure left stays
// what the text measures to, and the next Place narrows again.
#pragma once

#include "platform/WinTypes.h"

#include <utility>
#include <vector>

class CEditLine;
class CEditNode;

class NarrowedBlanks {
public:
    NarrowedBlanks() = default;
    ~NarrowedBlanks();
    NarrowedBlanks(const NarrowedBlanks&) = delete;
    NarrowedBlanks& operator=(const NarrowedBlanks&) = delete;

    // Takes up to cut off the blanks' widths, in proportion to them, and
    // the same off the line's width.
    void Narrow(CEditLine& line, const std::vector<CEditNode*>& blanks, LONG cut);
    // The node stands at most width wide.
    void Limit(CEditNode& node, LONG width);

private:
    std::vector<std::pair<CEditNode*, LONG>> m_nodes;
    std::vector<std::pair<CEditLine*, LONG>> m_lines;
};
