// Dialogs made from a registered template (DialogTemplate.h). DoModal makes
// the window and its controls, converting dialog units by the template's
// font, calls OnInitDialog, runs the window modally until EndDialog and
// returns the value given to EndDialog (-1 when the template is missing).
// The buttons' commands reach the dialog's command table: IDOK runs OnOK,
// IDCANCEL (also Escape and the close box) OnCancel; a subclass maps its own
// buttons with MapCommand. Data moves between members and controls in
// DoDataExchange (DataExchange.h), called by UpdateData.
//
// Tests drive dialogs without a modal loop: a CScriptedDialogs installed
// runs one step per DoModal on the dialog, made and initialised, while it
// shows; the steps set controls and press buttons as a user would.
#pragma once

#include "platform/ui/CWnd.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

class CDataExchange;

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual int DoModal();
    // A modeless dialog from the template: a window of its own, or with
    // DS_CONTROL a child of parent's window (a form or a page). A window
    // of its own shows only when the template says WS_VISIBLE; any other
    // waits for ShowWindow. FALSE when the template is missing.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // The same inside a plain host widget (a page of a property sheet).
    BOOL CreateInHost(QWidget* host);
    BOOL DestroyWindow() override;
    // Fills the controls from the members (UpdateData(FALSE)); TRUE.
    virtual BOOL OnInitDialog();
    // OK: the controls' values into the members; the dialog ends with IDOK
    // when they are valid.
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);

    // Between members and controls: TRUE saves the controls' values into
    // the members (checking them), FALSE shows the members. FALSE when a
    // value was refused (the user has been told).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    void SetDlgItemText(int id, LPCSTR text);
    int GetDlgItemText(int id, CString& text) const;
    // Check boxes and radio buttons.
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    // Checks id and clears the other buttons of first..last.
    void CheckRadioButton(int first, int last, int id);
    // The ids of the radio buttons of the group that id belongs to, in
    // template order (a group runs from a control with WS_GROUP to the next
    // one); empty when id is no radio button.
    std::vector<UINT> RadioGroupOf(UINT id) const;
    // The window's new size in pixels; its top-left corner stays. A dialog
    // whose template has WS_THICKFRAME can be resized by the user down to
    // the size OnGetMinMaxInfo gives; a child dialog made with Create takes
    // any size its parent gives it.
    void ResizeWindow(int width, int height);
    // The focus to the next (or previous) control in the tab order.
    void NextDlgCtrl(BOOL previous = FALSE);
    // The control that takes the focus after (or before) this one in the
    // tab order: enabled, shown and able to take the focus; null when none.
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;
    void EnableDlgItem(int id, BOOL enable);
    void ShowDlgItem(int id, BOOL show);

    UINT GetTemplateId() const { return m_templateId; }
    // F1 in a dialog that is a window of its own goes to the program's
    // dialog help (SetDialogHelp), with the dialog's template id.
    BOOL PreTranslateMessage(MSG* message) override;
    // The pixels of a rectangle given in this dialog's units (made only).
    RECT MapDialogRect(const RECT& dialogUnits) const;
    // The face and height of the template's font, the font the dialog's
    // controls are made with; FALSE before the window exists.
    BOOL GetTemplateFont(LOGFONTA& face) const;

protected:
    virtual void DoDataExchange(CDataExchange* pDX) {}
    void OnClose() override;
    QWidget* CreateWidget(QWidget* parent) override;
    // The template DoModal and Create make the window from.
    virtual const DialogTemplate* GetDialogTemplate() const;
    // A radio button the user clicked takes the check from its group.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL IsModeless() const { return m_bModeless; }

private:
    BOOL CreateFromTemplate(const DialogTemplate& dialog, QWidget* owner, bool child, bool inHost = false);
    void CreateControl(const DialogControlTemplate& control);
    void DestroyDialogWindow();

    struct ControlEntry {
        UINT id;
        DialogControlKind kind;
        int group;  // the index of the control that starts its group
    };
    std::vector<ControlEntry> m_entries;
    bool m_bModeless = false;
    bool m_bSizable = false;

    UINT m_templateId;
    CWnd* m_pParentWnd;
    int m_nModalResult = -1;
    bool m_bEnded = false;
    int m_baseX = 0;  // pixels of 4 horizontal dialog units
    int m_baseY = 0;  // pixels of 8 vertical dialog units
    std::vector<std::unique_ptr<CWnd>> m_controls;
};

namespace vako::ui {

// What F1 in a dialog opens: the program's guide at the dialog's page. It
// is given the dialog's template id and says whether it handled the key.
// Null (the default) leaves F1 to the dialog.
void SetDialogHelp(std::function<bool(UINT templateId)> help);

// What runs a made dialog in place of the modal loop.
class CDialogDriver {
public:
    virtual ~CDialogDriver() = default;
    // Returns when done; a dialog still open then is cancelled.
    virtual void Drive(CDialog& dialog) = 0;
};
// Null restores the modal loop.
void SetDialogDriver(CDialogDriver* driver);

// Tests: each DoModal runs the next step; with none left it is cancelled.
// Records the template id of every dialog shown.
class CScriptedDialogs : public CDialogDriver {
public:
    CScriptedDialogs();   // installs itself
    ~CScriptedDialogs() override;  // restores the previous driver
    CScriptedDialogs(const CScriptedDialogs&) = delete;
    CScriptedDialogs& operator=(const CScriptedDialogs&) = delete;

    void QueueStep(std::function<void(CDialog&)> step) { m_steps.push_back(std::move(step)); }
    const std::vector<UINT>& Shown() const { return m_shown; }
    void Drive(CDialog& dialog) override;

private:
    CDialogDriver* m_previous;
    std::deque<std::function<void(CDialog&)>> m_steps;
    std::vector<UINT> m_shown;
};

// A user's actions on a dialog's controls: a click of a button (nothing
// when it is disabled); a choice in a combo box, notified as the user's.
void ClickDlgItem(CDialog& dialog, UINT id);
void SelectDlgItem(CDialog& dialog, UINT id, int index);
// Typing a text into an edit box or an editable combo box (notified as
// typed).
void TypeDlgItemText(CDialog& dialog, UINT id, LPCSTR text);
// A click on an up-down control's arrow: +1 up, -1 down.
void ClickSpinArrow(CDialog& dialog, UINT id, int delta);

} // namespace vako::ui
