// Answers the toolkit's own file dialog as a person would: once it shows,
// types a name (UTF-8) when one is given, chooses a file type in its list
// (from 0) as a click there does, and accepts what the dialog then holds.
// Free of the toolkit's headers, so that tests in the program's code page
// can use it.
#pragma once

void ChooseTypeAndAccept(int type, const char* typedUtf8, int attempts = 200);
