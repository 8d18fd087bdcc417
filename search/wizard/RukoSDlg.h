// The search wizard's main dialog: seven pages (0 textbook, 1 conditions,
// 2 main-question formats automatic, 3 sub-questions automatic, 4 output,
// 5 main-question formats manual, 6 sub-questions manual), the navigator
// and the button bar, and the creation mode (0 simple, 1 detailed) that
// chooses the pages of steps 2 and 3.
#pragma once

#include "platform/File.h"
#include "search/wizard/MainDlgBase.h"

#include <memory>

class CMDlgPreview;
class QvpConvertAssistForProduct;
class QvpConvertManager;

class CRukoSDlg : public CMainDlgBase {
public:
    static CRukoSDlg* GetInstance(CWnd* parent = nullptr);
    // Deletes the run's dialog.
    static void Release();
    static CRukoSDlg* Existing() { return s_instance; }

    explicit CRukoSDlg(CWnd* parent = nullptr);
    ~CRukoSDlg() override;

    virtual void SetCreationMode(int mode);
    virtual int GetCreationMode() const { return m_creationMode; }
    virtual bool IsSimpleMode() const { return m_creationMode == 0; }
    // Asked before the textbook changes: 1 allows it, 0 refuses.
    virtual int ConfirmBookChange();
    virtual void ShowNotEnoughQuestions();
    virtual void ResetAfterBookChange();
    virtual int AskBookChange();

    void GoToStep(int step) override;
    CSize GetInitialSize() override { return CSize(750, 600); }
    void CreateChildren() override;
    void RestoreFromResearchInfo() override;
    int GetPageCount() override { return 7; }
    void RegisterStorages() override;
    int StepToPage(int step) override;
    int PageToStep(int page) override;
    CSelectDlgBase* CreatePage(int number) override;
    CWizardDlgBase* CreateBar(int number) override;
    int GetLastStep() override { return 4; }
    std::unique_ptr<CDialog> CreateAboutDialog() override;
    UINT GetIconId() override;
    UINT GetAboutCommandId() override;
    UINT GetAboutMenuTextId() override;
    UINT GetTitleTextId() override;
    UINT GetSubtitleTextId() override;
    CString GetHelpPage() override;
    BOOL OnInitDialog() override;

    // The finish: the output kind and the keep-open choice of the output
    // page's storage (a re-search always hands its print back to the
    // caller), and the print handed to the editor, one per pattern in
    // simple mode.
    int GetOutputKind() override;
    int IsKeepOpen() override;
    int OutputToEditor() override;
    // The wizard closes where the finish says so, not on every output.
    void CloseAfterOutput() override {}
    // One print: generated, then handed back to the caller in a re-search
    // or to the editor; 1 when that worked.
    virtual int OutputOnePrint();
    // The print written; FALSE when it was not, the user told why (a
    // temporary file that cannot be made or written among the causes).
    virtual BOOL GeneratePrintData(CString& path, BOOL preview, BOOL conversion);
    virtual void DeleteTempFiles();
    // The re-search information of the seven pages, written into each
    // print; and the print generator told of it and, in a re-search, of
    // the previous print whose edits it carries over.
    virtual void WriteResearchInfo(CFile& file);
    virtual void ConnectPrintGenerator();

    // Output to HTML, Word and Ichitaro (kinds 1-3), and the preview
    // (RukoSDlgConvert.cpp): one print in detailed mode, one per pattern
    // into numbered files in simple mode; a failure is told to the user.
    int OutputConverted(int kind) override;
    virtual QvpConvertAssistForProduct* CreateConvertAssist();
    // notes: what the editor told of parts it left out; empty: none.
    virtual void ShowConversionDone(const CString& notes);
    virtual void ShowConversionFailed(const CString& reason);
    // A preview print from the preview dialog's storage, shown in the
    // preview dialog.
    virtual void ShowPreview();
    // The preview's heading (見出し): the names of the previewed main
    // questions' formats.
    virtual CString PreviewHeading();
    // The preview dialog made with the pages; its storage is the one
    // preview prints are made from.
    CMDlgPreview* GetPreviewDialog() const { return m_preview.get(); }
    virtual void CreatePreviewDialog();

private:
    // One print for a conversion, under the wait cursor.
    BOOL GenerateConversionPrint(CString& path);
    // The end of a conversion: told, and the wizard closed where it must.
    int FinishConversion(BOOL converted, const QvpConvertManager& manager, bool closeAfter);

    static inline CRukoSDlg* s_instance = nullptr;
    int m_creationMode = 0;
    std::unique_ptr<CMDlgPreview> m_preview;
};
