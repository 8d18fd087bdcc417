#include "platform/ui/Shell.h"

#include "platform/qt/GuiApplication.h"

#include <QDesktopServices>
#include <QUrl>

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace vako::ui {

bool ShellOpenFile(const std::string& path)
{
    vako::qt::EnsureWidgetApplication();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

namespace {
std::function<bool(const std::string&)>& AddressOpener()
{
    static std::function<bool(const std::string&)> opener;
    return opener;
}

// A thread of its own waits for the child alone, so it never stays a
// zombie and the process's other children keep their exit statuses.
void ReapWhenItEnds(pid_t pid)
{
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}
} // namespace

void SetAddressOpener(std::function<bool(const std::string&)> opener) { AddressOpener() = std::move(opener); }

bool ShellOpenAddress(const std::string& address)
{
    if (AddressOpener())
        return AddressOpener()(address);
    std::string program = "xdg-open";
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // The opener hands the address on and ends; its result is not waited for.
    ReapWhenItEnds(child);
    return true;
}

pid_t StartProgram(const std::string& path)
{
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    ReapWhenItEnds(pid);
    return pid;
}

} // namespace vako::ui
