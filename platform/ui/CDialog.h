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
    // Makes the dialog modeless from its template (templateId 0 keeps the
    // constructor's, parent null the constructor's) and initialises it;
    // it shows when the template's style has WS_VISIBLE. FALSE when the
    // template is missing. The window lives until DestroyWindow.
    BOOL Create(UINT templateId = 0, CWnd* parent = nullptr);
    BOOL DestroyWindow() override;
    BOOL IsModeless() const { return m_bModeless; }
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

    UINT GetTemplateId() const { return m_templateId; }
    // The pixels of a rectangle given in this dialog's units (made only).
    RECT MapDialogRect(const RECT& dialogUnits) const;

protected:
    virtual void DoDataExchange(CDataExchange* pDX) {}
    void OnClose() override;
    QWidget* CreateWidget(QWidget* parent) override;

private:
    BOOL CreateFromTemplate(const DialogTemplate& dialog);
    void CreateControl(const DialogControlTemplate& control);
    void DestroyDialogWindow();

    UINT m_templateId;
    CWnd* m_pParentWnd;
    int m_nModalResult = -1;
    bool m_bEnded = false;
    bool m_bModeless = false;
    int m_baseX = 0;  // pixels of 4 horizontal dialog units
    int m_baseY = 0;  // pixels of 8 vertical dialog units
    std::vector<std::unique_ptr<CWnd>> m_controls;
};

namespace vako::ui {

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
// Typing a text into an edit box (notified as typed).
void TypeDlgItemText(CDialog& dialog, UINT id, LPCSTR text);

} // namespace vako::ui
