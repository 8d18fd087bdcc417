// A probe the wizard benchmark preloads (LD_PRELOAD) into the launcher,
// and through it into the editor the wizard starts, to see when a window
// the user waits for has first painted, without any change to the
// programs. Once a window whose title contains VAKO_PROBE_TITLE has
// painted, it writes the clock (CLOCK_MONOTONIC, milliseconds) and its
// process id to the file descriptor VAKO_PROBE_FD as soon as the event loop
// has finished that paint; with VAKO_PROBE_EXIT=1 it then ends the process.
// Unlike the editor's first-paint probe it answers no dialog: the wizard
// is one.
#include "ProbeClock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <time.h>
#include <unistd.h>

namespace {

class WindowPaintProbe : public QObject {
public:
    WindowPaintProbe(const char* title, int fd, bool exitAfter)
        : m_title(QString::fromUtf8(title)), m_fd(fd), m_exit(exitAfter)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_reported) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window()->windowTitle().contains(m_title)) {
                m_reported = true;
                // After the whole window's paint and its flush to the screen.
                QTimer::singleShot(0, [this] { Report(); });
            }
        }
        return false;
    }

private:
    void Report()
    {
        if (!WriteProbeClock(m_fd, true) || m_exit)
            _exit(0);
    }

    QString m_title;
    int m_fd;
    bool m_exit;
    bool m_reported = false;
};

void InstallProbe()
{
    const char* title = std::getenv("VAKO_PROBE_TITLE");
    const char* fd = std::getenv("VAKO_PROBE_FD");
    const char* exitAfter = std::getenv("VAKO_PROBE_EXIT");
    if (!title || !fd)
        return;
    QCoreApplication::instance()->installEventFilter(
        new WindowPaintProbe(title, std::atoi(fd), exitAfter && std::strcmp(exitAfter, "1") == 0));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
