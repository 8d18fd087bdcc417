#include "model/WorksheetPrinting.h"

#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "platform/CDC.h"

namespace {

constexpr int kHundredthsPerInch = 2540;

} // namespace

void LayoutWorksheet(CEditPrint& root, CDC* dc, CEditMapper* mapper)
{
    if (!dc || !mapper)
        return;
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(kHundredthsPerInch, kHundredthsPerInch);
    dc->SetViewportExt(mapper->GetDpiX(), mapper->GetDpiY());
    CEditLayoutParams measure;
    root.Measure(dc, mapper, &measure);
    dc->SetMapMode(MM_TEXT);
    CEditLayoutParams place;
    place.m_nPage = 1;
    root.Place(&place, mapper->IsVertical());
}

void DrawWorksheetPage(CEditPrint& root, CDC* dc, CEditMapper* mapper, LONG page)
{
    CEditLayoutParams record;
    record.m_nPage = page;
    root.PlacePage(&record, FALSE);
    CEditLayoutParams drawRecord;
    drawRecord.m_nPage = page;
    root.DrawPage(dc, mapper, &drawRecord);
}

int PrintWorksheet(CEditPrint& root, CDC* dc, const char* documentName)
{
    if (!dc || !dc->IsPrinting())
        return -1;
    CEditMapper mapper;
    mapper.Attach(dc, CEditMapper::kDefaultZoom);
    mapper.SetVertical(FALSE);
    LayoutWorksheet(root, dc, &mapper);
    if (dc->StartDoc(documentName) <= 0)
        return -1;
    const LONG pages = root.GetPageCount();
    for (LONG page = 1; page <= pages; ++page) {
        if (dc->StartPage() <= 0) {
            dc->AbortDoc();
            return -1;
        }
        DrawWorksheetPage(root, dc, &mapper, page);
        if (dc->EndPage() <= 0) {
            dc->AbortDoc();
            return -1;
        }
    }
    if (dc->EndDoc() <= 0)
        return -1;
    return static_cast<int>(pages);
}
