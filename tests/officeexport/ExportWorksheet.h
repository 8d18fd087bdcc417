// The worksheet the office-document checks write: a paragraph with ruby, a
// formula, a note and a 2 x 2 table, a kanbun block, a page break and a
// second page; and the shell helpers the checks use.
#pragma once

#include <string>

class CEditPrint;

void BuildExportWorksheet(CEditPrint& root);
// Lays the worksheet out on the screen's device at 96 dots per inch, in
// the program's writing direction.
void LayOutExportWorksheet(CEditPrint& root);
bool ShellCommand(const std::string& command);
std::string ReadWholeFile(const std::string& path);
// One entry of a ZIP package as bytes; empty when it is not there.
std::string ReadPackageEntry(const std::string& package, const char* name);
