// The preview dialog: a resizable dialog around a preview window that
// shows one print file. Its placement is kept from one showing to the
// next for as long as the object lives. It owns the question storage the
// preview prints are made from.
#pragma once

#include "platform/ui/CDialog.h"
#include "search/preview/QvpViewer.h"

#include <memory>

class CWizardDataStorageBase;

class CMDlgPreviewBase : public CDialog {
public:
    CMDlgPreviewBase(UINT templateId, CWnd* parent);
    ~CMDlgPreviewBase() override;

    virtual void SetPrintPath(const CString& path) { m_printPath = path; }
    const CString& GetPrintPath() const { return m_printPath; }
    // Makes the storage (once); the dialog keeps it.
    virtual void CreateStorage();
    virtual CWizardDataStorageBase* GetStorage() const { return m_storage.get(); }
    // The folder holding the preview library.
    virtual CString GetLibraryFolder() = 0;
    // A modeless dialog from the template.
    BOOL CreateModeless();

    QvpViewer& GetViewer() { return m_viewer; }
    // Where the window was at the last closing (without its frame); FALSE
    // before one.
    BOOL GetSavedPlacement(RECT& rect) const;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    virtual std::unique_ptr<CWizardDataStorageBase> MakeStorage() = 0;
    void OnSize(UINT type, int cx, int cy) override;
    void OnGetMinMaxInfo(MINMAXINFO* info) override;
    void SavePlacement();
    void LayoutControls(int width, int height);

    CString m_printPath;
    RECT m_placement{};
    BOOL m_placementSaved = FALSE;
    UINT m_dialogId;
    CWnd* m_parent;
    HICON m_icon = nullptr;
    QvpViewer m_viewer;
    std::unique_ptr<CWizardDataStorageBase> m_storage;
};

// Dialog 2002 "内容表示": the content text above the picture; its storage
// holds manually chosen sub-questions.
class CMDlgPreview : public CMDlgPreviewBase {
public:
    explicit CMDlgPreview(CWnd* parent = nullptr) : CMDlgPreviewBase(IDD_PREVIEW_DIALOG_ID, parent) {}

    virtual void SetContentText(const CString& text) { m_content = text; }
    CString GetLibraryFolder() override;

protected:
    static constexpr UINT IDD_PREVIEW_DIALOG_ID = 2002;
    std::unique_ptr<CWizardDataStorageBase> MakeStorage() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString m_content;
};
