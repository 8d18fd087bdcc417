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
//   VAKO_PROBE_KEYS            from the paint on, press Right in the focused
//                              window every 50 ms as a user keeps pressing
//                              it (from a thread of its own, so the keys
//                              queue up while the window does not answer),
//                              and once 40 keys in a row were answered
//                              within 100 ms write a line "A" with the clock
//                              when that run began, the longest wait for an
//                              answer (ms), the keys that waited longer than
//                              100 ms and how many of those came with no
//                              wait cursor shown.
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

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

struct ProbeSwitches {
    bool exitAfter = false;
    bool answerDialogs = false;
    bool idleToo = false;
    bool keys = false;
};

// Keys pressed at a window every kKeyEveryMs from a thread, each answered
// when its release reaches the window (the press before it was handled).
class KeyPresser {
public:
    static constexpr int kKeyEveryMs = 50;
    static constexpr double kPromptMs = 100;
    static constexpr int kPromptRun = 40;

    KeyPresser(QWidget* target, int fd) : m_target(target), m_fd(fd)
    {
        m_thread = std::thread([this] { Press(); });
    }
    ~KeyPresser()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    // The key's number when event is one of ours.
    static int KeyNumber(const QEvent* event)
    {
        if (event->type() != QEvent::KeyRelease)
            return -1;
        const auto* key = static_cast<const QKeyEvent*>(event);
        return key->nativeScanCode() == kMark ? static_cast<int>(key->nativeVirtualKey()) : -1;
    }

    // Key number was answered now; true once the report is written.
    bool Answered(int number)
    {
        const double now = ProbeClockMs();
        double sent = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (number < 0 || number >= static_cast<int>(m_sent.size()))
                return false;
            sent = m_sent[static_cast<size_t>(number)];
        }
        const double waited = now - sent;
        m_longest = std::max(m_longest, waited);
        if (waited > kPromptMs) {
            ++m_slow;
            const QCursor* cursor = QGuiApplication::overrideCursor();
            if (!cursor || cursor->shape() != Qt::WaitCursor)
                ++m_slowWithoutBusy;
            m_run = 0;
            return false;
        }
        if (m_run++ == 0)
            m_runStart = now;
        if (m_run < kPromptRun || m_reported)
            return m_reported;
        m_reported = true;
        m_stop = true;
        char line[160];
        const int length = std::snprintf(line, sizeof line, "A %.3f %.1f %d %d\n", m_runStart, m_longest, m_slow,
                                         m_slowWithoutBusy);
        if (write(m_fd, line, static_cast<size_t>(length)) < 0)
            _exit(2);
        return true;
    }

private:
    static constexpr quint32 kMark = 0x7EED;

    void Press()
    {
        for (int number = 0; !m_stop; ++number) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_sent.push_back(ProbeClockMs());
            }
            const auto key = [number](QEvent::Type type) {
                return new QKeyEvent(type, Qt::Key_Right, Qt::NoModifier, kMark, static_cast<quint32>(number), 0);
            };
            QCoreApplication::postEvent(m_target, key(QEvent::KeyPress));
            QCoreApplication::postEvent(m_target, key(QEvent::KeyRelease));
            std::this_thread::sleep_for(std::chrono::milliseconds(kKeyEveryMs));
        }
    }

    QWidget* m_target;
    int m_fd;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<double> m_sent;
    double m_longest = 0;
    double m_runStart = 0;
    int m_run = 0;
    int m_slow = 0;
    int m_slowWithoutBusy = 0;
    bool m_reported = false;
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
        if (m_keys && watched == m_keyTarget) {
            const int number = KeyPresser::KeyNumber(event);
            if (number >= 0 && m_keys->Answered(number)) {
                // Reported: the thread stops; the window is left alone.
                QTimer::singleShot(0, this, [this] { m_keys.reset(); });
            }
        }
        if (event->type() == QEvent::Show && m_switches.answerDialogs) {
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                QTimer::singleShot(0, dialog, [dialog] { dialog->accept(); });
        } else if (event->type() == QEvent::Paint && !m_reported) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window()->windowTitle().contains(m_title) && NoOtherModal(widget)) {
                m_reported = true;
                m_painted = widget->window();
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
        if (m_switches.keys)
            StartKeys();
    }

    void StartKeys()
    {
        QWidget* focused = QApplication::focusWidget();
        m_keyTarget = focused ? focused : m_painted.data();
        if (m_keyTarget)
            m_keys = std::make_unique<KeyPresser>(m_keyTarget, m_fd);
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
    QPointer<QWidget> m_painted;
    QWidget* m_keyTarget = nullptr;
    std::unique_ptr<KeyPresser> m_keys;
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
                                 SwitchOn("VAKO_PROBE_IDLE"), SwitchOn("VAKO_PROBE_KEYS")};
    QCoreApplication::instance()->installEventFilter(new PaintProbe(title, std::atoi(fd), switches));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
