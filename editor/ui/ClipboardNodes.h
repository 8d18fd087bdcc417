// The program's own clipboard format ("QV_CF_LIST_CHAR": the archive of a
// node list) for the editing view and the kunten mini editor: the list put
// on the clipboard and read back, and the memory blocks it travels in.
#pragma once

#include "model/CEditNode.h"
#include "platform/Collections.h"
#include "platform/GlobalMemory.h"

#include <vector>

namespace clipboard_nodes {

void DeleteNodes(std::vector<CEditNode*>& nodes);
// The nodes of the own format's data: each a new object of an edit-node
// class. Anything else (data another program made up, or damaged) gives
// none. Paragraphs get back what the file keeps of them beside their
// archive form (part kind, numbers, identity, points) when the data
// carries it whole.
bool LoadPastedNodes(const std::vector<BYTE>& bytes, std::vector<CEditNode*>& nodes);
// Whether the nodes hold questions' paragraphs (parts of main or
// sub-questions), each part with its question's text: then they are pasted
// as whole questions.
bool HoldsWholeQuestions(const std::vector<CEditNode*>& nodes);
// Readies paragraphs pasted whole as the file would give them back: plain
// line ends, each question text with its points label (hidden or shown by
// its points), each page break with its own labelled line end.
void PrepareWholeBlocks(std::vector<CEditNode*>& nodes);
// Inside an in-sentence answer nothing pasted may hold another: answers
// give up their children (but their line ends and nested answers), other
// nodes that hold one are dropped.
void FilterForAnswer(std::vector<CEditNode*>& nodes);
// Points labels are left out, also from within the pasted nodes: a label
// belongs to the question it was made for, and the archive does not carry
// its points, so a pasted one would show points no file keeps.
void DropPointsLabels(std::vector<CEditNode*>& nodes);
// Line ends are plain line ends, also within the pasted nodes: without a
// label (a page break's line end carries its on-screen label) and in the
// colour of text, as a line end the file reads back has.
void PlainLineEnds(std::vector<CEditNode*>& nodes);
// Nodes copied in the other writing direction take the faces of this one,
// as typed text does; nodes copied in this direction keep theirs. The "@"
// faces tell the nodes of vertical writing.
void TakeWritingDirection(std::vector<CEditNode*>& nodes, BOOL vertical);
// Archives the list through a temporary file made for this user only and
// puts it on the clipboard under format; 0, or the system's error number
// when the temporary file failed. After the list come, for its
// paragraphs, what the file keeps of them beside their archive form: a
// question moved by cut and paste keeps its place in the question
// structure, its identity and its points.
int PutNodesOnClipboard(CObList& nodes, UINT format);

} // namespace clipboard_nodes
