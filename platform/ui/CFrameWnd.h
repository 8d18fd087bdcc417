// CFrameWnd: a main window with a menu bar, docked bars, a status bar and
// one view in its middle. It routes commands to the active view first
// (which passes them to its document), then handles them itself, then
// hands them to the application; at idle it updates its bars through
// their update handlers and its title from the document.
#pragma once

#include "platform/ui/CControlBar.h"
#include "platform/ui/CWnd.h"

#include <memory>
#include <vector>

class CDocument;
class CDocTemplate;
class CMenu;
class CPreviewView;
class CView;

struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd();
    ~CFrameWnd() override;

    // Creates the window with the title, menu and accelerators of the
    // resource id; the context names the view to make in it.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, CWnd* parent = nullptr,
                           CCreateContext* context = nullptr);
    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view);
    virtual CDocument* GetActiveDocument();

    // The menu bar shows menu (which stays the caller's); null removes it.
    BOOL SetMenu(CMenu* menu);
    CMenu* GetMenu() const { return m_pMenu; }
    void DrawMenuBar();
    BOOL LoadAccelTable(UINT resourceId);

    // Bars.
    void EnableDocking(DWORD style) {}
    void DockControlBar(CControlBar* bar);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    void FloatControlBar(CControlBar* bar, POINT point, DWORD style = 0);
    std::vector<CControlBar*> GetControlBars() const;
    // The bars' places as the toolkit records them, under the profile
    // section; a broken or outdated record is ignored.
    void SaveBarState(LPCSTR profileName) const;
    BOOL LoadBarState(LPCSTR profileName);
    virtual void RecalcLayout(BOOL notify = TRUE) {}

    virtual void OnUpdateFrameTitle(BOOL addToTitle);
    // Print preview: entering takes the menu and the accelerators away and
    // hides every control bar but the status bar, remembering what showed;
    // leaving gives them back. state is the preview.
    virtual void OnSetPreviewMode(BOOL preview, void* state);
    virtual void ActivateFrame(int showCommand = -1);
    void InitialUpdateFrame(CDocument* document, BOOL makeVisible);
    // Updates every bar's buttons and panes and the title (idle time).
    virtual void OnIdleUpdateCmdUI();
    // Whether a command is enabled now by its update handler (accelerators
    // and tests); a command nobody handles is not.
    BOOL IsCommandEnabled(UINT id);

    CString m_strTitle;
    // A frame made by a document template deletes itself once its window
    // is destroyed.
    BOOL m_bAutoDelete = TRUE;

    BOOL OnCmdMsg(UINT id, int code, void* extra) override;
    void OnClose() override;
    void OnInitMenuPopup(CMenu* popup, UINT index, BOOL sysMenu) override;
    void OnDropFiles(const std::vector<CString>& paths) override;
    void PostNcDestroy() override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    int OnCreate(LPCREATESTRUCT createStruct) override;
    virtual BOOL OnCreateClient(LPCREATESTRUCT createStruct, CCreateContext* context);
    CView* CreateView(CCreateContext* context);
    // Places the whole window, frame included, on place (screen pixels).
    void PlaceWholeWindow(const RECT& place);

    CMenu* m_pMenu = nullptr;
    std::unique_ptr<CMenu> m_defaultMenu;
    CView* m_pActiveView = nullptr;
    CCreateContext* m_pContext = nullptr;
    UINT m_nIDResource = 0;
    std::vector<CView*> m_views;  // made by CreateView, owned
    // What the print preview took away, given back when it ends.
    struct PreviewState {
        BOOL active = FALSE;
        CPreviewView* view = nullptr; // the preview showing, ended by a close
        CMenu* menu = nullptr;
        std::vector<CControlBar*> hiddenBars;
        std::vector<const void*> disabledShortcuts; // the accelerators turned off
    } m_previewState;
};

// Ends the program's event loop with the exit code once the current event
// is done.
void AfxPostQuitMessage(int exitCode);
// Whether a quit has been asked for and the program's loop has not ended
// yet.
BOOL AfxIsQuitPending();
// One turn of a nested message loop (a command's own GetMessage loop):
// waits for events and handles them. FALSE, without handling anything more,
// once a quit is pending: the request stays for the program's loop.
BOOL AfxPumpMessage();
// Forgets a pending quit once the loop it was meant for has ended.
void AfxClearQuitPending();
