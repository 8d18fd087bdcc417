// Command targets and command routing. A command (a menu item, a tool-bar
// button, an accelerator, a notification) carries a command id; targets
// register their handlers in a small table when they are constructed, and a
// target that cannot handle a command passes it along its route (view,
// document, frame, application). Update handlers receive a CCmdUI that
// enables, checks or renames whatever shows the command.
#pragma once

#include "platform/Object.h"
#include "platform/WinTypes.h"

#include <functional>
#include <string>
#include <vector>

class CCmdUI;
struct NMHDR;

// Codes of the routing: a command, its update, a control's notification
// (its code, as WM_COMMAND carries it), a WM_NOTIFY notification
// (CN_NOTIFY with the notification's code).
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;
constexpr int CN_NOTIFY = 0x4E0000;

// What a WM_NOTIFY handler receives.
struct AFX_NOTIFY {
    LRESULT* pResult = nullptr;
    NMHDR* pNMHDR = nullptr;
};

// The handlers of one target. The last registered that matches an id wins,
// so a subclass's handler (registered in its constructor, after its base's)
// takes the place of its base's.
class CCommandMap {
public:
    using Handler = std::function<void(UINT id)>;
    using UpdateHandler = std::function<void(CCmdUI* cmdUI)>;
    using NotifyHandler = std::function<void(NMHDR* header, LRESULT* result)>;

    void AddCommand(UINT first, UINT last, Handler handler);
    void AddUpdate(UINT first, UINT last, UpdateHandler handler);
    // code: a control notification, or CN_NOTIFY | a WM_NOTIFY code.
    void AddNotify(UINT id, int code, NotifyHandler handler);
    const Handler* FindCommand(UINT id) const;
    const UpdateHandler* FindUpdate(UINT id) const;
    const NotifyHandler* FindNotify(UINT id, int code) const;

private:
    template <class H>
    struct Entry {
        UINT first;
        UINT last;
        H handler;
    };
    std::vector<Entry<Handler>> m_commands;
    std::vector<Entry<UpdateHandler>> m_updates;
    struct NotifyEntry {
        UINT id;
        int code;
        NotifyHandler handler;
    };
    std::vector<NotifyEntry> m_notifies;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Handles the command (code CN_COMMAND), its update (code
    // CN_UPDATE_COMMAND_UI, extra the CCmdUI) or a notification (extra an
    // AFX_NOTIFY for CN_NOTIFY codes) by this target's table; TRUE when a
    // handler was found. Routing targets override it to try others too.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra);

    // Registration, for constructors.
    void MapCommand(UINT id, std::function<void()> handler);
    void MapCommandRange(UINT first, UINT last, std::function<void(UINT id)> handler);
    void MapUpdate(UINT id, std::function<void(CCmdUI*)> handler);
    void MapUpdateRange(UINT first, UINT last, std::function<void(CCmdUI*)> handler);
    // A control's notification sent with WM_COMMAND (CBN_SELCHANGE ...).
    void MapControl(UINT id, int code, std::function<void()> handler);
    // A WM_NOTIFY notification.
    void MapNotify(UINT id, UINT code, std::function<void(NMHDR*, LRESULT*)> handler);

    const CCommandMap& GetCommandMap() const { return m_commandMap; }

    // The wait cursor while a long operation runs.
    void BeginWaitCursor();
    void EndWaitCursor();

private:
    CCommandMap m_commandMap;
};

// What shows one command while its update handler runs: a menu item, a
// tool-bar button, a status-bar pane. The base records what the handler
// asked; the window layer's subclasses apply it.
class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    class CMenu* m_pMenu = nullptr;  // the menu of a menu item, else null
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);  // 0 off, 1 on, 2 indeterminate
    virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
    virtual void SetText(LPCSTR text);     // code page 932
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks target's route for the update handler of m_nID. Without one, a
    // command that nobody handles is disabled (when disableIfNoHandler),
    // and one with a handler but no update handler is enabled.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    // What the last handler asked (for tests and subclasses).
    BOOL IsEnabled() const { return m_bEnabled; }
    int GetCheck() const { return m_nCheck; }
    BOOL HasText() const { return m_bTextSet; }
    const char* GetText() const { return m_text.c_str(); }

protected:
    BOOL m_bEnabled = TRUE;
    int m_nCheck = 0;
    BOOL m_bTextSet = FALSE;
    std::string m_text;
};
