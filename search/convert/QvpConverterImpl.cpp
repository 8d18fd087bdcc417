#include "search/convert/QvpConverterImpl.h"

#include "platform/CodePage.h"
#include "platform/Process.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Shell.h"

#include <sys/stat.h>

#include <cstdio>

#include <string>

namespace {

CString Format(const char* pattern, const CString& value)
{
    CString text;
    text.Format(pattern, value.str().c_str());
    return text;
}

// The owner disabled while a conversion runs: the pump keeps the windows
// painting, and no click may start the finish a second time meanwhile.
class DisabledOwner {
public:
    explicit DisabledOwner(CWnd* owner) : m_owner(owner && owner->GetSafeHwnd() ? owner : nullptr)
    {
        if (m_owner)
            m_owner->EnableWindow(FALSE);
    }
    ~DisabledOwner()
    {
        if (m_owner)
            m_owner->EnableWindow(TRUE);
    }
    DisabledOwner(const DisabledOwner&) = delete;
    DisabledOwner& operator=(const DisabledOwner&) = delete;

private:
    CWnd* m_owner;
};

// What the editor wrote on its standard error, read back from the start of
// the file it went to, and passed on to this program's own.
std::string ReadAndPassOn(std::FILE* file)
{
    std::string text;
    if (!file)
        return text;
    std::rewind(file);
    char buffer[4096];
    for (size_t read; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, read);
    std::fclose(file);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return text;
}

// Whether the text of an editor's line is a message for the teacher: one
// in Japanese, which starts or ends with a Japanese character; it may start
// with the path it names, as the system's file errors do ("%s にアクセスでき
// ません。"). The editor's detail for scripts is English, names its parts
// in quotes and ends with them or with a file's extension.
bool IsTeacherMessage(const std::string& text)
{
    return !text.empty() &&
           (static_cast<unsigned char>(text.front()) >= 0x80 || static_cast<unsigned char>(text.back()) >= 0x80);
}

// The editor's messages for the teacher among its lines (UTF-8): a message
// is a line "vako: " whose text is Japanese, with the lines after it that
// carry no "vako: " of their own. In the program's code page, one message
// a line, the names in them with every character kept.
CString TeacherMessages(const std::string& said)
{
    const std::string mark = "vako: ";
    std::string kept;
    bool keeping = false;
    size_t start = 0;
    while (start < said.size()) {
        size_t end = said.find('\n', start);
        if (end == std::string::npos)
            end = said.size();
        const std::string line = said.substr(start, end - start);
        start = end + 1;
        if (line.rfind(mark, 0) == 0) {
            keeping = IsTeacherMessage(line.substr(mark.size()));
            if (keeping)
                kept += (kept.empty() ? "" : "\n") + line.substr(mark.size());
        } else if (keeping && !line.empty()) {
            kept += "\n" + line;
        }
    }
    return CString(Utf8ToAnsiPath(kept));
}

} // namespace

