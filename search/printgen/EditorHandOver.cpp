#include "search/printgen/EditorHandOver.h"

#include "platform/CodePage.h"
#include "platform/Process.h"
#include "platform/ui/CWnd.h"
#include "search/printgen/QvpConvertAssist.h"

#include <algorithm>
#include <filesystem>

#include <time.h>

namespace fs = std::filesystem;

const char kEditorStartFailedText[] = "問題作成エディタの起動に失敗しました。";
const char kEditorPrintOption[] = "-k1";

namespace {

// The print and the side files beside it; the hand-over folder the wizard
// made for them ("qvp" and six characters) too, once that left it empty.
void DiscardPrint(const CString& printPath, const std::vector<std::string>& sideFiles)
{
    if (printPath.IsEmpty())
        return;
    const fs::path print(AnsiToUtf8(printPath.str()));
    std::error_code ignored;
    for (const std::string& name : sideFiles) {
        // Bare names only: nothing outside the print's folder goes.
        if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
            continue;
        fs::remove(print.parent_path() / AnsiToUtf8(name), ignored);
    }
    fs::remove(print, ignored);
    const std::string folder = print.parent_path().filename().string();
    // remove() takes a folder only when it is empty.
    if (folder.size() == 9 && folder.compare(0, 3, "qvp") == 0)
        fs::remove(print.parent_path(), ignored);
}

// How often the print is looked for while the editor runs: short beside
// the editor's start, so the next print follows at once.
constexpr int kTakeOverPollMs = 10;

long long MonotonicMs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Waits until the editor has taken the print (deleted it) or has ended, or
// the time is up. The answer is the editor's state then.
vako::CChildProcess::WaitResult WaitForTakeOver(vako::CChildProcess& editor, const fs::path& print, int timeoutMs,
                                                const std::function<void()>& pump)
{
    const long long end = MonotonicMs() + timeoutMs;
    for (;;) {
        const int left = int(std::max(0LL, end - MonotonicMs()));
        const auto result = editor.Wait(std::min(left, kTakeOverPollMs), pump);
        std::error_code ignored;
        if (result != vako::CChildProcess::WaitResult::TimedOut || !fs::exists(print, ignored) || left <= 0)
            return result;
    }
}

} // namespace

CString GetEditorProgramPath()
{
    QvpConvertAssistForProductRuko assist;
    if (assist.GetEditorFolder().IsEmpty())
        return CString();
    return assist.GetEditorExePath();
}

BOOL HandPrintToEditor(const CString& editorPath, const CString& printPath, const std::vector<std::string>& sideFiles,
                       const EditorHandOverOptions& options)
{
    vako::CChildProcess editor;
    // The child process refuses an empty or relative path itself.
    if (printPath.IsEmpty() || !editor.Start(editorPath.str(), {kEditorPrintOption, printPath.str()})) {
        DiscardPrint(printPath, sideFiles);
        return FALSE;
    }
    const std::function<void()> pump = options.pump ? options.pump : [] { vako::ui::ProcessPendingEvents(); };
    const auto result = WaitForTakeOver(editor, fs::path(AnsiToUtf8(printPath.str())), options.takeOverWaitMs, pump);
    const bool failed = result == vako::CChildProcess::WaitResult::Signalled ||
                        (result == vako::CChildProcess::WaitResult::Exited && editor.ExitCode() != 0);
    if (failed) {
        DiscardPrint(printPath, sideFiles);
        return FALSE;
    }
    // A running editor is left running; it deletes the print itself.
    return TRUE;
}
