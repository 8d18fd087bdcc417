// Tests: records every window (a widget of its own on the screen) the
// toolkit is asked to show while it lives, so that a test can tell a window
// that was never shown from one shown and hidden again at once, which a
// window manager may still put on the screen. Qt's headers need the
// compiler's own character set in the file that includes this.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vako::tests {

class ShownWindows : public QObject {
public:
    ShownWindows() { QApplication::instance()->installEventFilter(this); }
    ~ShownWindows() override { QApplication::instance()->removeEventFilter(this); }

    bool WasShown(const QWidget* window) const
    {
        return std::any_of(m_shown.begin(), m_shown.end(), [window](const QPointer<QWidget>& shown) {
            return shown && shown.data() == window;
        });
    }
    // The windows shown that still live and are hidden now.
    std::vector<QWidget*> HiddenAgain() const
    {
        std::vector<QWidget*> hidden;
        for (const QPointer<QWidget>& shown : m_shown) {
            if (shown && !shown->isVisible() && std::find(hidden.begin(), hidden.end(), shown.data()) == hidden.end())
                hidden.push_back(shown.data());
        }
        return hidden;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            m_shown.push_back(static_cast<QWidget*>(watched));
        return false;
    }

private:
    std::vector<QPointer<QWidget>> m_shown;
};

} // namespace vako::tests
