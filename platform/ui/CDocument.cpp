#include "platform/ui/CDocument.h"

#include "platform/CodePage.h"
#include "platform/PathParts.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

namespace {

bool FileExists(const CString& path)
{
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(AnsiToUtf8(path.str())), error);
}

void RemoveFile(const CString& path)
{
    std::error_code error;
    std::filesystem::remove(std::filesystem::path(AnsiToUtf8(path.str())), error);
}

// The file's name without its folder.
CString FileTitle(const CString& path)
{
    const std::string& text = path.str();
    size_t slash = text.find_last_of('/');
    return CString(slash == std::string::npos ? text : text.substr(slash + 1));
}

} // namespace

CDocument::CDocument()
{
    MapCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    MapCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
}

CDocument::~CDocument()
{
    for (CView* view : m_views)
        view->m_pDocument = nullptr;
}

void CDocument::SetTitle(LPCSTR title) { m_strTitle = title ? title : ""; }

void CDocument::SetPathName(LPCSTR path, BOOL addToRecentList)
{
    m_strPathName = path ? FullPathOf(path).c_str() : "";
    SetTitle(FileTitle(m_strPathName));
    if (addToRecentList && AfxGetApp())
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR)
{
    DeleteContents();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR)
{
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument() { DeleteContents(); }

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : FileTitle(m_strPathName);
    if (name.IsEmpty())
        name = vako::ui::LoadResourceString(AFX_IDS_UNTITLED);
    CString prompt = AfxFormatString1(AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::DoFileSave() { return DoSave(m_strPathName.IsEmpty() ? nullptr : m_strPathName.str().c_str()); }

BOOL CDocument::DoSave(LPCSTR path, BOOL replace)
{
    CString newName = path ? path : "";
    if (newName.IsEmpty()) {
        newName = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
        CWinApp* app = AfxGetApp();
        if (!app || !app->DoPromptFileName(newName, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, FALSE,
                                           m_pDocTemplate))
            return FALSE;
    }
    bool existed = FileExists(newName);
    if (!OnSaveDocument(newName)) {
        // A partly written new file goes; a file that was there before
        // stays.
        if (!path && !existed)
            RemoveFile(newName);
        return FALSE;
    }
    if (replace)
        SetPathName(newName);
    return TRUE;
}

void CDocument::ReportSaveLoadException(LPCSTR path, CException*, BOOL saving, UINT defaultPrompt)
{
    CString prompt = vako::ui::LoadResourceString(defaultPrompt);
    if (prompt.IsEmpty())
        prompt = vako::ui::LoadResourceString(saving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
}

void CDocument::AddView(CView* view)
{
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end()) {
        m_views.push_back(view);
        view->m_pDocument = this;
    }
}

void CDocument::RemoveView(CView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    view->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    for (CView* view : m_views) {
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
    }
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }
