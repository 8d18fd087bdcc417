#include "platform/ui/PrintSystem.h"

#include "platform/RegularFile.h"
#include "platform/SharedLibrary.h"

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>

#include <strings.h>

namespace vako::ui {

namespace {

// How long the print system is waited for: to take the connection, and for
// each answer. A print server that takes the connection and never answers
// (a hung one) is given up on after that.
constexpr int kSchedulerWaitMs = 5000;
constexpr double kAnswerWaitSeconds = 5.0;
// How long the toolkit's questions wait once one of them found the print
// system silent: the rest of the print gives up on it at once.
constexpr double kGivenUpWaitSeconds = 0.01;

// Where the toolkit is pointed while the print system cannot be used: a
// socket under a file, which no connection reaches, at once.
constexpr const char* kNoPrintSystem = "/dev/null/no-print-system";

// The outermost gate open on this thread, and its answer.
thread_local PrintSystemGate* t_gate = nullptr;
thread_local PrintRefusal t_answer;
// Whether the default the user chose is gone, asked with the gate's answer
// on another thread; absent when the gate asked on this one.
thread_local std::optional<PrintSystemAnswer> t_goneDefault;

// The print system's library, loaded when a print first asks it: mapped at
// start-up, it and the libraries it stands on (TLS, Kerberos) held some
// megabytes for every run that never prints. The toolkit's printing loads
// the same library, so the server set for the toolkit and the last error
// of a job it handed over are read from the one copy.
struct CupsCalls {
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::httpSetTimeout) httpSetTimeout = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::cupsSetServer) cupsSetServer = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::ippSetPort) ippSetPort = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::cupsDoRequest) cupsDoRequest = nullptr;
    decltype(&::ippNewRequest) ippNewRequest = nullptr;
    decltype(&::ippDelete) ippDelete = nullptr;
    decltype(&::ippErrorString) ippErrorString = nullptr;
    decltype(&::ippFindAttribute) ippFindAttribute = nullptr;
    decltype(&::ippGetString) ippGetString = nullptr;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
    decltype(&::cupsGetDests2) cupsGetDests2 = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsGetOption) cupsGetOption = nullptr;
    decltype(&::cupsLastError) cupsLastError = nullptr;
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
    // The library's connection of this thread, the one the toolkit asks
    // through; not among its declared calls, and so not required.
    http_t* (*defaultConnection)() = nullptr;
    bool bound = false;
};

CupsCalls LoadCups()
{
    CupsCalls calls;
    CSharedLibrary library;
    calls.bound =
        library.LoadSystem("libcups.so.2") && library.Bind(calls.httpConnect2, "httpConnect2") &&
        library.Bind(calls.httpClose, "httpClose") && library.Bind(calls.httpSetTimeout, "httpSetTimeout") &&
        library.Bind(calls.cupsServer, "cupsServer") && library.Bind(calls.cupsSetServer, "cupsSetServer") &&
        library.Bind(calls.ippPort, "ippPort") && library.Bind(calls.ippSetPort, "ippSetPort") &&
        library.Bind(calls.cupsEncryption, "cupsEncryption") && library.Bind(calls.cupsDoRequest, "cupsDoRequest") &&
        library.Bind(calls.ippNewRequest, "ippNewRequest") && library.Bind(calls.ippDelete, "ippDelete") &&
        library.Bind(calls.ippErrorString, "ippErrorString") &&
        library.Bind(calls.ippFindAttribute, "ippFindAttribute") && library.Bind(calls.ippGetString, "ippGetString") &&
        library.Bind(calls.cupsGetNamedDest, "cupsGetNamedDest") &&
        library.Bind(calls.cupsGetDests2, "cupsGetDests2") && library.Bind(calls.cupsFreeDests, "cupsFreeDests") &&
        library.Bind(calls.cupsGetOption, "cupsGetOption") && library.Bind(calls.cupsLastError, "cupsLastError") &&
        library.Bind(calls.cupsLastErrorString, "cupsLastErrorString");
    if (calls.bound)
        library.Bind(calls.defaultConnection, "_cupsConnect");
    return calls;
}

