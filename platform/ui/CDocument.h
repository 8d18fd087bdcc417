// CDocument: the data a frame shows through its views, with its path,
// title and modified flag; it handles the save commands and asks to save
// changes before it is replaced or closed.
#pragma once

#include "platform/AnsiString.h"
#include "platform/ui/CCmdTarget.h"

#include <vector>

class CDocTemplate;
class CException;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    // Sets the path and the title (the file's name); adds the path to the
    // application's recent-file list when asked.
    virtual void SetPathName(LPCSTR path, BOOL addToRecentList = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    virtual void DeleteContents() {}
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCSTR path);
    virtual BOOL OnSaveDocument(LPCSTR path);
    virtual void OnCloseDocument();
    // Asks to save changes; FALSE when the user cancelled or saving failed.
    virtual BOOL SaveModified();
    // Saves to path, or to a path the user chooses when it is null. A
    // failed save never removes a file that existed before it.
    virtual BOOL DoSave(LPCSTR path, BOOL replace = TRUE);
    BOOL DoFileSave();
    virtual void ReportSaveLoadException(LPCSTR path, CException* exception, BOOL saving, UINT defaultPrompt);

    void AddView(CView* view);
    void RemoveView(CView* view);
    int GetViewCount() const { return int(m_views.size()); }
    CView* GetView(int index) const { return index >= 0 && index < GetViewCount() ? m_views[size_t(index)] : nullptr; }
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bModified = FALSE;

protected:
    void OnFileSave();
    void OnFileSaveAs();

private:
    std::vector<CView*> m_views;
};
