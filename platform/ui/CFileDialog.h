// The file dialog of open and save, through one replaceable presenter:
// the window layer's shows the toolkit's dialog, tests install a scripted
// one that records each request and answers from a queue.
#pragma once

#include "platform/AnsiString.h"
#include "platform/WinTypes.h"

#include <deque>
#include <string>
#include <vector>

class CWnd;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

namespace vako::ui {

// The answer of a file dialog: the path chosen (code page 932) and the
// filter chosen with it (from 1, in the request's order).
struct FileDialogAnswer {
    std::string path;
    int filterIndex = 1;
};

struct FileDialogRequest {
    BOOL open = TRUE;
    std::string title;        // code page 932
    std::string fileName;     // code page 932
    std::string defaultExt;   // without its dot
    // Pairs of text and pattern ("*.qvb", several joined with ";").
    std::vector<std::pair<std::string, std::string>> filters;
    DWORD flags = 0;
};

class CFileDialogPresenter {
public:
    virtual ~CFileDialogPresenter() = default;
    // The chosen path and filter, or FALSE when cancelled.
    virtual BOOL Choose(const FileDialogRequest& request, FileDialogAnswer& answer) = 0;
};

// The filter line the toolkit's dialog takes for one pair (code page 932):
// the text, then the patterns in parentheses, separated by spaces. Letters
// match in either case, as file names do on the system the filters were
// written for ("*.jpg" also finds "PHOTO.JPG").
std::string ToolkitNameFilter(const std::string& text, const std::string& pattern);

// Null restores the default presenter (the toolkit's dialog).
void SetFileDialogPresenter(CFileDialogPresenter* presenter);

class CScriptedFileDialog : public CFileDialogPresenter {
public:
    CScriptedFileDialog();
    ~CScriptedFileDialog() override;
    // An empty answer cancels; an empty queue cancels.
    void QueueAnswer(std::string path, int filterIndex = 1)
    {
        m_answers.push_back({std::move(path), filterIndex});
    }
    const std::vector<FileDialogRequest>& Shown() const { return m_shown; }
    BOOL Choose(const FileDialogRequest& request, FileDialogAnswer& answer) override;

private:
    CFileDialogPresenter* m_previous;
    std::vector<FileDialogRequest> m_shown;
    std::deque<FileDialogAnswer> m_answers;
};

} // namespace vako::ui

class CFileDialog {
public:
    // filter: "text|pattern|text|pattern||" as the framework takes it.
    CFileDialog(BOOL open, LPCSTR defaultExt = nullptr, LPCSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr,
                CWnd* parent = nullptr);
    int DoModal();  // IDOK or IDCANCEL
    CString GetPathName() const { return m_path; }
    // The name chosen without its folder.
    CString GetFileName() const;
    // The filter chosen, from 1.
    int GetFilterIndex() const { return m_nFilterIndex; }
    vako::ui::FileDialogRequest m_request;

private:
    CString m_path;
    int m_nFilterIndex = 1;
};