// The library's calls; only after HaveCups has said yes.
const CupsCalls& Cups()
{
    static const CupsCalls calls = LoadCups();
    return calls;
}

// Whether the library is there to be asked; without it there is no print
// system.
bool HaveCups()
{
    return Cups().bound;
}

PrintRefusal SchedulerUnreachable(const std::string& printer)
{
    return {printer, "印刷システム（CUPS）に接続できません。",
            "印刷システムが動いているか確かめてから、印刷し直してください。"};
}

PrintRefusal SchedulerSilent(const std::string& printer)
{
    return {printer, "印刷システム（CUPS）が応答しません。",
            "印刷システムが動いているか確かめてから、印刷し直してください。"};
}

// A connection to the scheduler on which no answer is waited for longer
// than kAnswerWaitSeconds; asking it first whether it is a scheduler at
// all, or the answer of the gate open on this thread when it could not be
// used.
class Scheduler {
public:
    explicit Scheduler(const std::string& printer)
    {
        if (const PrintRefusal* known = PrintSystemGate::Current(); known && !known->IsEmpty()) {
            m_refusal = *known;
            m_refusal.printer = printer;
            return;
        }
        if (!HaveCups()) {
            m_refusal = SchedulerUnreachable(printer);
            return;
        }
        m_http = Cups().httpConnect2(Cups().cupsServer(), Cups().ippPort(), nullptr, AF_UNSPEC, Cups().cupsEncryption(),
                                     1, kSchedulerWaitMs, nullptr);
        if (!m_http) {
            m_refusal = SchedulerUnreachable(printer);
            return;
        }
        Cups().httpSetTimeout(m_http, kAnswerWaitSeconds, GiveUp, this);
        // Any scheduler answers this question, with its own default (the
        // users' choices aside) or without one; what does not is no
        // scheduler (another server at the address) or a silent one.
        ipp_t* answer = Cups().cupsDoRequest(m_http, Cups().ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
        if (answer) {
            if (ipp_attribute_t* name = Cups().ippFindAttribute(answer, "printer-name", IPP_TAG_NAME))
                m_default = Cups().ippGetString(name, 0, nullptr);
            Cups().ippDelete(answer);
        } else
            m_refusal = m_silent ? SchedulerSilent(printer) : SchedulerUnreachable(printer);
    }
    ~Scheduler()
    {
        if (m_http)
            Cups().httpClose(m_http);
    }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    http_t* Http() const { return m_http; }
    // Why it cannot be asked; empty while it answers.
    const PrintRefusal& Refusal() const { return m_refusal; }
    // The scheduler's own default queue; empty when it has none.
    const std::string& Default() const { return m_default; }
    // After a question: whether its answer did not come.
    bool Silent() const { return m_silent; }

private:
    static int GiveUp(http_t*, void* scheduler)
    {
        static_cast<Scheduler*>(scheduler)->m_silent = true;
        return 0;
    }

    http_t* m_http = nullptr;
    PrintRefusal m_refusal;
    std::string m_default;
    bool m_silent = false;
};

// The toolkit asks the print system through the library's connection of
// this thread, on which an answer is waited for a minute, and a print asks
// several times. While a gate open on this thread has found the print
// system answering, that connection waits no longer than the gate's own
// questions; the first question left unanswered makes the gate's answer
// the print system's silence, and the questions after it give up at once.
int ToolkitGivesUp(http_t* http, void*)
{
    Cups().httpSetTimeout(http, kGivenUpWaitSeconds, ToolkitGivesUp, nullptr);
    if (t_gate && t_answer.IsEmpty())
        t_answer = SchedulerSilent({});
    return 0;
}

void BoundToolkitWaits()
{
    if (!Cups().defaultConnection)
        return;
    if (http_t* http = Cups().defaultConnection())
        Cups().httpSetTimeout(http, kAnswerWaitSeconds, ToolkitGivesUp, nullptr);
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

// What each status of the print system means, in the program's language
// whatever the locale (the scheduler words its reasons in the locale's).
struct StatusText {
    ipp_status_t status;
    const char* text;
};
constexpr StatusText kStatusTexts[] = {
    {IPP_STATUS_ERROR_BAD_REQUEST, "印刷の要求が正しくありません"},
    {IPP_STATUS_ERROR_NOT_POSSIBLE, "印刷できる量の上限などの制限により、この印刷はできません"},
    {IPP_STATUS_ERROR_TIMEOUT, "印刷データが時間内に届きませんでした"},
    {IPP_STATUS_ERROR_REQUEST_ENTITY, "印刷データが大きすぎます"},
    {IPP_STATUS_ERROR_REQUEST_VALUE, "印刷の設定の値が長すぎます"},
    {IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "プリンタはこの形式の印刷データを受け付けません"},
    {IPP_STATUS_ERROR_ATTRIBUTES_OR_VALUES, "プリンタは指定された印刷の設定に対応していません"},
    {IPP_STATUS_ERROR_URI_SCHEME, "プリンタの接続先の種類に対応していません"},
    {IPP_STATUS_ERROR_CHARSET, "印刷の要求の文字コードに対応していません"},
    {IPP_STATUS_ERROR_CONFLICTING, "印刷の設定が互いに食い違っています"},
    {IPP_STATUS_ERROR_COMPRESSION_NOT_SUPPORTED, "印刷データの圧縮形式に対応していません"},
    {IPP_STATUS_ERROR_COMPRESSION_ERROR, "圧縮された印刷データを展開できませんでした"},
    {IPP_STATUS_ERROR_DOCUMENT_FORMAT_ERROR, "印刷データの形式に誤りがあります"},
    {IPP_STATUS_ERROR_DOCUMENT_ACCESS, "印刷データを読み取れませんでした"},
    {IPP_STATUS_ERROR_ATTRIBUTES_NOT_SETTABLE, "印刷の設定を変更できません"},
    {IPP_STATUS_ERROR_IGNORED_ALL_SUBSCRIPTIONS, "印刷の状態の通知を受けられません"},
    {IPP_STATUS_ERROR_TOO_MANY_SUBSCRIPTIONS, "印刷の状態の通知の申し込みが多すぎます"},
    {IPP_STATUS_ERROR_IGNORED_ALL_NOTIFICATIONS, "印刷の状態の通知を受けられません"},
    {IPP_STATUS_ERROR_PRINT_SUPPORT_FILE_NOT_FOUND, "プリンタの設定ファイルが見つかりません"},
    {IPP_STATUS_ERROR_DOCUMENT_PASSWORD, "印刷データのパスワードが正しくありません"},
    {IPP_STATUS_ERROR_DOCUMENT_PERMISSION, "印刷データの印刷が許可されていません"},
    {IPP_STATUS_ERROR_DOCUMENT_SECURITY, "印刷データが安全性の要件を満たしていません"},
    {IPP_STATUS_ERROR_DOCUMENT_UNPRINTABLE, "印刷データを印刷できる形にできませんでした"},
    {IPP_STATUS_ERROR_ACCOUNT_INFO_NEEDED, "印刷するには利用者の情報が必要です"},
    {IPP_STATUS_ERROR_ACCOUNT_CLOSED, "印刷の利用者の登録が閉じられています"},
    {IPP_STATUS_ERROR_ACCOUNT_LIMIT_REACHED, "印刷できる量の上限に達しています"},
    {IPP_STATUS_ERROR_ACCOUNT_AUTHORIZATION_FAILED, "印刷の利用者として認められませんでした"},
    {IPP_STATUS_ERROR_NOT_FETCHABLE, "印刷データを取り込めませんでした"},
    {IPP_STATUS_ERROR_CUPS_ACCOUNT_INFO_NEEDED, "印刷するには利用者の情報が必要です"},
    {IPP_STATUS_ERROR_CUPS_ACCOUNT_CLOSED, "印刷の利用者の登録が閉じられています"},
    {IPP_STATUS_ERROR_CUPS_ACCOUNT_LIMIT_REACHED, "印刷できる量の上限に達しています"},
    {IPP_STATUS_ERROR_CUPS_ACCOUNT_AUTHORIZATION_FAILED, "印刷の利用者として認められませんでした"},
    {IPP_STATUS_ERROR_INTERNAL, "印刷システムの内部でエラーが起きました"},
    {IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED, "プリンタはこの操作に対応していません"},
    {IPP_STATUS_ERROR_VERSION_NOT_SUPPORTED, "プリンタは印刷システムの通信の版に対応していません"},
    {IPP_STATUS_ERROR_DEVICE, "プリンタの装置でエラーが起きました"},
    {IPP_STATUS_ERROR_TEMPORARY, "プリンタで一時的なエラーが起きました"},
    {IPP_STATUS_ERROR_BUSY, "プリンタが混み合っています"},
    {IPP_STATUS_ERROR_JOB_CANCELED, "印刷が取り消されました"},
    {IPP_STATUS_ERROR_MULTIPLE_JOBS_NOT_SUPPORTED, "プリンタは複数の文書の印刷に対応していません"},
    {IPP_STATUS_ERROR_PRINTER_IS_DEACTIVATED, "プリンタが使用停止になっています"},
    {IPP_STATUS_ERROR_TOO_MANY_JOBS, "プリンタの印刷待ちが多すぎます"},
    {IPP_STATUS_ERROR_TOO_MANY_DOCUMENTS, "印刷の文書が多すぎます"},
    {IPP_STATUS_ERROR_CUPS_PKI, "暗号化した接続を確立できませんでした"},
    {IPP_STATUS_ERROR_CUPS_UPGRADE_REQUIRED, "暗号化した接続が必要です"},
};

PrintRefusal JobNotTaken(const std::string& printer, ipp_status_t status, const char* reason)
{
    std::string why = reason && *reason ? reason : Cups().ippErrorString(status);
    for (const StatusText& known : kStatusTexts) {
        if (known.status == status)
            why = known.text;
    }
    return {printer, "プリンタ「" + printer + "」が印刷を受け付けませんでした（" + why + "）。",
            "プリンタの状態を確かめてから、印刷し直してください。"};
}

// The refusal an IPP status of the scheduler stands for.
PrintRefusal RefusalOfStatus(ipp_status_t status, const std::string& printer, const char* reason)
{
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return QueueRejecting(printer);
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_GONE:
        return PrinterNotFoundRefusal(printer);
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return SchedulerUnreachable(printer);
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
    case IPP_STATUS_ERROR_NOT_AUTHENTICATED:
    case IPP_STATUS_ERROR_CUPS_AUTHENTICATION_CANCELED:
        return JobForbidden(printer);
    default:
        return JobNotTaken(printer, status, reason);
    }
}

bool IppFailed(ipp_status_t status)
{
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The name in the last "Default NAME[/INSTANCE]" line of an options file.
std::string DefaultInOptionsFile(const std::string& path)
{
    // An options file holds a few lines; a larger one or no regular file
    // names no default.
    constexpr std::size_t kLargestOptionsFile = std::size_t(1) << 20;
    std::istringstream file(vako::ReadRegularFile(path, kLargestOptionsFile).value_or(""));
    std::string line;
    std::string name;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string keyword;
        std::string value;
        if (words >> keyword >> value && strcasecmp(keyword.c_str(), "Default") == 0)
            name = value;
    }
    return name;
}

// The printer the user chose as default for themselves, where the print
// system looks for it: the environment, then the user's options file, then
// the machine's; empty when none is chosen (the scheduler's default holds).
std::string UsersOwnDefault()
{
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const char* value = std::getenv(variable);
        // "lp" in PRINTER is the old shells' placeholder, no choice.
        if (value && *value && !(std::strcmp(variable, "PRINTER") == 0 && std::strcmp(value, "lp") == 0))
            return value;
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        if (std::string name = DefaultInOptionsFile(std::string(home) + "/.cups/lpoptions"); !name.empty())
            return name;
    }
    const char* root = std::getenv("CUPS_SERVERROOT");
    return DefaultInOptionsFile(std::string(root && *root ? root : "/etc/cups") + "/lpoptions");
}

