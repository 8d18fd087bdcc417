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

pid_t StartProgram(const std::string& path)
{
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    std::thread([pid] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return pid;
}

} // namespace vako::ui
