// A probe the open and start benchmarks preload into a program (LD_PRELOAD)
// to see when it first shows what the user waits for, without any change to
// the program. When the application object is made, it watches the events:
// a dialog shown on the way (the start-up notice) is answered at once as a
// user would press Enter, and once a window whose title contains
// VAKO_PROBE_TITLE has painted, with no other modal window open (the
// window may be modal itself, as the search wizard is), it writes the clock
// (CLOCK_MONOTONIC, milliseconds) to the file descriptor VAKO_PROBE_FD as
// soon as the event loop has finished that paint, and ends the program at
// once.
#include "ProbeClock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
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

class FirstPaintProbe : public QObject {
public:
    FirstPaintProbe(const char* title, int fd) : m_title(QString::fromUtf8(title)), m_fd(fd) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
        } else if (event->type() == QEvent::Paint && !m_reported) {
            auto* widget = qobject_cast<QWidget*>(watched);
            QWidget* modal = QApplication::activeModalWidget();
            if (widget && widget->window()->windowTitle().contains(m_title) && (!modal || modal == widget->window())) {
                m_reported = true;
                // After the whole window's paint and its flush to the screen.
                QTimer::singleShot(0, [this] { Report(); });
            }
        }
        return false;
    }

private:
    void Report() { _exit(WriteProbeClock(m_fd, false) ? 0 : 2); }

    QString m_title;
    int m_fd;
    bool m_reported = false;
};

void InstallProbe()
{
    const char* title = std::getenv("VAKO_PROBE_TITLE");
    const char* fd = std::getenv("VAKO_PROBE_FD");
    if (!title || !fd)
        return;
    QCoreApplication::instance()->installEventFilter(new FirstPaintProbe(title, std::atoi(fd)));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