// The default printer the user chose for themselves when the scheduler,
// just asked for the default queue, did not find it; empty otherwise.
std::string GoneUsersOwnDefault(const Scheduler& scheduler)
{
    if (scheduler.Silent() || Cups().cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        return {};
    return UsersOwnDefault();
}

// Why the scheduler, just asked, gave no default queue.
PrintRefusal NoDefaultRefusal(const Scheduler& scheduler)
{
    if (scheduler.Silent())
        return SchedulerSilent({});
    if (const std::string chosen = GoneUsersOwnDefault(scheduler); !chosen.empty())
        return PrinterNotFoundRefusal(chosen);
    cups_dest_t* dests = nullptr;
    const int count = Cups().cupsGetDests2(scheduler.Http(), &dests);
    Cups().cupsFreeDests(count, dests);
    if (scheduler.Silent())
        return SchedulerSilent({});
    if (count == 0)
        return {{}, "プリンタが1台も設定されていません。", "プリンタを設定してから、印刷し直してください。"};
    return {{},
            "既定のプリンタが設定されていません。",
            "既定のプリンタを設定するか、印刷するプリンタの名前を指定してください"
            "（vako -pt ファイル プリンタ）。"};
}

} // namespace

PrintRefusal PrintSystemRefusal()
{
    const Scheduler scheduler({});
    return scheduler.Refusal();
}

