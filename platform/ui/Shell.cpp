#include "platform/ui/Shell.h"

#include "platform/qt/GuiApplication.h"

#include <QDesktopServices>
#include <QUrl>

namespace vako::ui {

bool ShellOpenFile(const std::string& path)
{
    vako::qt::EnsureWidgetApplication();
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

} // namespace vako::ui
