// CPrintInfo: what one print job or preview tells the view's printing
// handlers: the page range, the page being printed, whether it is a
// preview and how many pages the preview shows at once.
#pragma once

#include "platform/WinTypes.h"

#include <string>
#include <utility>
#include <vector>

struct CPrintInfo {
    BOOL m_bPreview = FALSE;          // a preview, not a print job
    BOOL m_bDirect = FALSE;           // print without asking (no print dialog)
    BOOL m_bDocObject = FALSE;        // the job comes from an embedded document
    BOOL m_bContinuePrinting = TRUE;  // cleared by a handler to end the job
    BOOL m_bReverse = FALSE;          // the pages printed last first
    UINT m_nCopies = 1;               // copies printed page by page (a printer that makes none itself)
    BOOL m_bCollate = TRUE;           // those copies set after set, else each page's copies together
    UINT m_nCurPage = 1;              // the page being printed, from 1
    UINT m_nNumPreviewPages = 1;      // pages a preview shows at once (1 or 2)
    RECT m_rectDraw{};                // the printable area of the paper, device pixels from its corner
    std::string m_strPrinterChosen;   // the printer the print dialog was accepted on (UTF-8); empty for a file

    void SetMinPage(UINT page) { m_nMinPage = page; }
    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMinPage() const { return m_nMinPage; }
    UINT GetMaxPage() const { return m_nMaxPage; }
    // The range the user chose; the whole range unless the dialog narrowed it.
    UINT GetFromPage() const { return m_nFromPage ? m_nFromPage : m_nMinPage; }
    UINT GetToPage() const { return m_nToPage ? m_nToPage : m_nMaxPage; }
    void SetPrintRange(UINT from, UINT to)
    {
        m_nFromPage = from;
        m_nToPage = to;
    }
    // Pages chosen one by one ("1,3-4"): runs of pages (first, last), in
    // order, within the print range; the whole range when none are chosen.
    void ChoosePages(std::vector<std::pair<UINT, UINT>> runs) { m_chosenRuns = std::move(runs); }
    bool IsPageChosen(UINT page) const
    {
        if (m_chosenRuns.empty())
            return true;
        for (const auto& [first, last] : m_chosenRuns) {
            if (page >= first && page <= last)
                return true;
        }
        return false;
    }

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
    UINT m_nFromPage = 0;
    UINT m_nToPage = 0;
    std::vector<std::pair<UINT, UINT>> m_chosenRuns;
};

// Gives the application's printer paper of the given size (hundredths of a
// millimetre, across and down as printed), oriented by its sides.
void AfxSetPrinterPaperSize(LONG width, LONG height);
// The application's printer's paper, across and down as printed
// (hundredths of a millimetre).
void AfxGetPrinterPaperSize(LONG& width, LONG& height);
