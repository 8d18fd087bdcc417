// The student's copy of a worksheet: printed through the application's
// printer to a PDF file as 印刷 prints it, each page's words read back with
// poppler, and checked against the tree it was printed from: every page
// holds something of the worksheet besides page breaks, no word only
// hidden parts hold is printed, and each shown answer field, answer and
// explanation prints its words on a page it is laid out on.
#pragma once

#include <string>
#include <vector>

class CEditPrint;
class CView;

namespace student_copy {

// Prints the view's worksheet to path; the pages the print made.
int PrintToPdf(CView& view, const std::string& path);

// The words of each page of a PDF file, in the order the print drew them,
// each followed by a blank (index 0: page 1).
std::vector<std::string> PrintedPages(const std::string& path);

// What the print of root (printed pages, their words) holds that the
// worksheet does not show where it shows it; empty when nothing.
std::string PrintProblems(const CEditPrint& root, int printed, const std::vector<std::string>& pages);

} // namespace student_copy
