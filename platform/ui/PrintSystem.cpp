#include "platform/ui/PrintSystem.h"

#include "platform/SharedLibrary.h"

#include <cups/cups.h>

#include <memory>

namespace vako::ui {

namespace {

// How long a scheduler that does not answer is waited for.
constexpr int kSchedulerWaitMs = 5000;

// The print system's library, loaded when a print first asks it: mapped at
// start-up, it and the libraries it stands on (TLS, Kerberos) held some
// megabytes for every run that never prints. The toolkit's printing loads
// the same library, so the last error of a job it handed over is read
// from the one copy.
struct CupsCalls {
    decltype(&httpConnect2) connect = nullptr;
    decltype(&httpClose) close = nullptr;
    decltype(&cupsServer) server = nullptr;
    decltype(&ippPort) port = nullptr;
    decltype(&cupsEncryption) encryption = nullptr;
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetDests2) getDests = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    bool bound = false;
};

CupsCalls LoadCups()
{
    CupsCalls calls;
    CSharedLibrary library;
    calls.bound = library.LoadSystem("libcups.so.2") && library.Bind(calls.connect, "httpConnect2") &&
                  library.Bind(calls.close, "httpClose") && library.Bind(calls.server, "cupsServer") &&
                  library.Bind(calls.port, "ippPort") && library.Bind(calls.encryption, "cupsEncryption") &&
                  library.Bind(calls.getNamedDest, "cupsGetNamedDest") &&
                  library.Bind(calls.getDests, "cupsGetDests2") && library.Bind(calls.freeDests, "cupsFreeDests") &&
                  library.Bind(calls.getOption, "cupsGetOption") && library.Bind(calls.lastError, "cupsLastError") &&
                  library.Bind(calls.lastErrorString, "cupsLastErrorString");
    return calls;
}

// Null when the library cannot be used: the print system is not there.
const CupsCalls* Cups()
{
    static const CupsCalls calls = LoadCups();
    return calls.bound ? &calls : nullptr;
}

struct HttpCloser {
    void operator()(http_t* http) const { Cups()->close(http); }
};
using SchedulerConnection = std::unique_ptr<http_t, HttpCloser>;

SchedulerConnection ConnectToScheduler()
{
    const CupsCalls* cups = Cups();
    if (!cups)
        return nullptr;
    return SchedulerConnection(cups->connect(cups->server(), cups->port(), nullptr, AF_UNSPEC, cups->encryption(), 1,
                                             kSchedulerWaitMs, nullptr));
}

PrintRefusal SchedulerUnreachable(const std::string& printer)
{
    return {printer, "印刷システム（CUPS）に接続できません。",
            "印刷システムが動いているか確かめてから、印刷し直してください。"};
}

PrintRefusal QueueRejecting(const std::string& printer)
{
    return {printer, "プリンタ「" + printer + "」は印刷を受け付けていません。",
            "プリンタの設定で印刷の受け付けを再開してから、印刷し直してください。"};
}

PrintRefusal JobForbidden(const std::string& printer)
{
    return {printer, "プリンタ「" + printer + "」で印刷する権限がありません。",
            "プリンタの管理者に、印刷できるよう設定してもらってください。"};
}

PrintRefusal JobNotTaken(const std::string& printer, const char* reason)
{
    return {printer, "プリンタ「" + printer + "」が印刷を受け付けませんでした（" + std::string(reason ? reason : "") + "）。",
            "プリンタの状態を確かめてから、印刷し直してください。"};
}

// The refusal an IPP status of the scheduler stands for.
PrintRefusal RefusalOfStatus(ipp_status_t status, const std::string& printer, const char* reason)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QueueRejecting(printer);
    case IPP_STATUS_ERROR_NOT_FOUND:
        return PrinterNotFoundRefusal(printer);
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return SchedulerUnreachable(printer);
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return JobForbidden(printer);
    default:
        return JobNotTaken(printer, reason);
    }
}

bool IppFailed(ipp_status_t status) { return status > IPP_STATUS_OK_EVENTS_COMPLETE; }

} // namespace

