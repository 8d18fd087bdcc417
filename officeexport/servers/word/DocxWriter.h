// Writes a Word server document as an Office Open XML document (.docx): the
// package is made with libzip, its parts with libxml2.
#pragma once

#include <string>

namespace wordserver {

class Document;

// Writes the document to the file at pathUtf8 through a staged file, so a
// failure leaves a file already there untouched. An empty string on
// success, else what failed.
std::string WriteDocx(const Document& document, const std::string& pathUtf8);

} // namespace wordserver
