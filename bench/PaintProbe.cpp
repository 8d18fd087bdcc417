// A probe the benchmarks preload (LD_PRELOAD) into a program, and through
// it into the programs it starts, to see when the window the user waits for
// has first painted, without any change to the programs. When the
// application object is made it watches the events; once a window whose
// title contains VAKO_PROBE_TITLE has painted, it writes the clock
// (CLOCK_MONOTONIC, milliseconds) and its process id to the file descriptor
// VAKO_PROBE_FD as soon as the event loop has finished that paint.
//
// Switches, each on when set to 1:
//   VAKO_PROBE_EXIT            end the process once the paint is reported;
//   VAKO_PROBE_IDLE            after the paint's line, write a second one
//                              when the event loop has done what was
//                              posted on the way and waits (the program's
//                              memory is read then: work it leaves for
//                              after the paint has run);
//   VAKO_PROBE_ANSWER_DIALOGS  answer every dialog shown on the way (the
//                              editor's start-up notice) as a user pressing
//                              Enter would, and count a paint only while no
//                              other modal window is open (the awaited
//                              window may be modal itself). Off for the
//                              search wizard, which is a dialog.
// A report that cannot be written ends the process (status 2): nobody
// waits for it any more.
#include "ProbeClock.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

struct ProbeSwitches {
    bool exitAfter = false;
    bool answerDialogs = false;
    bool idleToo = false;
};

class PaintProbe : public QObject {
public:
    PaintProbe(const char* title, int fd, ProbeSwitches switches)
        : m_title(QString::fromUtf8(title)), m_fd(fd), m_switches(switches)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_switches.answerDialogs) {
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
        } else if (event->type() == QEvent::Paint && !m_reported) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window()->windowTitle().contains(m_title) && NoOtherModal(widget)) {
                m_reported = true;
                // After the whole window's paint and its flush to the screen.
                QTimer::singleShot(0, [this] { Report(); });
            }
        }
        return false;
    }

private:
    bool NoOtherModal(QWidget* widget) const
    {
        if (!m_switches.answerDialogs)
            return true;
        QWidget* modal = QApplication::activeModalWidget();
        return !modal || modal == widget->window();
    }

    void Report()
    {
        if (!WriteProbeClock(m_fd))
            _exit(2);
        if (m_switches.exitAfter)
            _exit(0);
        if (m_switches.idleToo)
            ReportWhenIdle();
    }

    void ReportWhenIdle()
    {
        QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
        if (!dispatcher)
            return;
        m_idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            QObject::disconnect(m_idle);
            if (!WriteProbeClock(m_fd))
                _exit(2);
        });
    }

    QString m_title;
    int m_fd;
    ProbeSwitches m_switches;
    bool m_reported = false;
    QMetaObject::Connection m_idle;
};

bool SwitchOn(const char* name)
{
    const char* value = std::getenv(name);
    return value && std::strcmp(value, "1") == 0;
}

void InstallProbe()
{
    const char* title = std::getenv("VAKO_PROBE_TITLE");
    const char* fd = std::getenv("VAKO_PROBE_FD");
    if (!title || !fd)
        return;
    const ProbeSwitches switches{SwitchOn("VAKO_PROBE_EXIT"), SwitchOn("VAKO_PROBE_ANSWER_DIALOGS"),
                                 SwitchOn("VAKO_PROBE_IDLE")};
    QCoreApplication::instance()->installEventFilter(new PaintProbe(title, std::atoi(fd), switches));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
