// Where a worksheet's questions and their parts stand, read from its tree:
// each part with a question text of its numbers, each sub-question under
// its own main question, and each part on its sheet. The separate answer
// sheet's arrangement puts the question texts first, then each kind of
// part on the sheet the pattern gives it; without an arrangement (or in a
// file whose header names one its layout does not have) each question's
// parts follow its own text.
#pragma once

#include <string>

class CEditPrint;

namespace question_sheets {

enum class Order {
    Unknown, // neither order: only the numbers are checked
    Plain,   // each question's parts right after its own text
    Sheets,  // the question sheet, then the parts on the pattern's sheets
    Either,  // one of the two: the worksheet holds both now
};

// The order the worksheet's parts hold now: the arrangement's sheets when
// the worksheet names a pattern and holds its sheets, else the plain order
// when it holds that.
Order OrderHeld(const CEditPrint& root);

// The order the parts of a worksheet that must keep order must keep from
// now on: where it holds both (one question, say), the next step places
// parts by either; where it names a pattern but holds no part of some
// kind, a part of that kind added goes where its kind has no place to
// follow, in no order. A main question that lacks a kind (its text alone,
// its parts all under its sub-questions) still has the other questions'
// parts of that kind around it: what it gains keeps the sheets' order.
Order OrderKept(const CEditPrint& root, Order order);

// The order an arrangement just made gives: the sheets of a pattern, the
// plain order without one.
Order OrderArranged(const CEditPrint& root);

// What is wrong with where the questions and parts stand, given the order
// the worksheet must keep; empty when nothing is.
std::string PlaceProblems(const CEditPrint& root, Order order);

} // namespace question_sheets
