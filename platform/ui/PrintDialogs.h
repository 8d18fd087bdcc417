// The toolkit's print dialog and page setup dialog on the application's
// printer, opened on the paper the document's print preparation gave the
// printer. The toolkit's dialogs start from the printer's own default paper
// (a print system's queue) or from the file writer's (its PDF output), so
// without this a worksheet on B4 would be offered, and printed, on A4 or
// Letter.
#pragma once

#include <string>

class QPageLayout;
class QPrinter;
class QWidget;

namespace vako::ui {

// Runs the print dialog on printer for the pages minPage..maxPage; true
// when the teacher chose to print. Every print starts with all pages, one
// copy, first page first; the printer keeps its paper and orientation
// unless the teacher chose other paper in the dialog's properties, which
// open on that paper; paper too small for the page is printed on only when
// the teacher, asked, agrees. On true the printer's page ranges are exactly
// the pages to print (none: every page), whichever way they were chosen,
// and its page order the order to print them in; a page outside
// minPage..maxPage, or a first page after the last, is refused in the
// dialog. A default printer of the user's own that the print system does
// not have is said at the top of the dialog. chosenPrinter, when given,
// gets the printer the dialog was accepted on, as its list named it (empty
// for the PDF file): the toolkit keeps no name it could not ask the print
// system about.
bool ExecPrintDialog(QPrinter* printer, QWidget* parent, int minPage, int maxPage,
                     std::string* chosenPrinter = nullptr);

// Runs the page setup dialog on printer, opened on the printer's paper and
// orientation; the paper and orientation chosen reach the printer whatever
// margins the dialog shows.
void ExecPageSetupDialog(QPrinter* printer, QWidget* parent);

// A paper as the teacher knows it, across and down in hundredths of a
// millimetre as printed: "A4 縦", "B5 横", or its size in millimetres.
std::string PaperText(long across, long down);

// Makes the page setup part of a toolkit dialog show paper's size and
// orientation (a choice the teacher may still change).
void ShowPaperIn(QWidget* dialog, const QPageLayout& paper);

} // namespace vako::ui
