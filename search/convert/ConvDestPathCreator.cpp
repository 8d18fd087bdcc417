#include "search/convert/ConvDestPathCreator.h"

#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/GdiObject.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// Fills width x height pixels at (x, y).
void FillBox(CDC* dc, int x, int y, int width, int height, COLORREF color)
{
    const RECT rect{x, y, x + width, y + height};
    dc->FillSolidRect(&rect, color);
}

// A yellow triangle with an exclamation mark.
void ExclamationPicture(CDC* dc, int width, int height)
{
    FillBox(dc, 0, 0, width, height, ::GetSysColor(COLOR_BTNFACE));
    CPen edge(PS_SOLID, 1, RGB(120, 90, 0));
    CBrush fill(RGB(255, 208, 0));
    CPen* oldPen = dc->SelectObject(&edge);
    CBrush* oldBrush = dc->SelectObject(&fill);
    const POINT corners[3] = {{width / 2, 1}, {width - 2, height - 3}, {1, height - 3}};
    dc->Polygon(corners, 3);
    CBrush mark(RGB(0, 0, 0));
    dc->SelectObject(&mark);
    dc->SelectObject(oldPen);
    const int x = width / 2;
    FillBox(dc, x - 1, height / 3, 3, height / 3, RGB(0, 0, 0));
    FillBox(dc, x - 1, height * 3 / 4 - 1, 3, 3, RGB(0, 0, 0));
    dc->SelectObject(oldBrush);
}

} // namespace

void RegisterConvertResources()
{
    vako::ui::RegisterPictureResource(IDB_CONV_EXCLAMATION, {32, 32, ExclamationPicture});
    DialogTemplate dialog;
    dialog.id = IDD_CONV_FILE_OPENED;
    dialog.title = "処理を選択して下さい";
    dialog.cx = 196;
    dialog.cy = 64;
    dialog.controls = {
        PictureControl(IDC_CONV_FILE_ICON, IDB_CONV_EXCLAMATION, 10, 10, 21, 20),
        LText("ファイルが使用中です。", IDC_STATIC, 42, 16, 140, 10),
        DefPushButton("再試行", IDC_CONV_RETRY, 7, 42, 56, 14),
        PushButton("ファイル名変更", IDC_CONV_RENAME, 69, 42, 60, 14),
        PushButton("ｷｬﾝｾﾙ", IDC_CONV_CANCEL, 135, 42, 54, 14),
    };
    vako::ui::RegisterDialogResource(std::move(dialog));
}

BOOL QvpConvDlgFileOpened::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_CONV_RETRY: EndDialog(0); return TRUE;
        case IDC_CONV_RENAME: EndDialog(1); return TRUE;
        case IDC_CONV_CANCEL: EndDialog(2); return TRUE;
        default: break;
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

CString ConvDestPathCreator::ChooseDestination(CWnd* owner)
{
    const CString path = ShowSaveDialog(owner, CString(), TRUE);
    return EnsureWritable(owner, path);
}

namespace {

// The folder of the last document chosen in this process (code page 932).
std::string& LastFolder()
{
    static std::string folder;
    return folder;
}

// Where a save dialog opens: the folder used last, at first the user's home
// folder (the program's working folder means nothing to the teacher).
std::string StartFolder()
{
    if (!LastFolder().empty())
        return LastFolder();
    const char* home = std::getenv("HOME");
    return home && *home == '/' ? Utf8ToAnsiPath(home) : std::string();
}

void RememberFolderOf(const CString& path)
{
    const std::string& text = path.str();
    const size_t slash = text.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        LastFolder() = text.substr(0, slash);
}

} // namespace

CString ConvDestPathCreator::ShowSaveDialog(CWnd* owner, const CString& initialName, BOOL askOverwrite)
{
    const CString extension = GetExtension();
    CString name = initialName;
    if (name.IsEmpty()) {
        const std::string folder = StartFolder();
        name.Format("%s%s無題.%s", folder.c_str(), folder.empty() ? "" : "/", extension.str().c_str());
    }
    CString filter;
    filter.Format("%sファイル(*.%s)|*.%s|すべてのファイル(*.*)|*.*||", GetKindName().str().c_str(),
                  extension.str().c_str(), extension.str().c_str());
    DWORD flags = OFN_HIDEREADONLY;
    if (askOverwrite)
        flags |= OFN_OVERWRITEPROMPT;
    CFileDialog dialog(FALSE, extension, name, flags, filter, owner);
    if (dialog.DoModal() != IDOK)
        return CString();
    RememberFolderOf(dialog.GetPathName());
    return dialog.GetPathName();
}

int ConvDestPathCreator::AskFileInUse(CWnd* owner)
{
    QvpConvDlgFileOpened dialog(owner);
    return dialog.DoModal();
}

CString ConvDestPathCreator::EnsureWritable(CWnd* owner, const CString& path)
{
    CString result = path;
    while (!result.IsEmpty() && !IsWritable(result)) {
        switch (AskFileInUse(owner)) {
        case 0: break;
        case 1: result = ShowSaveDialog(owner, result, TRUE); break;
        default: result.Empty(); break;
        }
    }
    return result;
}

BOOL ConvDestPathCreator::IsWritable(const CString& path)
{
    struct stat info {};
    if (lstat(AnsiToUtf8(path.str()).c_str(), &info) != 0 && errno == ENOENT)
        return TRUE;
    return IsLocked(path) ? FALSE : TRUE;
}

BOOL ConvDestPathCreator::IsLocked(const CString& path)
{
    const std::string name = AnsiToUtf8(path.str());
    struct stat info {};
    if (lstat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return TRUE;
    // Non-blocking and without following a link: a file swapped for a FIFO
    // or a device after the check still cannot hold the wizard up.
    const int file = open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return TRUE;
    bool locked = fstat(file, &info) != 0 || !S_ISREG(info.st_mode);
    if (!locked) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        locked = fcntl(file, F_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    }
    close(file);
    return locked ? TRUE : FALSE;
}

BOOL ConvDestPathCreator::Exists(const CString& path)
{
    struct stat info {};
    return lstat(AnsiToUtf8(path.str()).c_str(), &info) == 0 ? TRUE : FALSE;
}

void ConvDestPathCreator::ReportExists(const CString& path, CWnd* owner)
{
    const std::string full = path.str();
    const size_t slash = full.find_last_of('/');
    CString text;
    text.Format("ファイル[%s]は既に存在しています。", full.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
    vako::ui::ShowMessageBox(text, "ファイルが存在しています", MB_ICONEXCLAMATION);
}

BOOL ConvDestPathCreator::ChooseDestinations(CWnd* owner, std::vector<CString>& list, int count)
{
    list.clear();
    if (count == 1) {
        const CString path = ChooseDestination(owner);
        if (path.IsEmpty())
            return FALSE;
        list.push_back(path);
        return TRUE;
    }
    const CString base = ShowSaveDialog(owner, CString(), FALSE);
    if (base.IsEmpty())
        return FALSE;
    // The ending is taken from the file name only: a dot in a folder's name
    // stays in the folder.
    const std::string full = base.str();
    const size_t slash = full.find_last_of('/');
    const size_t dot = full.find_last_of('.');
    const bool hasEnding = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string rest = hasEnding ? full.substr(0, dot) : full;
    const std::string ending = hasEnding ? full.substr(dot) : std::string();
    for (int i = 1; i <= count; ++i) {
        CString name;
        name.Format("%s_%02d%s", rest.c_str(), i, ending.c_str());
        if (Exists(name)) {
            ReportExists(name, owner);
            list.clear();
            return FALSE;
        }
        list.push_back(name);
    }
    return TRUE;
}
