// A worksheet written as a Word or Ichitaro document file through the
// in-process servers, as the editor's export drives them.
#pragma once

#include "platform/AnsiString.h"

#include <string>
#include <vector>

class CEditPrint;

// Each returns the messages the writer gave (the parts it left out).
std::vector<CString> WriteWordDocumentFile(CEditPrint& root, const std::string& docx);
std::vector<CString> WriteTaroDocumentFile(CEditPrint& root, const std::string& odt);
