#include "platform/ui/PrintSystemAsking.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/PrintSystem.h"

#include <QApplication>
#include <QInputEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <memory>
#include <utility>

namespace vako::ui {

namespace {

// Whether a question is out for this (the window's) thread.
thread_local bool t_asking = false;

// The print's dialogs stay open as long as the teacher likes, and the print
// system may stop answering meanwhile: before each key or click reaches
// them, and the toolkit asks the print system on it, the print system is
// asked again with the program's bounded wait, so that a silent one turns
// the toolkit away before it asks (PrintSystemGate::AskAgain).
class AskAgainOnInput final : public QObject {
public:
    AskAgainOnInput() { qApp->installEventFilter(this); }
    ~AskAgainOnInput() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::MouseButtonRelease)
            return QObject::eventFilter(watched, event);
        // An event passed on to the widget's parents is asked about once.
        const auto* input = static_cast<const QInputEvent*>(event);
        if (input->timestamp() == 0 || input->timestamp() != m_lastTime || event->type() != m_lastType) {
            m_lastTime = input->timestamp();
            m_lastType = event->type();
            PrintSystemGate::AskAgain();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    quint64 m_lastTime = 0;
    QEvent::Type m_lastType = QEvent::None;
};

} // namespace

void AfterPrintSystemAnswers(CWnd* window, std::function<void()> then)
{
    if (t_asking)
        return;
    t_asking = true;
    auto answer = std::make_shared<PrintSystemAnswer>();
    QThread* asking = QThread::create([question = PrintSystemQuestion(), answer] { *answer = question(); });
    // The thread's object lives on this thread: its end is heard here, after
    // the question, whatever became of the window.
    QWidget* shown = window->GetWidget();
    QObject::connect(asking, &QThread::finished, asking,
                     [asking, answer, hadWidget = shown != nullptr, widget = QPointer<QWidget>(shown),
                      then = std::move(then)] {
                         t_asking = false;
                         asking->deleteLater();
                         if (hadWidget && !widget)
                             return;
                         const PrintSystemGate gate(*answer);
                         const AskAgainOnInput askAgain;
                         then();
                     });
    asking->start();
}

} // namespace vako::ui