std::string DefaultPrintQueue(PrintRefusal& refusal)
{
    const Scheduler scheduler({});
    refusal = scheduler.Refusal();
    if (!refusal.IsEmpty())
        return {};
    if (cups_dest_t* dest = Cups().cupsGetNamedDest(scheduler.Http(), nullptr, nullptr)) {
        const std::string name = dest->name;
        Cups().cupsFreeDests(1, dest);
        return name;
    }
    refusal = NoDefaultRefusal(scheduler);
    return {};
}

PrintRefusal GoneDefaultRefusal(std::string& schedulersDefault)
{
    if (t_gate && t_goneDefault) {
        schedulersDefault = t_goneDefault->schedulersDefault;
        return t_goneDefault->goneDefault;
    }
    schedulersDefault.clear();
    const Scheduler scheduler({});
    if (!scheduler.Refusal().IsEmpty())
        return {};
    if (cups_dest_t* dest = Cups().cupsGetNamedDest(scheduler.Http(), nullptr, nullptr)) {
        Cups().cupsFreeDests(1, dest);
        return {};
    }
    const std::string chosen = GoneUsersOwnDefault(scheduler);
    if (chosen.empty())
        return {};
    schedulersDefault = scheduler.Default();
    return PrinterNotFoundRefusal(chosen);
}

