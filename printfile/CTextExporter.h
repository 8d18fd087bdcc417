// CTextExporter: a worksheet as plain text in code page 932 (Shift-JIS,
// no byte-order mark), one line per FO block ended by CR LF; question
// numbers and points labels as in the HTML export, formulas as linear text,
// external characters as black squares, pictures and objects left out.
#pragma once

#include "printfile/CFoDocument.h"

#include <string>

class CTextExporter : public CFoDocument {
public:
    CTextExporter();
    ~CTextExporter() override;

    // Writes the text file at path (code page 932); with deleteFlag set the
    // loaded print file is deleted afterwards. The file is written beside
    // the target and takes its place only when complete. 1 on success; 0
    // for an empty path, an export without a successful Load, or a file
    // that cannot be written (an existing file is then left as it was).
    int Export(const char* path, int deleteFlag);

    // Append the text of one FO element with its subtree, or of a node's
    // children, to out; 0 when an error stopped the element (the walk goes
    // on with the next sibling).
    int ConvertElement(const IXMLDOMNodePtr& node, std::u16string& out);
    int ConvertChildren(const IXMLDOMNodePtr& node, std::u16string& out);

private:
    void ConvertForeignObject(const IXMLDOMNodePtr& node, std::u16string& out);
    void ConvertGrandchildren(const IXMLDOMNodePtr& node, int child, std::u16string& out);
};
