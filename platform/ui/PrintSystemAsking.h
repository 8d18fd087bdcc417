// A print asked for in the window asks the print system away from the
// window's thread: a print server that takes the connection and answers
// late, or never, leaves the window painting and taking what is typed while
// it is waited for.
#pragma once

#include <functional>

class CWnd;

namespace vako::ui {

// Asks on a thread of its own whether the print system can be used, then
// runs then on this thread within a print system gate holding the answer
// (PrintSystemGate), unless window's widget has gone by then. While one question is
// out, another print asked for on this thread is dropped: the first one's
// dialog is coming.
void AfterPrintSystemAnswers(CWnd* window, std::function<void()> then);

} // namespace vako::ui
