#include "platform/ui/Shell.h"

#include "platform/qt/GuiApplication.h"

#include <QDesktopServices>
#include <QUrl>

#include <spawn.h>
#include <sys/wait.h>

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
    // The opener hands the address on and ends; its result is not waited
    // for beyond that.
    int status = 0;
    waitpid(child, &status, WNOHANG);
    return true;
}

} // namespace vako::ui
