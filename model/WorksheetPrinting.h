// Laying out and drawing a worksheet page by page: the full layout a view
// or a print job makes first, one page drawn at the page's own origin (the
// paper's top left corner is logical (0, 0)), and a print job that draws
// every page onto a device context prepared for printing.
#pragma once

#include "platform/WinTypes.h"

class CDC;
class CEditMapper;
class CEditPrint;

// Measures and places the whole root in dc. For the measure the device
// context maps hundredths of a millimetre to the mapper's dots per inch;
// afterwards it is back in MM_TEXT, ready for drawing through the mapper.
void LayoutWorksheet(CEditPrint& root, CDC* dc, CEditMapper* mapper);

// Lays out page `page` (from 1) at the page's own origin and draws it.
// Valid after LayoutWorksheet; the root must be laid out again before it is
// drawn on the canvas.
void DrawWorksheetPage(CEditPrint& root, CDC* dc, CEditMapper* mapper, LONG page);

// Prints every page of the worksheet onto a printing device context: a full
// layout at the device's resolution, then StartDoc, each page between
// StartPage and EndPage, and EndDoc. Returns the number of pages printed;
// -1 when the device refuses the job (the job is aborted) or dc is not a
// printing device context.
int PrintWorksheet(CEditPrint& root, CDC* dc, const char* documentName);
