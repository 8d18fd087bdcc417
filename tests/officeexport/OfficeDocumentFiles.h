// A worksheet written as a Word or Ichitaro document file through the
// in-process servers, as the editor's export drives them.
#pragma once

#include "platform/AnsiString.h"

#include <string>
#include <vector>

class CEditPrint;

// What the writer said of the parts it left out.
struct LeftOutParts {
    std::vector<CString> messages;
    int skipped = 0;
};

LeftOutParts WriteWordDocumentFile(CEditPrint& root, const std::string& docx);
LeftOutParts WriteTaroDocumentFile(CEditPrint& root, const std::string& odt);
