#include "platform/ui/CFileDialog.h"

#include "platform/qt/GuiApplication.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtWndWidget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>

#include <algorithm>
#include <cctype>

namespace vako::ui {

namespace {

// The extension a filter's pattern names ("txt" of "*.txt"); empty for a
// pattern of any extension ("*.*") or of several.
std::string PatternExtension(const std::string& pattern)
{
    if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0)
        return {};
    const std::string extension = pattern.substr(2);
    return extension.find_first_of("*?;. []") == std::string::npos ? extension : std::string();
}

// The filter (from 1) the dialog names by chosen: the toolkit names it by
// its whole line or, with the patterns hidden, by the text shown; 0 when
// none is.
int FilterIndexOf(const FileDialogRequest& request, const QStringList& lines, const QString& chosen)
{
    for (size_t i = 0; i < request.filters.size(); ++i) {
        if (lines.value(int(i)) == chosen || FromAnsi(request.filters[i].first.c_str()) == chosen.trimmed())
            return int(i) + 1;
    }
    return 0;
}

// One Escape cancels the dialog wherever its keys stand. The toolkit's
// dialog shows its view by holding that view's button down, and Escape on
// a held button only lets it go, so that the first Escape there would seem
// to take the keys off it. A name being edited in the list (a new
// folder's) and a dropped list, a window of its own, keep their Escape.
class EscapeCancels : public QObject {
public:
    explicit EscapeCancels(QFileDialog& dialog) : m_dialog(dialog) { QApplication::instance()->installEventFilter(this); }
    ~EscapeCancels() override { QApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || widget->window() != &m_dialog ||
            EditsAnItem(widget))
            return false;
        m_dialog.reject();
        return true;
    }

private:
    static bool EditsAnItem(const QWidget* widget)
    {
        for (const QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
            if (qobject_cast<const QAbstractItemView*>(parent))
                return true;
        }
        return false;
    }

    QFileDialog& m_dialog;
};

class CToolkitFileDialog : public CFileDialogPresenter {
public:
    BOOL Choose(const FileDialogRequest& request, FileDialogAnswer& answer) override
    {
        vako::qt::EnsureWidgetApplication();
        QStringList filters;
        for (const auto& [text, pattern] : request.filters)
            filters << FromAnsi(ToolkitNameFilter(text, pattern).c_str());
        // Over the window it was opened from, as every other dialog: a
        // window manager gives the keys back to that window when it closes
        // (and the toolkit tells the input method), where a dialog of no
        // window may leave them nowhere.
        QFileDialog dialog(OwnerWidget(nullptr), FromAnsi(request.title.c_str()));
        dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        dialog.setFileMode(request.open && (request.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                              : QFileDialog::AnyFile);
        // The list shows each filter's own text; the patterns made for the
        // toolkit stay behind it.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(filters);
        if (!request.defaultExt.empty())
            dialog.setDefaultSuffix(FromAnsi(request.defaultExt.c_str()));
        // A name typed without an extension takes the chosen type's, as the
        // type list promises; a type without one of its own (all files)
        // gives the dialog's default.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
            const int index = FilterIndexOf(request, filters, chosen);
            const std::string own = index > 0 ? PatternExtension(request.filters[size_t(index - 1)].second) : "";
            dialog.setDefaultSuffix(FromAnsi((own.empty() ? request.defaultExt : own).c_str()));
        });
        if (!request.fileName.empty())
            dialog.selectFile(FromAnsi(request.fileName.c_str()));
        if (!(request.flags & OFN_OVERWRITEPROMPT))
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const EscapeCancels escape(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return FALSE;
        answer.path = ToAnsiPath(dialog.selectedFiles().front()).str();
        answer.filterIndex = std::max(1, FilterIndexOf(request, filters, dialog.selectedNameFilter()));
        return TRUE;
    }
};

CToolkitFileDialog g_toolkit;
CFileDialogPresenter* g_presenter = nullptr;

CFileDialogPresenter& Presenter() { return g_presenter ? *g_presenter : g_toolkit; }

} // namespace

void SetFileDialogPresenter(CFileDialogPresenter* presenter) { g_presenter = presenter; }

namespace {

// One pattern for the toolkit: letters match in either case. The toolkit's
// save dialog gives a typed name the extension of the chosen type's first
// pattern, so a pattern of one extension also stands first as it is
// written ("*.txt *.[tT][xX][tT]"), and the pattern of any name is "*",
// which names no extension and leaves the typed one alone.
std::string ToolkitPattern(const std::string& pattern)
{
    if (pattern == "*.*")
        return "*";
    std::string patterns = PatternExtension(pattern).empty() ? std::string() : pattern + " ";
    for (size_t i = 0; i < pattern.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(pattern[i]);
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
    return patterns;
}

} // namespace

std::string ToolkitNameFilter(const std::string& text, const std::string& pattern)
{
    // The toolkit reads the patterns from the last parentheses of the line,
    // separated by spaces: the patterns always follow the text there.
    std::string patterns;
    size_t start = 0;
    while (start < pattern.size()) {
        const size_t end = std::min(pattern.find_first_of("; ", start), pattern.size());
        if (end > start)
            patterns += (patterns.empty() ? "" : " ") + ToolkitPattern(pattern.substr(start, end - start));
        start = end + 1;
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
