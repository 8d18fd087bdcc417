#include "OfficeDocumentFiles.h"

#include "officeexport/TaroAutomation.h"
#include "officeexport/TaroDocumentWriter.h"
#include "officeexport/WordAutomation.h"
#include "officeexport/WordDocumentWriter.h"
#include "officeexport/servers/taro/TaroServer.h"
#include "officeexport/servers/word/WordServer.h"
#include "platform/CodePage.h"
#include "platform/OleDispatch.h"

LeftOutParts WriteWordDocumentFile(CEditPrint& root, const std::string& docx)
{
    CWordApplication application(wordserver::CreateWordApplication());
    CWordDocuments documents(application.GetDocuments());
    const VARIANT missing = VariantMissing();
    CWordDocument document(documents.Add(missing, missing));
    CWordDocumentWriter writer(root, document.m_lpDispatch, nullptr);
    writer.ExportToWord();
    document.SaveAs(VariantString(Utf8ToUtf16(docx)), missing, missing, missing, missing, missing, missing, missing,
                    missing, missing, missing);
    return {writer.GetMessages(), writer.GetSkippedCount()};
}

LeftOutParts WriteTaroDocumentFile(CEditPrint& root, const std::string& odt)
{
    CTaroApplication application(taroserver::CreateTaroApplication());
    CTaroLibrary library(application.GetTaroLibrary());
    library.NewDocument();
    CTaroDocumentWriter writer(root, library.m_lpDispatch, nullptr);
    writer.ExportToTaro();
    library.SaveDocument(VariantString(Utf8ToUtf16(odt)));
    return {writer.GetMessages(), writer.GetSkippedCount()};
}
