// Writes an Ichitaro server document as OpenDocument Text (.odt): the
// package is made with libzip, its parts with libxml2.
#pragma once

#include <string>

namespace taroserver {

class TaroDocument;

// Writes the document to the file at pathUtf8 through a staged file, so a
// failure leaves a file already there untouched. An empty string on
// success, else what failed.
std::string WriteOdt(const TaroDocument& document, const std::string& pathUtf8);

} // namespace taroserver
