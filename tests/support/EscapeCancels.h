// Tests: Escape pressed wherever the keys may stand in a dialog with a
// キャンセル button (the control it opens with, then each control a click
// or Tab gives the keys to) must cancel it. Qt's headers need the
// compiler's own character set in the file that includes this.
#pragma once

#include "platform/ui/CDialog.h"
#include "platform/ui/CWnd.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vako::tests {

// The controls of the shown dialog the keys may stand on, the one it
// opened with first; keepsEscape names those that use Escape themselves.
inline std::vector<QWidget*> KeyTakers(QWidget* dialog, const std::function<bool(QWidget*)>& keepsEscape)
{
    std::vector<QWidget*> takers{dialog->focusWidget() ? dialog->focusWidget() : dialog};
    for (QWidget* child : dialog->findChildren<QWidget*>()) {
        if ((child->focusPolicy() & Qt::TabFocus) && child->isVisibleTo(dialog) && child->isEnabled() &&
            !child->focusProxy() && !(keepsEscape && keepsEscape(child)))
            takers.push_back(child);
    }
    return takers;
}

// Shows a dialog made by make once for each control the keys may stand on,
// presses Escape there and answers where the dialog stayed open (empty
// when Escape cancelled it everywhere).
inline std::vector<std::string> WhereEscapeLeavesItOpen(ui::CScriptedDialogs& script,
                                                        const std::function<std::unique_ptr<CDialog>()>& make,
                                                        const std::function<bool(QWidget*)>& keepsEscape = {})
{
    std::vector<std::string> open;
    for (size_t control = 0;; ++control) {
        std::unique_ptr<CDialog> dialog = make();
        bool tried = false;
        script.QueueStep([&](CDialog& shown) {
            ui::ProcessPendingEvents();
            QWidget* window = shown.GetWidget();
            const std::vector<QWidget*> takers = KeyTakers(window, keepsEscape);
            if (control >= takers.size())
                return;
            tried = true;
            takers[control]->setFocus(Qt::TabFocusReason);
            QWidget* keys = window->focusWidget() ? window->focusWidget() : window;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
            QApplication::sendEvent(keys, &escape);
            if (window->isVisible())
                open.push_back(std::string(keys->metaObject()->className()) + " (control " + std::to_string(control) + ")");
        });
        const int result = dialog->DoModal();
        if (!tried)
            break;
        if (result != IDCANCEL)
            open.push_back("the result " + std::to_string(result) + " (control " + std::to_string(control) + ")");
    }
    return open;
}

} // namespace vako::tests
