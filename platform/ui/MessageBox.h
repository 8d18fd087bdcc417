// Message boxes. Every message the program shows goes through one presenter:
// the window layer installs one that shows a real dialog, tests install a
// scripted one that records what was asked and answers from a queue. Texts
// and captions are the program's own 8-bit text (code page 932).
#pragma once

#include "platform/WinTypes.h"

#include <deque>
#include <string>
#include <vector>

// Button sets.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
// Icons.
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;
// Default buttons.
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
// The box stays above every other window.
constexpr UINT MB_TOPMOST = 0x40000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

namespace vako::ui {

// A button of a modal choice: the answer it gives and its text (code page
// 932).
struct MessageBoxChoice {
    int answer = 0;
    std::string text;
};

struct MessageBoxRequest {
    std::string text;     // code page 932
    std::string caption;  // code page 932
    UINT type = MB_OK;
    // A modal choice (a small dialog of the program's own) brings its own
    // buttons in order; type then gives only the icon. defaultAnswer is the
    // button Enter presses, escapeAnswer the answer of closing the box.
    std::vector<MessageBoxChoice> choices;
    int defaultAnswer = 0;
    int escapeAnswer = 0;
};

// The buttons a type shows, in order, and the one that Enter presses.
std::vector<int> MessageBoxButtons(UINT type);
int MessageBoxDefaultButton(UINT type);
// The answer closing the box without a button gives (Escape, the close box):
// Cancel or No where the box has one, else the only button.
int MessageBoxEscapeButton(UINT type);

class CMessageBoxPresenter {
public:
    virtual ~CMessageBoxPresenter() = default;
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// Installs the presenter every message box goes through; null restores the
// default one, which writes the message to standard error and answers with
// the default button (a program without windows, such as a conversion run).
void SetMessageBoxPresenter(CMessageBoxPresenter* presenter);
CMessageBoxPresenter& CurrentMessageBoxPresenter();

int ShowMessageBox(LPCSTR text, LPCSTR caption, UINT type);
// Shows a modal choice through the same presenter.
int ShowModalChoice(LPCSTR text, LPCSTR caption, UINT icon, std::vector<MessageBoxChoice> choices,
                    int defaultAnswer, int escapeAnswer);
// The answers of a request's default button and of closing it, for a
// message box or a modal choice alike.
int RequestDefaultAnswer(const MessageBoxRequest& request);
int RequestEscapeAnswer(const MessageBoxRequest& request);

// The caption AfxMessageBox gives its boxes: the application's name.
void SetAfxMessageBoxCaption(const std::string& caption);
const std::string& AfxMessageBoxCaption();

// A presenter for tests: records every request and answers from a queue;
// an empty queue answers with the box's default button.
class CScriptedMessageBox : public CMessageBoxPresenter {
public:
    CScriptedMessageBox();  // installs itself
    ~CScriptedMessageBox() override;  // restores the previous presenter
    CScriptedMessageBox(const CScriptedMessageBox&) = delete;
    CScriptedMessageBox& operator=(const CScriptedMessageBox&) = delete;

    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    const std::vector<MessageBoxRequest>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); m_answers.clear(); }

    int Show(const MessageBoxRequest& request) override;

private:
    CMessageBoxPresenter* m_previous;
    std::vector<MessageBoxRequest> m_shown;
    std::deque<int> m_answers;
};

} // namespace vako::ui

// The framework's message box: caption is the application's name.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);
