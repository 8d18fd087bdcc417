// The print system (CUPS) as a print needs it: which queue a print without
// a named printer goes to, whether a queue takes jobs now, and whether the
// job just handed over was taken. The toolkit prints on a queue without
// saying when the scheduler refused the job, is gone, or has no such queue
// any more, and picks the first queue by name where there is no default;
// these answers let a print that is not made be said, with its cause.
// Every question waits a few seconds at most: a print server that takes the
// connection and never answers is given up on, and said.
#pragma once

#include <functional>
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

// Why the print system cannot be used now (it cannot be reached, what
// answers is no print system, or it does not answer); empty when it answers.
PrintRefusal PrintSystemRefusal();

// The print system's default queue for this user (the user's own choice
// first, then the scheduler's); with no default, or no scheduler to ask,
// an empty name and the refusal that says why. A default of the user's own
// naming a printer the print system does not have is that printer not
// found.
std::string DefaultPrintQueue(PrintRefusal& refusal);

// The default printer the user chose for themselves (their environment or
// options file) when the print system does not have it: that printer not
// found, with the scheduler's own default queue in schedulersDefault (empty
// when it has none). Empty when the user chose none, it is there, or the
// print system cannot be asked. Within a gate opened on an answer asked on
// another thread, that answer's, without asking again.
PrintRefusal GoneDefaultRefusal(std::string& schedulersDefault);

// Why the queue named would not take a job now (no scheduler, no such
// queue, the queue rejecting jobs); empty when it would. A stopped queue
// takes jobs and holds them: that is no refusal.
PrintRefusal QueueRefusal(const std::string& queue);

// Why the job this thread last handed to the print system for queue was
// not taken; empty when it was. Meant right after the job was handed over,
// with QueueRefusal asked before it.
PrintRefusal SubmitRefusal(const std::string& queue);

// What a print asks the print system before the toolkit is let ask it:
// whether it can be used, and whether the default the user chose is gone.
struct PrintSystemAnswer {
    PrintRefusal refusal;          // PrintSystemRefusal
    PrintRefusal goneDefault;      // GoneDefaultRefusal
    std::string schedulersDefault; // its schedulersDefault
};

// The questions of PrintSystemAnswer, of the print system this thread's
// library points at, to be asked on another thread while this one goes on.
std::function<PrintSystemAnswer()> PrintSystemQuestion();

// While one lives on this thread, the toolkit's own questions to the print
// system (its default printer, the print dialog's printers, a printer's
// properties, the job) wait no longer than the questions of this file: the
// print system is asked first, with a bounded wait, and when it cannot be
// used the toolkit is pointed at no print system, so that it finds no
// printer at once (its PDF file output stays). When it can, each of the
// toolkit's questions waits as long as one of this file's at most, and the
// first left unanswered makes the gate's answer that the print system does
// not answer: the toolkit's questions after it give up at once. The
// outermost gate of a thread asks; gates opened inside it share its answer,
// and the questions of this file give that answer without asking again.
class PrintSystemGate {
public:
    PrintSystemGate();
    // A gate on the answer given, asked on another thread just before
    // (PrintSystemQuestion).
    explicit PrintSystemGate(const PrintSystemAnswer& answer);
    ~PrintSystemGate();
    PrintSystemGate(const PrintSystemGate&) = delete;
    PrintSystemGate& operator=(const PrintSystemGate&) = delete;

    // Why the print system cannot be used; empty while it answers.
    const PrintRefusal& Refusal() const;

    // The answer of the gate open on this thread; null when none is.
    static const PrintRefusal* Current();
    // While a gate is open on this thread and its answer is that the print
    // system answers, asks it again, as the outermost gate asked: meant
    // before the toolkit is let ask, as a dialog open for a while is
    // answered.
    static void AskAgain();

private:
    void Open(const PrintRefusal& answer);
    void TurnToolkitAway();

    PrintSystemGate* m_outer = nullptr;
    std::string m_server; // the print system the toolkit is pointed back at
    int m_port = 0;
    bool m_turnedAway = false;
};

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
