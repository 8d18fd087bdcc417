#include "platform/ui/MessageBox.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace vako::ui {

namespace {

// Every line a program writes on standard error begins with its name,
// whichever caption the box would have borne; the box's empty lines, which
// only set its paragraphs apart, are left out.
class CStandardErrorMessageBox : public CMessageBoxPresenter {
public:
    int Show(const MessageBoxRequest& request) override
    {
        const std::string text = AnsiToUtf8(request.text);
        for (size_t start = 0; start <= text.size();) {
            const size_t end = std::min(text.find('\n', start), text.size());
            const size_t length = end - start - (end > start && text[end - 1] == '\r' ? 1 : 0);
            if (length > 0)
                std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name, int(length), text.c_str() + start);
            start = end + 1;
        }
        return RequestDefaultAnswer(request);
    }
};

CStandardErrorMessageBox g_standardError;
CMessageBoxPresenter* g_messageBoxPresenter = nullptr;

// A function's own object, so that an application object made during static
// initialisation can set it.
std::string& AfxCaption()
{
    static std::string caption = "Vako";
    return caption;
}

} // namespace

std::vector<int> MessageBoxButtons(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

int MessageBoxDefaultButton(UINT type)
{
    std::vector<int> buttons = MessageBoxButtons(type);
    size_t index = (type & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

int MessageBoxEscapeButton(UINT type)
{
    std::vector<int> buttons = MessageBoxButtons(type);
    for (int answer : {IDCANCEL, IDNO}) {
        for (int button : buttons) {
            if (button == answer)
                return answer;
        }
    }
    return buttons.size() == 1 ? buttons.front() : IDCANCEL;
}

void SetMessageBoxPresenter(CMessageBoxPresenter* presenter) { g_messageBoxPresenter = presenter; }

CMessageBoxPresenter& CurrentMessageBoxPresenter()
{
    return g_messageBoxPresenter ? *g_messageBoxPresenter : g_standardError;
}

int ShowMessageBox(LPCSTR text, LPCSTR caption, UINT type)
{
    MessageBoxRequest request;
    request.text = text ? text : "";
    request.caption = caption ? caption : "";
    request.type = type;
    return CurrentMessageBoxPresenter().Show(request);
}

int ShowModalChoice(LPCSTR text, LPCSTR caption, UINT icon, std::vector<MessageBoxChoice> choices,
                    int defaultAnswer, int escapeAnswer)
{
    MessageBoxRequest request{text ? text : "", caption ? caption : "", icon & MB_ICONMASK, std::move(choices),
                              defaultAnswer, escapeAnswer};
    return CurrentMessageBoxPresenter().Show(request);
}

int RequestDefaultAnswer(const MessageBoxRequest& request)
{
    return request.choices.empty() ? MessageBoxDefaultButton(request.type) : request.defaultAnswer;
}

int RequestEscapeAnswer(const MessageBoxRequest& request)
{
    return request.choices.empty() ? MessageBoxEscapeButton(request.type) : request.escapeAnswer;
}

void SetAfxMessageBoxCaption(const std::string& caption) { AfxCaption() = caption; }
const std::string& AfxMessageBoxCaption() { return AfxCaption(); }

CScriptedMessageBox::CScriptedMessageBox() : m_previous(g_messageBoxPresenter)
{
    SetMessageBoxPresenter(this);
}

CScriptedMessageBox::~CScriptedMessageBox() { SetMessageBoxPresenter(m_previous); }

int CScriptedMessageBox::Show(const MessageBoxRequest& request)
{
    m_shown.push_back(request);
    if (m_answers.empty())
        return RequestDefaultAnswer(request);
    int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

} // namespace vako::ui

int AfxMessageBox(LPCSTR text, UINT type, UINT)
{
    return vako::ui::ShowMessageBox(text, vako::ui::AfxMessageBoxCaption().c_str(), type);
}