PrintRefusal QueueRefusal(const std::string& printer)
{
    const Scheduler scheduler(printer);
    if (!scheduler.Refusal().IsEmpty())
        return scheduler.Refusal();
    // Asked as a destination, not as the scheduler's queue: a printer found
    // on the network is one before the scheduler makes its queue at the
    // first job.
    const size_t slash = printer.find('/');
    const std::string instance = slash == std::string::npos ? std::string() : printer.substr(slash + 1);
    cups_dest_t* dest = Cups().cupsGetNamedDest(scheduler.Http(), printer.substr(0, slash).c_str(),
                                                instance.empty() ? nullptr : instance.c_str());
    if (!dest) {
        if (scheduler.Silent())
            return SchedulerSilent(printer);
        return Cups().cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ? SchedulerUnreachable(printer)
                                                                              : PrinterNotFoundRefusal(printer);
    }
    const char* accepting = Cups().cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool rejecting = accepting && std::string(accepting) == "false";
    Cups().cupsFreeDests(1, dest);
    return rejecting ? QueueRejecting(printer) : PrintRefusal{};
}

PrintRefusal SubmitRefusal(const std::string& printer)
{
    // The toolkit hands the job over on its own connection: a print system
    // gone silent on it is that, not the library's word for a lost
    // connection.
    if (const PrintRefusal* known = PrintSystemGate::Current(); known && !known->IsEmpty()) {
        PrintRefusal refusal = *known;
        refusal.printer = printer;
        return refusal;
    }
    if (!HaveCups())
        return {};
    const ipp_status_t status = Cups().cupsLastError();
    if (!IppFailed(status))
        return {};
    return RefusalOfStatus(status, printer, Cups().cupsLastErrorString());
}

