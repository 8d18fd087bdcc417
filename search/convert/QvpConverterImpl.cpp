#include "search/convert/QvpConverterImpl.h"

#include "platform/CodePage.h"
#include "platform/Process.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/Shell.h"

#include <sys/stat.h>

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
    if (!editor.Start(m_path.str(), {std::string("-") + option, source.str(), destination.str()})) {
        Fail(Format("問題作成エディタを起動できませんでした。\n%s", m_path));
        return FALSE;
    }
    vako::CChildProcess::WaitResult result;
    {
        DisabledOwner disabled(m_owner);
        const std::function<void()> pump = s_pump ? s_pump : [] { vako::ui::ProcessPendingEvents(); };
        result = editor.WaitOrEnd(s_timeoutMs, pump);
    }
    switch (result) {
    case vako::CChildProcess::WaitResult::Exited:
        if (editor.ExitCode() != 0 && editor.ExitCode() != WrittenWithPartsLeftOut()) {
            CString text;
            text.Format("問題作成エディタが変換に失敗しました（終了コード %d）。", editor.ExitCode());
            Fail(text);
            return FALSE;
        }
        return CheckWritten(destination, start);
    case vako::CChildProcess::WaitResult::TimedOut:
        Fail("変換が時間内に終わらなかったため中止しました。");
        return FALSE;
    default:
        Fail("問題作成エディタが変換の途中で終了しました。");
        return FALSE;
    }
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
        Fail("HTMLへの変換に失敗しました。");
        return FALSE;
    }
    return CheckWritten(destination, start);
}

BOOL QvpConverterImplHtml::ConvertAndShow(const CString& source, const CString& destination)
{
    if (!Convert(source, destination))
        return FALSE;
    // Whether a browser could be started does not change the result.
    vako::ui::ShellOpenFile(AnsiToUtf8(destination.str()));
    return TRUE;
}
