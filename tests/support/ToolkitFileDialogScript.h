// Answers the toolkit's own file dialog as a person would: once it shows,
// types a name (UTF-8) when one is given, chooses a file type in its list
// (from 0) as a click there does, and accepts what the dialog then holds.
// Free of the toolkit's headers, so that tests in the program's code page
// can use it. The program needs the toolkit's test library, which presses
// keys as the keyboard sends them.
#pragma once

#include <functional>
#include <string>
#include <vector>

void ChooseTypeAndAccept(int type, const char* typedUtf8, int attempts = 200);

// Shows the toolkit's file dialog (run opens it modally and answers whether
// it was accepted) once for each control the keys may stand on, in the view
// it opens with and in the other, and presses Escape there, as one Escape
// cancels every dialog; answers where the dialog stayed open (empty when
// Escape cancelled it everywhere).
std::vector<std::string> WhereEscapeLeavesFileDialogOpen(const std::function<bool()>& run);
