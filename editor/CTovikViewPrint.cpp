// Printing of the editing view: the paper chosen from the page size, each
// page laid out at its own origin and drawn at the printer's resolution,
// and the canvas layout restored afterwards.
#include "editor/CTovikView.h"

#include "editor/CTovikDoc.h"
#include "editor/resources/ResourceIds.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditPrint.h"
#include "model/ProgramFlags.h"
#include "platform/CodePage.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CPreviewView.h"
#include "platform/ui/CPrintInfo.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDialogs.h"
#include "platform/ui/PrintSystemAsking.h"
#include "platform/ui/Resources.h"
#include "platform/ui/CWinApp.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

struct PaperRow {
    LONG width;
    LONG height;
    short paper;
    short horizontalOrientation;
};

// Page sizes (hundredths of a millimetre) the printer has paper for; vertical
// writing turns the orientation.
constexpr PaperRow kPapers[] = {
    {18200, 25700, DMPAPER_B5, DMORIENT_PORTRAIT}, {21000, 29700, DMPAPER_A4, DMORIENT_PORTRAIT},
    {25700, 36400, DMPAPER_B4, DMORIENT_PORTRAIT}, {25700, 18200, DMPAPER_B5, DMORIENT_LANDSCAPE},
    {29700, 21000, DMPAPER_A4, DMORIENT_LANDSCAPE}, {36400, 25700, DMPAPER_B4, DMORIENT_LANDSCAPE},
};

} // namespace

void CTovikView::PaperForPage(LONG width, LONG height, BOOL vertical, short& paper, short& orientation)
{
    paper = 0;
    orientation = 0;
    for (const PaperRow& row : kPapers) {
        if (row.width == width && row.height == height) {
            paper = row.paper;
            const bool portrait = row.horizontalOrientation == DMORIENT_PORTRAIT;
            orientation = (portrait != bool(vertical)) ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
            return;
        }
    }
}

BOOL CTovikView::HandPaperToPrinter()
{
    CEditPrint* root = GetRoot();
    if (!root)
        return FALSE;
    const SIZE page = root->GetPageSize();
    const BOOL vertical = IsVerticalWriting();
    short paper = 0;
    short orientation = 0;
    PaperForPage(page.cx, page.cy, vertical, paper, orientation);
    if (CWinApp* app = AfxGetApp()) {
        if (paper != 0) {
            app->SetPrinterPaper(paper, orientation);
        } else {
            // A page outside the table prints on paper of its own size: the
            // lines run down the paper in vertical writing.
            const LONG across = vertical ? page.cy : page.cx;
            const LONG down = vertical ? page.cx : page.cy;
            AfxSetPrinterPaperSize(across, down);
        }
    }
    return TRUE;
}

BOOL CTovikView::OnPreparePrinting(CPrintInfo* info)
{
    if (!HandPaperToPrinter())
        return FALSE;
    CEditPrint* root = GetRoot();
    const UINT pages = UINT(std::max<LONG>(root->GetPageCount(), 1));
    if (m_bPreviewRestart) {
        info->m_nCurPage = std::min(m_nPreviewRestartPage, pages);
        info->m_nNumPreviewPages = m_nPreviewRestartPages;
    } else {
        info->m_nNumPreviewPages = 1;
    }
    info->SetMinPage(1);
    info->SetMaxPage(pages);
    return DoPreparePrinting(info);
}

void CTovikView::OnPrint(CDC* dc, CPrintInfo* info)
{
    static const WCHAR kSpace[] = {u' ', 0};
    dc->TextOut(0, 0, kSpace, 1);
    if (info->m_bDocObject)
        return;
    CEditPrint* root = GetRoot();
    if (!root)
        return;
    try {
        const BOOL vertical = m_mapper.IsVertical();
        CEditLayoutParams record;
        record.m_nPage = LONG(info->m_nCurPage);
        root->PlacePage(&record, vertical);

        CEditMapper mapper;
        mapper.CopyFrom(m_mapper);
        // The page is drawn at its own origin, whatever the screen scrolled to.
        mapper.SetOrigin(0, 0);
        mapper.SetResolution(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY), CEditMapper::kDefaultZoom);

        // In vertical writing the page's lines run right to left from the
        // paper's right edge.
        dc->SetMapMode(MM_TEXT);
        RECT paper{0, 0, root->m_nPageWidth, root->m_nPageHeight};
        SIZE extent{paper.right, paper.bottom};
        mapper.LSizeToDSize(&extent);
        dc->SetWindowOrg(vertical ? -extent.cx : 0, 0);

        CEditLayoutParams drawRecord;
        drawRecord.m_nPage = LONG(info->m_nCurPage);
        root->DrawPage(dc, &mapper, &drawRecord);
    } catch (...) {
        // The page stays as far as it was drawn.
    }
}

