#include "platform/ui/PrintSystem.h"

#include <cups/cups.h>

#include <memory>

namespace vako::ui {

namespace {

// How long a scheduler that does not answer is waited for.
constexpr int kSchedulerWaitMs = 5000;

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
using SchedulerConnection = std::unique_ptr<http_t, HttpCloser>;

SchedulerConnection ConnectToScheduler()
{
    return SchedulerConnection(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kSchedulerWaitMs, nullptr));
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
    if (cups_dest_t* dest = cupsGetNamedDest(http.get(), nullptr, nullptr)) {
        const std::string name = dest->name;
        cupsFreeDests(1, dest);
        return name;
    }
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    cupsFreeDests(count, dests);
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
    cups_dest_t* dest = cupsGetNamedDest(http.get(), printer.substr(0, slash).c_str(),
                                         instance.empty() ? nullptr : instance.c_str());
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ? SchedulerUnreachable(printer)
                                                              : PrinterNotFoundRefusal(printer);
    }
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool rejecting = accepting && std::string(accepting) == "false";
    cupsFreeDests(1, dest);
    return rejecting ? QueueRejecting(printer) : PrintRefusal{};
}

PrintRefusal SubmitRefusal(const std::string& printer)
{
    const ipp_status_t status = cupsLastError();
    if (!IppFailed(status))
        return {};
    return RefusalOfStatus(status, printer, cupsLastErrorString());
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
