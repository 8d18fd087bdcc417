// What a print dialog says when the print system cannot be used: without
// it the dialog offers the PDF file output alone, and a print meant for
// paper ends in a file without a word.
#pragma once

class QDialog;

namespace vako::ui {

// Puts at the top of dialog, when the print system gate open on this thread
// found the print system unusable, why no printer can be reached and that
// the PDF file output stays; nothing otherwise.
void ShowPrintSystemNotice(QDialog* dialog);

} // namespace vako::ui