std::string DefaultPrintQueue(PrintRefusal& refusal)
{
    refusal = {};
    const SchedulerConnection http = ConnectToScheduler();
    if (!http) {
        refusal = SchedulerUnreachable({});
        return {};
    }
    const CupsCalls& cups = *Cups();
    if (cups_dest_t* dest = cups.getNamedDest(http.get(), nullptr, nullptr)) {
        const std::string name = dest->name;
        cups.freeDests(1, dest);
        return name;
    }
    cups_dest_t* dests = nullptr;
    const int count = cups.getDests(http.get(), &dests);
    cups.freeDests(count, dests);
    if (count == 0)
        refusal = {{}, "プリンタが1台も設定されていません。", "プリンタを設定してから、印刷し直してください。"};
    else
        refusal = {{}, "既定のプリンタが設定されていません。",
                   "既定のプリンタを設定するか、印刷するプリンタの名前を指定してください（vako -pt ファイル プリンタ）。"};
    return {};
}

PrintRefusal QueueRefusal(const std::string& printer)
{
    const SchedulerConnection http = ConnectToScheduler();
    if (!http)
        return SchedulerUnreachable(printer);
    // Asked as a destination, not as the scheduler's queue: a printer found
    // on the network is one before the scheduler makes its queue at the
    // first job.
    const size_t slash = printer.find('/');
    const std::string instance = slash == std::string::npos ? std::string() : printer.substr(slash + 1);
    const CupsCalls& cups = *Cups();
    cups_dest_t* dest = cups.getNamedDest(http.get(), printer.substr(0, slash).c_str(),
                                          instance.empty() ? nullptr : instance.c_str());
    if (!dest) {
        const ipp_status_t status = cups.lastError();
        return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ? SchedulerUnreachable(printer)
                                                              : PrinterNotFoundRefusal(printer);
    }
    const char* accepting = cups.getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool rejecting = accepting && std::string(accepting) == "false";
    cups.freeDests(1, dest);
    return rejecting ? QueueRejecting(printer) : PrintRefusal{};
}

PrintRefusal SubmitRefusal(const std::string& printer)
{
    const CupsCalls* cups = Cups();
    if (!cups)
        return SchedulerUnreachable(printer);
    const ipp_status_t status = cups->lastError();
    if (!IppFailed(status))
        return {};
    return RefusalOfStatus(status, printer, cups->lastErrorString());
}

PrintRefusal NoPrinterNamedRefusal()
{
    return {{}, "印刷するプリンタの名前が指定されていません。",
            "プリンタの名前を指定してください（vako -pt ファイル プリンタ）。"};
}

PrintRefusal PrinterNotFoundRefusal(const std::string& printer)
{
    return {printer, "プリンタ「" + printer + "」が見つかりません。",
            "プリンタの名前を確かめるか、別のプリンタを選んで印刷し直してください。"};
}

PrintRefusal DocumentNotOpenedRefusal()
{
    return {{}, "ドキュメントを開けませんでした。", "ファイルの名前と場所を確かめてください。"};
}

PrintRefusal NoPagePrintedRefusal(const std::string& printer)
{
    const std::string where = printer.empty() ? std::string("プリンタ") : "プリンタ「" + printer + "」";
    return {printer, where + "に1ページも送れませんでした。", "プリンタの状態を確かめてから、印刷し直してください。"};
}

PrintRefusal PdfNotWrittenRefusal(const std::string& path)
{
    return {{}, "PDF ファイル「" + path + "」を書き込めませんでした。",
            "保存先のフォルダと名前を確かめてから、印刷し直してください。"};
}

std::string PrintRefusalMessage(const PrintRefusal& refusal)
{
    const std::string headline = refusal.printer.empty() ? std::string("印刷できませんでした。")
                                                         : "プリンタ「" + refusal.printer + "」で印刷できませんでした。";
    return headline + "\n\n" + refusal.cause + "\n" + refusal.remedy;
}

std::string PrintRefusalLine(const PrintRefusal& refusal, const std::string& document)
{
    return document + " は印刷されませんでした。" + refusal.cause + refusal.remedy;
}

} // namespace vako::ui
