#include "platform/ui/CFileDialog.h"

#include "platform/qt/GuiApplication.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtWndWidget.h"

#include <QFileDialog>

#include <algorithm>
#include <cctype>

namespace vako::ui {

namespace {

class CToolkitFileDialog : public CFileDialogPresenter {
public:
    BOOL Choose(const FileDialogRequest& request, FileDialogAnswer& answer) override
    {
        vako::qt::EnsureWidgetApplication();
        QStringList filters;
        for (const auto& [text, pattern] : request.filters)
            filters << FromAnsi(ToolkitNameFilter(text, pattern).c_str());
        QFileDialog dialog(nullptr, FromAnsi(request.title.c_str()));
        dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(request.open && (request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                              : QFileDialog::AnyFile);
        // The list shows each filter's own text; the patterns made for the
        // toolkit stay behind it.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(filters);
        if (!request.defaultExt.empty())
            dialog.setDefaultSuffix(FromAnsi(request.defaultExt.c_str()));
        if (!request.fileName.empty())
            dialog.selectFile(FromAnsi(request.fileName.c_str()));
        if (!(request.flags & OFN_OVERWRITEPROMPT))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return FALSE;
        answer.path = ToAnsi(dialog.selectedFiles().front()).str();
        answer.filterIndex = std::max(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
        return TRUE;
    }
};

CToolkitFileDialog g_toolkit;
CFileDialogPresenter* g_presenter = nullptr;

CFileDialogPresenter& Presenter() { return g_presenter ? *g_presenter : g_toolkit; }

} // namespace

void SetFileDialogPresenter(CFileDialogPresenter* presenter) { g_presenter = presenter; }

std::string ToolkitNameFilter(const std::string& text, const std::string& pattern)
{
    // The toolkit reads the patterns from the last parentheses of the line,
    // separated by spaces: the patterns always follow the text there.
    std::string patterns;
    bool separated = true;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
        if (c == ';' || c == ' ') {
            separated = true;
            continue;
        }
        if (separated && !patterns.empty())
            patterns += ' ';
        separated = false;
        // A double-byte character passes whole.
        if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
            patterns += pattern[i];
            if (i + 1 < pattern.size())
                patterns += pattern[++i];
        } else if (std::isalpha(c)) {
            patterns += '[';
            patterns += char(std::tolower(c));
            patterns += char(std::toupper(c));
            patterns += ']';
        } else {
            patterns += char(c);
        }
    }
    return text + " (" + patterns + ")";
}

CScriptedFileDialog::CScriptedFileDialog() : m_previous(g_presenter) { g_presenter = this; }
CScriptedFileDialog::~CScriptedFileDialog() { g_presenter = m_previous; }

BOOL CScriptedFileDialog::Choose(const FileDialogRequest& request, FileDialogAnswer& answer)
{
    m_shown.push_back(request);
    if (m_answers.empty())
        return FALSE;
    answer = m_answers.front();
    m_answers.pop_front();
    return !answer.path.empty();
}

} // namespace vako::ui

CFileDialog::CFileDialog(BOOL open, LPCSTR defaultExt, LPCSTR fileName, DWORD flags, LPCSTR filter, CWnd*)
{
    m_request.open = open;
    m_request.defaultExt = defaultExt ? defaultExt : "";
    m_request.fileName = fileName ? fileName : "";
    m_request.flags = flags;
    // "text|pattern|text|pattern||"
    std::string rest = filter ? filter : "";
    while (!rest.empty()) {
        size_t bar = rest.find('|');
        if (bar == std::string::npos || bar == 0)
            break;
        std::string text = rest.substr(0, bar);
        rest.erase(0, bar + 1);
        bar = rest.find('|');
        std::string pattern = rest.substr(0, bar);
        rest.erase(0, bar == std::string::npos ? rest.size() : bar + 1);
        m_request.filters.emplace_back(text, pattern);
    }
}

int CFileDialog::DoModal()
{
    vako::ui::FileDialogAnswer answer;
    if (!vako::ui::Presenter().Choose(m_request, answer))
        return IDCANCEL;
    m_path = answer.path;
    m_nFilterIndex = answer.filterIndex;
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    const std::string& path = m_path.str();
    size_t slash = path.find_last_of('/');
    return CString(slash == std::string::npos ? path : path.substr(slash + 1));
}
