#include "platform/ui/QtMessageBox.h"

#include "platform/qt/GuiApplication.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtWndWidget.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

namespace vako::ui {

namespace {

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QString ButtonText(int answer)
{
    switch (answer) {
    case IDOK: return QStringLiteral("OK");
    case IDCANCEL: return QStringLiteral("キャンセル");
    case IDABORT: return QStringLiteral("中止(&A)");
    case IDRETRY: return QStringLiteral("再試行(&R)");
    case IDIGNORE: return QStringLiteral("無視(&I)");
    case IDYES: return QStringLiteral("はい(&Y)");
    case IDNO: return QStringLiteral("いいえ(&N)");
    default: return QString();
    }
}

// Ctrl+C copies the box as the system's boxes do on Windows, where the
// toolkit's box does it too: its caption, text and buttons between dashed
// lines, for a message to be passed on as it was worded.
void CopyOnCtrlC(QMessageBox& box, const std::vector<std::pair<int, QString>>& buttons)
{
    QString buttonTexts;
    for (const auto& [answer, text] : buttons)
        buttonTexts += QString(text).remove('&') + "   ";
    const QString line = QStringLiteral("---------------------------\n");
    const QString copied = line + box.windowTitle() + "\n" + line + box.text() + "\n" + line + buttonTexts + "\n" + line;
    QObject::connect(new QShortcut(QKeySequence::Copy, &box), &QShortcut::activated, &box,
                     [copied] { QGuiApplication::clipboard()->setText(copied); });
}

class CToolkitMessageBox : public CMessageBoxPresenter {
public:
    int Show(const MessageBoxRequest& request) override
    {
        vako::qt::EnsureWidgetApplication();
        CWnd* owner = AfxGetMainWnd();
        QWidget* parent = owner && owner->IsWindowVisible() ? owner->GetWidget() : nullptr;
        QMessageBox box(IconOf(request.type), FromAnsi(request.caption.c_str()), FromAnsi(request.text.c_str()),
                        QMessageBox::NoButton, parent);
        std::map<QAbstractButton*, int> answers;
        int defaultAnswer = RequestDefaultAnswer(request);
        int escapeAnswer = RequestEscapeAnswer(request);
        std::vector<std::pair<int, QString>> buttons;
        for (int answer : MessageBoxButtons(request.type))
            buttons.emplace_back(answer, ButtonText(answer));
        if (!request.choices.empty()) {
            buttons.clear();
            for (const MessageBoxChoice& choice : request.choices)
                buttons.emplace_back(choice.answer, FromAnsi(choice.text.c_str()));
        }
        for (const auto& [answer, text] : buttons) {
            QPushButton* button = box.addButton(text, QMessageBox::ActionRole);
            answers[button] = answer;
            if (answer == defaultAnswer)
                box.setDefaultButton(button);
            if (answer == escapeAnswer)
                box.setEscapeButton(button);
        }
        CopyOnCtrlC(box, buttons);
        box.exec();
        auto it = answers.find(box.clickedButton());
        return it == answers.end() ? escapeAnswer : it->second;
    }
};

} // namespace

void InstallToolkitMessageBox()
{
    static CToolkitMessageBox presenter;
    // A presenter installed before (a test's scripted one) stays.
    if (dynamic_cast<CScriptedMessageBox*>(&CurrentMessageBoxPresenter()))
        return;
    SetMessageBoxPresenter(&presenter);
}

} // namespace vako::ui
