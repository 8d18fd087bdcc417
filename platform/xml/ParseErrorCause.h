// What a failed load of a document means to the teacher, in Japanese: the
// parser words its reasons in English, and the boxes that show them speak
// Japanese as the rest of the program does.
#pragma once

#include <string>

struct IXMLDOMParseError;

// The cause of error in Japanese (UTF-16): the trouble its code stands for
// (text that is not XML, a tag left open, a file that cannot be read, ...).
// A failure that is no parse of the text (a transform's) keeps the reason
// recorded.
std::u16string ParseErrorCause(const IXMLDOMParseError& error);
