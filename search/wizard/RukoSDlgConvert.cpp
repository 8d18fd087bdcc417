// The main dialog's output to HTML, Word and Ichitaro, and its preview.
#include "search/wizard/RukoSDlg.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "search/MdbController.h"
#include "search/RandomSelection.h"
#include "search/SQLStatementProcessor.h"
#include "search/WizardDataStorage.h"
#include "search/convert/QvpConvertManager.h"
#include "search/preview/CMDlgPreview.h"
#include "search/printgen/QvpConvertAssist.h"
#include "search/wizard/RukoResourceIds.h"
#include "search/wizard/WizardFrame.h"

#include <vector>

using namespace ruko;

void CRukoSDlg::CreatePreviewDialog()
{
    if (m_preview)
        return;
    m_preview = std::make_unique<CMDlgPreview>(this);
    m_preview->CreateStorage();
}

QvpConvertAssistForProduct* CRukoSDlg::CreateConvertAssist() { return new QvpConvertAssistForProductRuko; }

void CRukoSDlg::ShowConversionDone(const CString& notes)
{
    CString text = "データファイルの変換が完了しました。";
    // The documents are written, but the teacher should know what they lack.
    if (!notes.IsEmpty())
        text += CString("\n\n変換できなかった部分があります。\n") + notes;
    vako::ui::ShowMessageBox(text, vako::ui::LoadResourceString(IDS_PRODUCT),
                             notes.IsEmpty() ? MB_ICONINFORMATION : MB_ICONWARNING);
}

void CRukoSDlg::ShowConversionFailed(const CString& reason)
{
    CString text = "データファイルの変換に失敗しました。";
    if (!reason.IsEmpty())
        text += CString("\n") + reason;
    ShowMessage(text);
}

int CRukoSDlg::FinishConversion(BOOL converted, const QvpConvertManager& manager, bool closeAfter)
{
    if (!converted) {
        // A user who gave up has been told nothing and needs nothing.
        if (!manager.GetFailure().IsEmpty())
            ShowConversionFailed(manager.GetFailure());
        return 0;
    }
    ShowConversionDone(manager.GetNotes());
    if (closeAfter)
        CMainDlgBase::CloseAfterOutput();
    return 1;
}

BOOL CRukoSDlg::GenerateConversionPrint(CString& path)
{
    // The wait cursor is for the generation only: the save dialog and the
    // messages that follow take the user's answer.
    BeginWaitCursor();
    const BOOL generated = GeneratePrintData(path, FALSE, TRUE);
    EndWaitCursor();
    return generated;
}

int CRukoSDlg::OutputConverted(int kind)
{
    const int converterKind = kind - 1;
    std::unique_ptr<QvpConvertAssistForProduct> assist(CreateConvertAssist());
    QvpConvertManager manager(assist.get(), this);
    if (!IsSimpleMode()) {
        CString path;
        if (!GenerateConversionPrint(path)) {
            DeleteTempFiles();
            return 0;
        }
        const BOOL converted = manager.ConvertSingle(path, converterKind);
        DeleteTempFiles();
        // Detailed mode stays open whatever the keep-open choice.
        return FinishConversion(converted, manager, false);
    }
    auto* counts = dynamic_cast<CWDSSelectShomonAuto*>(GetPage(3) ? GetPage(3)->GetStorage() : nullptr);
    CAutoQListGenerator* lists = CAutoQListGenerator::GetInstance();
    if (!counts || !lists->Prepare())
        return 0;
    const int patterns = counts->GetPatternCount();
    std::vector<CString> paths;
    for (int pattern = 0; pattern < patterns; ++pattern) {
        if (lists->NextPattern() == -1) {
            DeleteTempFiles();
            ShowNotEnoughQuestions();
            return 0;
        }
        CString path;
        if (!GenerateConversionPrint(path)) {
            DeleteTempFiles();
            return 0;
        }
        paths.push_back(path);
    }
    const BOOL converted = manager.ConvertMultiple(paths, int(paths.size()), converterKind);
    DeleteTempFiles();
    return FinishConversion(converted, manager, true);
}

void CRukoSDlg::ShowPreview()
{
    if (!m_preview)
        CreatePreviewDialog();
    CString path;
    if (GeneratePrintData(path, TRUE, FALSE)) {
        m_preview->SetPrintPath(path);
        m_preview->SetContentText(PreviewHeading());
        m_preview->DoModal();
    }
    DeleteTempFiles();
}

namespace {

// A format's name in the bank; empty for a format the bank does not hold.
CString FormatName(int format)
{
    CMdbController* db = CMdbController::Existing();
    _RecordsetPtr rs;
    CString sql;
    sql.Format("SELECT M25MSYUNM FROM Q_M25_DAIMON WHERE M25MSYU=%d", format);
    if (!db || !db->OpenRecordset(rs, sql, 0, 0, 1) || rs->GetRecordCount() == 0)
        return CString();
    return CString(rs->GetCollect("M25MSYUNM").ToAnsi());
}

} // namespace

CString CRukoSDlg::PreviewHeading()
{
    // The formats of the previewed main questions, in their order.
    CString heading;
    auto* storage = m_preview ? dynamic_cast<CWDSContainerTypeBase*>(m_preview->GetStorage()) : nullptr;
    for (auto* record : storage ? storage->GetSelected() : WdsRecordList()) {
        auto* question = dynamic_cast<WDS_DATA_SELECTQUESTION*>(record);
        if (!question || question->sequence != 0)
            continue;
        const CString name = FormatName(question->format);
        if (!name.IsEmpty())
            heading += (heading.IsEmpty() ? "" : "、") + name;
    }
    return heading;
}