std::function<PrintSystemAnswer()> PrintSystemQuestion()
{
    if (!HaveCups())
        return [] { return PrintSystemAnswer{SchedulerUnreachable({}), {}, {}}; };
    // The library keeps its server per thread: the other thread is pointed
    // at this one's.
    return [server = std::string(Cups().cupsServer()), port = Cups().ippPort()] {
        Cups().cupsSetServer(server.c_str());
        Cups().ippSetPort(port);
        PrintSystemAnswer answer;
        answer.refusal = PrintSystemRefusal();
        if (answer.refusal.IsEmpty())
            answer.goneDefault = GoneDefaultRefusal(answer.schedulersDefault);
        return answer;
    };
}

PrintSystemGate::PrintSystemGate() : m_outer(t_gate)
{
    if (!m_outer)
        Open(PrintSystemRefusal());
}

PrintSystemGate::PrintSystemGate(const PrintSystemAnswer& answer) : m_outer(t_gate)
{
    if (m_outer)
        return;
    Open(answer.refusal);
    t_goneDefault = answer;
}

void PrintSystemGate::Open(const PrintRefusal& answer)
{
    t_answer = answer;
    t_gate = this;
    if (answer.IsEmpty())
        BoundToolkitWaits();
    else
        TurnToolkitAway();
}

void PrintSystemGate::TurnToolkitAway()
{
    if (m_turnedAway || !HaveCups())
        return;
    // The print system's library keeps its server per thread, and the
    // toolkit asks it on this one.
    m_server = Cups().cupsServer();
    m_port = Cups().ippPort();
    Cups().cupsSetServer(kNoPrintSystem);
    m_turnedAway = true;
}

void PrintSystemGate::AskAgain()
{
    if (!t_gate)
        return;
    if (t_answer.IsEmpty())
        t_answer = PrintSystemRefusal();
    // A question of the toolkit's found it silent, or this one did: the
    // toolkit's questions after it find no print system at once.
    if (!t_answer.IsEmpty())
        t_gate->TurnToolkitAway();
    else
        // The scheduler may have closed the toolkit's connection while the
        // dialog stood open; the library's new one would wait a minute.
        BoundToolkitWaits();
}

PrintSystemGate::~PrintSystemGate()
{
    if (m_outer)
        return;
    if (m_turnedAway) {
        Cups().cupsSetServer(m_server.c_str());
        Cups().ippSetPort(m_port);
    }
    t_gate = nullptr;
    t_answer = {};
    t_goneDefault.reset();
}

const PrintRefusal& PrintSystemGate::Refusal() const
{
    return t_answer;
}

const PrintRefusal* PrintSystemGate::Current()
{
    return t_gate ? &t_answer : nullptr;
}

PrintRefusal NoPrinterNamedRefusal()
{
    return {{},
            "印刷するプリンタの名前が指定されていません。",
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
    return {{},
            "PDF ファイル「" + path + "」を書き込めませんでした。",
            "保存先のフォルダと名前を確かめてから、印刷し直してください。"};
}

std::string PrintRefusalMessage(const PrintRefusal& refusal)
{
    const std::string headline = refusal.printer.empty()
                                     ? std::string("印刷できませんでした。")
                                     : "プリンタ「" + refusal.printer + "」で印刷できませんでした。";
    return headline + "\n\n" + refusal.cause + "\n" + refusal.remedy;
}

std::string PrintRefusalLine(const PrintRefusal& refusal, const std::string& document)
{
    return document + " は印刷されませんでした。" + refusal.cause + refusal.remedy;
}

} // namespace vako::ui
