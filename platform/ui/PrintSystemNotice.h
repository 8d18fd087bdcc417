// What a print dialog says when the print system cannot be used as the
// user meant: without it the dialog offers the PDF file output alone, and a
// print meant for paper ends in a file without a word; without the default
// printer the user chose, it opens on another printer.
#pragma once

#include <string>

class QDialog;

namespace vako::ui {

struct PrintRefusal;

// Puts at the top of dialog, when the print system gate open on this thread
// found the print system unusable, why no printer can be reached and that
// the PDF file output stays; nothing otherwise.
void ShowPrintSystemNotice(QDialog* dialog);

// Puts at the top of dialog that the default printer the user chose for
// themselves is gone (gone, from GoneDefaultRefusal; nothing when empty),
// and which printer is chosen instead when chosenInstead names one.
void ShowGoneDefaultNotice(QDialog* dialog, const PrintRefusal& gone, const std::string& chosenInstead);

} // namespace vako::ui
