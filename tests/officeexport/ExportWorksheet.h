// The worksheet the office-document checks write: a paragraph with ruby, a
// formula, a note and a 2 x 2 table, a kanbun block, a page break and a
// second page; and the shell helpers the checks use.
#pragma once

#include "platform/WinTypes.h"

#include <string>
#include <vector>

class CEditPrint;

void BuildExportWorksheet(CEditPrint& root);
// Two pages laid out: the paragraph "a", a manual page break, "b".
void BuildTwoPageWorksheet(CEditPrint& root);
// A paragraph "Word: " + ruby "えいたんご" over 英, a 24 x 16 picture and 単語 + " end", laid out.
void BuildRubyOverPicture(CEditPrint& root);
struct AlignedLine {
    std::u16string text;
    LONG align; // the line end's alignment
};
// A page paragraph of the lines given, then an instruction paragraph of
// one centred line "g"; not laid out.
void BuildAlignedLines(CEditPrint& root, const std::vector<AlignedLine>& lines);
// A packed 24-bit bitmap of one grey, rows padded to four bytes.
std::vector<BYTE> MakeGreyDib(int width, int height, BYTE grey);
// Lays the worksheet out on the screen's device at 96 dots per inch, in
// the program's writing direction.
void LayOutExportWorksheet(CEditPrint& root);
bool ShellCommand(const std::string& command);
std::string ReadWholeFile(const std::string& path);
// One entry of a ZIP package as bytes; empty when it is not there.
std::string ReadPackageEntry(const std::string& package, const char* name);
