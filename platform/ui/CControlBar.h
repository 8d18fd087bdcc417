// Control bars: tool bars, the status bar and other bars that the frame
// docks at its edges. Bars are updated at idle time through CCmdUI: each
// button or pane asks the frame's command route for its state.
#pragma once

#include "platform/ui/CWnd.h"

#include <string>
#include <vector>

class CFrameWnd;
class QToolBar;

// Bar styles.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0400;
constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
// Button styles.
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;
// Bar window ids.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
// The message pane's text while nothing else is shown.
constexpr UINT kIdleMessage = 0xE001;

class CControlBar : public CWnd {
public:
    CControlBar();
    ~CControlBar() override;

    // Creates a bar that holds no buttons (a bar drawn by its subclass).
    BOOL CreateBar(CWnd* parent, DWORD style, UINT id, LPCSTR title);
    void EnableDocking(DWORD style);
    // The bar's fixed size across its length: the height of a bar along
    // the top or bottom, the width of one along the left or right.
    void SetFixedThickness(int pixels, BOOL vertical);
    DWORD GetBarStyle() const { return m_dwBarStyle; }
    void SetBarStyle(DWORD style) { m_dwBarStyle = style; }
    // Updates the bar's buttons or panes through target's command route.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {}
    CFrameWnd* GetDockingFrame() const;
    // Commands and notifications the bar does not handle go to its frame.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    DWORD m_dwBarStyle = 0;
};

class CToolBar : public CControlBar {
public:
    CToolBar();
    ~CToolBar() override;

    BOOL CreateEx(CWnd* parent, DWORD toolBarStyle, DWORD style, RECT borders = {}, UINT id = AFX_IDW_TOOLBAR);
    BOOL Create(CWnd* parent, DWORD style, UINT id = AFX_IDW_TOOLBAR);
    // Loads the buttons and their pictures from a registered tool bar.
    BOOL LoadToolBar(UINT resourceId);
    // Replaces the pictures with another registered tool bar's, by image.
    BOOL LoadBitmap(UINT resourceId);
    void SetHeight(int height);

    int GetCount() const { return int(m_buttons.size()); }
    UINT GetItemID(int index) const;
    int CommandToIndex(UINT id) const;
    void GetItemRect(int index, LPRECT rect) const;  // bar client coordinates
    UINT GetButtonStyle(int index) const;
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    // A separator with a width (style TBBS_SEPARATOR) reserves room for a
    // control; SetButtonControl puts a child window there.
    void SetButtonInfo(int index, UINT id, UINT style, int imageOrWidth);
    void SetButtonControl(int index, CWnd* control);
    BOOL DeleteButton(int index);
    // The picture of an image as an icon the caller owns.
    HICON ExtractIcon(int image) const;
    int GetImageIndex(int index) const { return index >= 0 && index < GetCount() ? m_buttons[index].image : -1; }
    // The toolkit's bar.
    QToolBar* GetToolkitBar() const;

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

private:
    struct Button {
        UINT id = 0;
        UINT style = TBBS_BUTTON;
        int image = -1;
        int width = 0;
        void* action = nullptr;  // the toolkit's action
    };
    void Rebuild();

    std::vector<Button> m_buttons;
    UINT m_nResourceId = 0;
    UINT m_nBitmapId = 0;
    int m_nHeight = 0;
};

class CStatusBar : public CControlBar {
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT id = AFX_IDW_STATUS_BAR);
    // Panes: 0 ids the message pane (id 0); each other pane's string sizes
    // it and is shown while its update handler enables it.
    BOOL SetIndicators(const UINT* ids, int count);
    int CommandToIndex(UINT id) const;
    UINT GetItemID(int index) const;
    BOOL SetPaneText(int index, LPCSTR text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    int GetCount() const { return int(m_panes.size()); }
    BOOL IsPaneEnabled(int index) const;

    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    struct Pane {
        UINT id = 0;
        void* label = nullptr;  // the toolkit's label
        std::string text;
        bool enabled = true;
    };
    std::vector<Pane> m_panes;
};
