// A part of the worksheet a document writer could not write into the
// document: what it is, what names it and the page it stands on, so that
// the teacher can find each part the saved document lacks.
#pragma once

#include "platform/WinTypes.h"

#include <string>

class CEditNode;

struct PartLeftOut {
    std::string what; // "picture", "formula", "page set-up", ...
    std::string name; // UTF-8, every character kept; empty where nothing names it
    std::string with; // what went with it: " and what follows it in its paragraph"
    LONG page = 0;    // the editor's page; 0 when it is not known
};

// The part a node of the edit tree is: its kind, what names it (a
// picture's or object's file name, the characters of a formula, a kunten
// block or a table) and its page. aspect, when given, names the side of
// the node that was left out ("frame of" a table).
PartLeftOut PartOfNode(const CEditNode& node, const char* aspect = nullptr);

// The label of the numbered underline the character opens.
PartLeftOut PartOfKasenLabel(const CEditNode& character);

// What a failure inside container left out: the run of text being written
// (runFirst, its first character, and runText), else the child being
// written, with what followed it in the container; the container's end
// when it failed after its last child.
PartLeftOut RestOfContainer(const CEditNode& container, const CEditNode& child, const CEditNode* runFirst,
                            const std::u16string& runText);

// One line for the part: "page 2: picture \"a.png\"", "page set-up".
std::string DescribePartLeftOut(const PartLeftOut& part);
