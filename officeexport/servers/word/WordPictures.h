// The pictures the Word server puts into a document: a pasted bitmap, and
// the picture of a sibling editor's object drawn from its fragment file.
#pragma once

#include "officeexport/servers/word/WordDocument.h"
#include "platform/WinTypes.h"

#include <string>
#include <vector>

namespace wordserver {

// A packed bitmap as a PNG picture of its size at 96 dots per inch.
bool PictureFromDib(const std::vector<BYTE>& dib, Picture& picture);
// The object of class classType ("Nirra.Document" a formula,
// "Halvo.Document" a kunten block) that the fragment file describes, drawn
// at its natural size as the editor draws it on a page of the writing
// direction given: turned down the column on a vertical page.
bool PictureFromFragment(const std::u16string& classType, const std::string& fragmentUtf8, bool vertical,
                         Picture& picture);
// The MathML of a formula's fragment file as a document of its own (UTF-8,
// in the MathML name space); empty when it has none.
std::string FormulaMathML(const std::string& fragmentUtf8);

} // namespace wordserver