timespec QvpConverterImpl::StartTime()
{
    // File times come from the kernel's coarse clock: a file written just
    // after the start may carry a time a little before a precise reading.
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

BOOL QvpConverterImpl::CheckWritten(const CString& destination, const timespec& start)
{
    struct stat info {};
    const std::string path = AnsiToUtf8(destination.str());
    const bool written = lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
                         (info.st_mtim.tv_sec > start.tv_sec ||
                          (info.st_mtim.tv_sec == start.tv_sec && info.st_mtim.tv_nsec >= start.tv_nsec));
    if (!written)
        Fail(Format("変換結果のファイルが作成されませんでした。\n%s", destination));
    return written ? TRUE : FALSE;
}

BOOL QvpConverterImpl::RunEditor(LPCSTR option, const CString& source, const CString& destination)
{
    ClearFailure();
    const timespec start = StartTime();
    vako::CChildProcess editor;
    // The editor tells why a conversion failed on its standard error.
    std::FILE* said = std::tmpfile();
    if (said)
        editor.SetErrorOutput(fileno(said));
    if (!editor.Start(m_path.str(), {std::string("-") + option, source.str(), destination.str()})) {
        if (said)
            std::fclose(said);
        Fail(Format("問題作成エディタを起動できませんでした。\n%s", m_path));
        return FALSE;
    }
    vako::CChildProcess::WaitResult result;
    {
        DisabledOwner disabled(m_owner);
        const std::function<void()> pump = s_pump ? s_pump : [] { vako::ui::ProcessPendingEvents(); };
        result = editor.WaitOrEnd(s_timeoutMs, pump);
    }
    const CString told = TeacherMessages(ReadAndPassOn(said));
    switch (result) {
    case vako::CChildProcess::WaitResult::Exited:
        if (editor.ExitCode() != 0 && editor.ExitCode() != WrittenWithPartsLeftOut()) {
            Fail(EditorFailed(editor.ExitCode(), told));
            return FALSE;
        }
        if (!CheckWritten(destination, start)) {
            // The editor may have said why (the word processor did not start).
            if (!told.IsEmpty())
                Fail(m_failure + "\n" + told);
            return FALSE;
        }
        if (!told.IsEmpty())
            m_notes += (m_notes.IsEmpty() ? CString() : CString("\n")) + told;
        return TRUE;
    case vako::CChildProcess::WaitResult::TimedOut:
        Fail("変換が時間内に終わらなかったため中止しました。");
        return FALSE;
    default:
        Fail("問題作成エディタが変換の途中で終了しました。");
        return FALSE;
    }
}

CString QvpConverterImpl::EditorFailed(int status, const CString& told)
{
    // The editor's own message names the cause and what to try.
    if (!told.IsEmpty())
        return CString("問題作成エディタが変換に失敗しました。\n") + told;
    CString text;
    text.Format("問題作成エディタが変換に失敗しました（終了コード %d）。保存先のフォルダーに書き込めるか、"
                "ディスクに空きがあるかを確かめてから、もう一度お試しください。",
                status);
    return text;
}

BOOL QvpConverterImplHtml::Init()
{
    ClearFailure();
    if (!m_module.Load(AnsiToUtf8(m_path.str()))) {
        Fail(Format("HTML変換ライブラリを読み込めませんでした。\n%s", m_path));
        return FALSE;
    }
    m_init = reinterpret_cast<InitFunction>(m_module.Symbol("InitQvpCnv"));
    m_convert = reinterpret_cast<ConvertFunction>(m_module.Symbol("QvpToHtm"));
    m_failureText = reinterpret_cast<FailureFunction>(m_module.Symbol("QvpCnvFailure"));
    m_notesText = reinterpret_cast<FailureFunction>(m_module.Symbol("QvpCnvNotes"));
    if (!m_init || !m_convert) {
        Terminate();
        Fail(Format("HTML変換ライブラリを読み込めませんでした。\n%s", m_path));
        return FALSE;
    }
    return TRUE;
}

BOOL QvpConverterImplHtml::Terminate()
{
    m_module.Free();
    m_init = nullptr;
    m_convert = nullptr;
    m_failureText = nullptr;
    m_notesText = nullptr;
    return TRUE;
}

BOOL QvpConverterImplHtml::Convert(const CString& source, const CString& destination)
{
    ClearFailure();
    if (!m_module.IsLoaded() || !m_init || !m_convert) {
        Fail(Format("HTML変換ライブラリを読み込めませんでした。\n%s", m_path));
        return FALSE;
    }
    const timespec start = StartTime();
    m_init();
    // The print file stays: it is one of the wizard's temporary files,
    // which the wizard deletes itself.
    const std::string from = source.str();
    const std::string to = destination.str();
    if (m_convert(from.c_str(), to.c_str(), 0) == 0) {
        // The library's own words name the part and the cause.
        const char* told = m_failureText ? m_failureText() : nullptr;
        Fail(told && *told ? CString("HTMLへの変換に失敗しました。\n") + told : CString("HTMLへの変換に失敗しました。"));
        return FALSE;
    }
    if (!CheckWritten(destination, start))
        return FALSE;
    // The page is written, but the teacher should know what it lacks, as
    // the editor's conversions tell it.
    const char* leftOut = m_notesText ? m_notesText() : nullptr;
    if (leftOut && *leftOut)
        m_notes += (m_notes.IsEmpty() ? CString() : CString("\n")) + leftOut;
    return TRUE;
}

BOOL QvpConverterImplHtml::ConvertAndShow(const CString& source, const CString& destination)
{
    if (!Convert(source, destination))
        return FALSE;
    // Whether a browser could be started does not change the result.
    vako::ui::ShellOpenFile(AnsiToUtf8(destination.str()));
    return TRUE;
}