void CTovikView::OnEndPrinting(CDC*, CPrintInfo*) { OnUpdate(nullptr, kHintLayout, nullptr); }

void CTovikView::OnEndPrintPreview()
{
    m_pPreview = nullptr;
    OnUpdate(nullptr, kHintLayout, nullptr);
}

CPreviewView* CTovikView::OnFilePrintPreview()
{
    CPreviewView* preview = CPreviewView::Start(this);
    if (!preview) {
        AfxMessageBox(vako::ui::LoadResourceString(AFX_IDP_COMMAND_FAILURE));
        return nullptr;
    }
    m_pPreview = preview;
    preview->AddBarCommand("ページ設定...", [this] { OnPreviewPageSetup(); });
    return preview;
}

void CTovikView::OnFilePrintPreviewCommand()
{
    if (m_bPreviewRestart)
        OnFilePrintPreview();
    else
        vako::ui::AfterPrintSystemAnswers(this, [this] { OnFilePrintPreview(); });
}

BOOL CTovikView::OnCmdMsg(UINT id, int code, void* extra)
{
    // A command reads or changes the worksheet: a composition is committed
    // first.
    if (code == CN_COMMAND)
        CompleteComposition();
    // A command may read where any paragraph stands; undo and redo only
    // change the tree and lay it out again.
    if (code == CN_COMMAND && id != ID_EDIT_UNDO && id != ID_EDIT_REDO)
        PlaceDeferredNodes();
    // Only the kanbun commands work on the block the caret stands in.
    if (code == CN_COMMAND && !IsKanbunBlockCommand(id))
        LeaveLockedKanbunBlock();
    if (id == ID_FILE_PRINT_SETUP && code == CN_COMMAND && AfxGetApp()) {
        vako::ui::AfterPrintSystemAnswers(this, [this] { OnFilePrintSetup(); });
        return TRUE;
    }
    // While the preview shows, its own page setup takes the command.
    if (m_pPreview && id == ID_FILE_PAGE_SETUP_CMD && code == CN_COMMAND) {
        OnPreviewPageSetup();
        return TRUE;
    }
    return CView::OnCmdMsg(id, code, extra);
}

void CTovikView::OnFilePrintSetup()
{
    CWinApp* app = AfxGetApp();
    const BOOL worksheet = HandPaperToPrinter();
    LONG across = 0;
    LONG down = 0;
    AfxGetPrinterPaperSize(across, down);
    app->OnFilePrintSetup();
    LONG chosenAcross = 0;
    LONG chosenDown = 0;
    AfxGetPrinterPaperSize(chosenAcross, chosenDown);
    if (!worksheet || (std::abs(chosenAcross - across) <= 50 && std::abs(chosenDown - down) <= 50))
        return;
    // Every print and preview takes the worksheet's paper (the print
    // preparation hands it to the printer): other paper chosen here would
    // be dropped without a word. The teacher is told where the worksheet's
    // paper is changed, and the printer keeps the worksheet's paper.
    HandPaperToPrinter();
    const std::string text = "プリンタの設定で選んだ用紙 (" + Utf8ToAnsi(vako::ui::PaperText(chosenAcross, chosenDown)) +
                             ") は印刷に使われません。印刷には、このプリントの用紙 (" +
                             Utf8ToAnsi(vako::ui::PaperText(across, down)) +
                             ") を使います。\n用紙を変えるには、[ファイル] メニューの [ページ設定] で"
                             "プリントの用紙を変えてください。";
    AfxMessageBox(text.c_str(), MB_OK | MB_ICONINFORMATION);
}

void CTovikView::OnPreviewPageSetup()
{
    CTovikDoc* document = dynamic_cast<CTovikDoc*>(GetDocument());
    if (!m_pPreview || !document || document->PageSetup(0, nullptr) != 1)
        return;
    m_bPreviewRestart = TRUE;
    m_nPreviewRestartPage = UINT(std::max(1, m_pPreview->GetCurrentPage()));
    m_nPreviewRestartPages = UINT(m_pPreview->GetPagesShown());
    CWnd* main = AfxGetMainWnd();
    m_pPreview->Close();
    if (main)
        main->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
    m_bPreviewRestart = FALSE;
}
