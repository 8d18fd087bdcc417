// The part of a worksheet a failed save names, as the teacher sees it on
// the page rather than by its place in the file: a question part by the
// numbers the worksheet shows and the label its margin shows
// ("大問 [1] 小問 (2) の解答"), a text box by its place among the text
// boxes, the name box by its name. Texts are in code page 932.
#pragma once

#include <string>

class CEditPrint;

extern const char* const kShownNameBoxPart;

// The root's child at index as the teacher sees it; empty when it is no
// part a teacher can find (a page break, a paragraph outside every
// question).
std::string ShownPartOf(const CEditPrint& root, int index);
