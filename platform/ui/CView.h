// CView: the window in the middle of a frame that shows a document. It
// handles commands before its document does, paints through OnDraw and
// hears of document changes through OnUpdate.
#pragma once

#include "platform/ui/CWnd.h"

class CDocument;
struct CCreateContext;
struct CPrintInfo;
namespace vako::ui {
struct PrintRefusal;
}

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnDraw(CDC* dc) {}
    virtual void OnPrepareDC(CDC* dc) {}
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated) {}

    // Printing (the framework's print command runs them in this order):
    // OnPreparePrinting (which calls DoPreparePrinting), OnBeginPrinting,
    // per page OnPrepareDC and OnPrint, then OnEndPrinting. The printer is
    // the application's: a print system's queue, or a PDF file.
    virtual BOOL OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info) {}
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info) { OnPrepareDC(dc); }
    virtual void OnPrint(CDC* dc, CPrintInfo* info) { OnDraw(dc); }
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info) {}
    // Asks for the printer and the page range unless the job is direct or
    // a preview; FALSE when the user cancelled.
    BOOL DoPreparePrinting(CPrintInfo* info);
    // Prints the document (ID_FILE_PRINT; direct: ID_FILE_PRINT_DIRECT).
    // Answers the pages printed, -1 when the job failed or was cancelled;
    // a print that was not made is said in a message box.
    int OnFilePrint(BOOL direct = FALSE);
    // The window's print command: the same print once the print system,
    // asked away from the window's thread, has answered.
    void OnFilePrintCommand(BOOL direct = FALSE);
    // The same print, saying nothing: a print that was not made answers -1
    // and leaves its cause in refusal (empty when the user cancelled).
    int PrintDocument(BOOL direct, vako::ui::PrintRefusal& refusal);
    // The preview closed (CPreviewView): the view lays itself out again.
    virtual void OnEndPrintPreview() {}
    // Prints the pages of info onto a printing device context.
    int PrintPages(CDC* dc, CPrintInfo* info, LPCSTR documentName);

    BOOL OnCmdMsg(UINT id, int code, void* extra) override;
    void OnPaint() override;
    int OnCreate(LPCREATESTRUCT createStruct) override;
    void OnDestroy() override;
    // A view keeps the keyboard: Tab and Shift+Tab go to its handlers and
    // their default processing does nothing, as in a frame no dialog
    // manager moves the focus from the document.
    QWidget* CreateWidget(QWidget* parent) override;

    CDocument* m_pDocument = nullptr;

private:
    friend class CFrameWnd;
    CCreateContext* m_pCreateContext = nullptr;
};
