// The print system (CUPS) as a print needs it: which queue a print without
// a named printer goes to, whether a queue takes jobs now, and whether the
// job just handed over was taken. The toolkit prints on a queue without
// saying when the scheduler refused the job, is gone, or has no such queue
// any more, and picks the first queue by name where there is no default;
// these answers let a print that is not made be said, with its cause.
#pragma once

#include <string>

namespace vako::ui {

// Why a print was not made: the printer it was meant for (empty when none
// was chosen), what went wrong and what the user can do. UTF-8.
struct PrintRefusal {
    std::string printer;
    std::string cause;
    std::string remedy;

    bool IsEmpty() const { return cause.empty(); }
};

// The print system's default queue for this user (the user's own choice
// first, then the scheduler's); with no default, or no scheduler to ask,
// an empty name and the refusal that says why.
std::string DefaultPrintQueue(PrintRefusal& refusal);

// Why the queue named would not take a job now (no scheduler, no such
// queue, the queue rejecting jobs); empty when it would. A stopped queue
// takes jobs and holds them: that is no refusal.
PrintRefusal QueueRefusal(const std::string& queue);

// Why the job this thread last handed to the print system for queue was
// not taken; empty when it was. Meant right after the job was handed over,
// with QueueRefusal asked before it.
PrintRefusal SubmitRefusal(const std::string& queue);

// The refusals of a print that never reached a queue.
PrintRefusal NoPrinterNamedRefusal();
PrintRefusal PrinterNotFoundRefusal(const std::string& printer);
PrintRefusal DocumentNotOpenedRefusal();
PrintRefusal NoPagePrintedRefusal(const std::string& printer);
PrintRefusal PdfNotWrittenRefusal(const std::string& path);

// The message of a refusal for the window: that the print was not made (on
// which printer), its cause and what to do, a line each. UTF-8.
std::string PrintRefusalMessage(const PrintRefusal& refusal);

// The same on one line for standard error, naming the document.
std::string PrintRefusalLine(const PrintRefusal& refusal, const std::string& document);

} // namespace vako::ui
