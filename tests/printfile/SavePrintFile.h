// Saving an edit tree as a print file the way the editor's save does: the
// export model built from the root, then written by the print-file writer.
#pragma once

#include "elements/CFoBuildContext.h"
#include "elements/ElementVocabulary.h"
#include "model/CEditKimeiran.h"
#include "model/CEditPrint.h"
#include "printfile/ExportModelBuilder.h"
#include "printfile/PrintFileWriter.h"

#include <memory>
#include <string>

namespace fixture {

// 1 when saved; the root takes the path as its own, so its pictures are
// written beside the file.
inline int SavePrintFile(CEditPrint& root, const std::string& path)
{
    root.SetFilePath(CString(path.c_str()));
    CExportModelBuilder builder(root, nullptr);
    std::unique_ptr<CQVXMLNode> nameBox(NewExportElement(ElementKind::FoBlockContainer));
    CFoBuildContext nameBoxContext;
    builder.BuildFoTree(&root.GetNameBox(), nameBox.get(), &nameBoxContext);
    std::unique_ptr<CQVXMLNode> flow(NewExportElement(ElementKind::FoFlow));
    CFoBuildContext context;
    builder.BuildFoTree(&root, flow.get(), &context);
    return CPrintFileWriter(root).SavePrintFile(flow.get(), CString(path.c_str()), nameBox.get());
}

} // namespace fixture
