// The wizard's frame: the child dialogs placed in the main dialog's client
// area (CChildDlgBase), the pages on the right (CSelectDlgBase) and the
// bars (CWizardDlgBase), and the singleton that makes each of them once
// per run.
#pragma once

#include "platform/GdiObject.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CHoverBitmapButton.h"

#include <memory>
#include <vector>

class CMainDlgBase;
class CMdbControllerBase;
class CWizardDataStorageBase;
class CEdit;

// The wizard's failures that end a run: the user has been told; the run
// object ends the call with result 0 instead of ending the caller's
// process, which may be the editor with an unsaved worksheet.
struct CWizardFatalError {};

// One page or bar per run: made by the first GetInstance; the pointer is
// cleared when the object is deleted, so the next run of a library that
// stays loaded makes a new one.
template <class Child>
class CWizardSingleton {
public:
    static Child* GetInstance(CWnd* parent)
    {
        if (!s_instance)
            s_instance = new Child(parent);
        return s_instance;
    }
    static Child* Existing() { return s_instance; }

protected:
    CWizardSingleton() = default;
    ~CWizardSingleton()
    {
        if (s_instance == static_cast<Child*>(this))
            s_instance = nullptr;
    }

private:
    static inline Child* s_instance = nullptr;
};

class CChildDlgBase : public CDialog {
public:
    CChildDlgBase(UINT templateId, CWnd* parent);
    ~CChildDlgBase() override;

    // Makes the modeless window from the template, a child of the parent.
    virtual BOOL Create();
    // Unless placed, moves the window to GetPlacementRect and repaints.
    virtual void PlaceInParent();
    virtual void ClearPlaced() { m_placed = FALSE; }
    virtual BOOL IsPlaced() const { return m_placed; }
    virtual void ShowMessage(LPCSTR text);
    virtual RECT GetInitialRect() = 0;
    virtual RECT GetPlacementRect() = 0;
    virtual RECT GetParentClientRect();
    virtual void SetPlaced() { m_placed = TRUE; }
    virtual void LayoutControls() = 0;
    // The control's right and bottom edges move by dx and dy.
    virtual void GrowControl(UINT id, int dx, int dy);
    virtual void MoveControl(UINT id, int dx, int dy);
    // The control's rectangle in client coordinates; FALSE for id 0 or a
    // missing control.
    virtual BOOL GetControlRect(UINT id, RECT& rect);
    virtual UINT GetCaptionId() = 0;
    // Says that memory ran out and ends the run (CWizardFatalError).
    void FatalMemoryError();

    BOOL OnInitDialog() override;
    // Enter and Esc inside a page or bar close nothing.
    void OnOK() override {}
    void OnCancel() override {}
    void OnSize(UINT type, int cx, int cy) override;

    CWnd* GetParentWindow() const { return m_parentWindow; }
    CMainDlgBase* GetMainDlg() const;

private:
    using CDialog::Create;
    CWnd* m_parentWindow;
    UINT m_childTemplateId;
    BOOL m_placed = FALSE;
};

class CSelectDlgBase : public CChildDlgBase {
public:
    CSelectDlgBase(UINT templateId, CWnd* parent);
    ~CSelectDlgBase() override;

    virtual int GetPageNumber() const { return m_pageNumber; }
    virtual void SetPageNumber(int number) { m_pageNumber = number; }
    virtual int IsComplete() const { return m_complete; }
    // Fill the controls from the storage, and write them into it.
    virtual int LoadFromStorage() = 0;
    virtual int SaveToStorage() { return -1; }
    virtual CWizardDataStorageBase* GetStorage() const { return m_storage.get(); }
    virtual void SetComplete(int complete) { m_complete = complete; }
    // Keeps the page's controls and text at their size in pixels on a screen
    // of another resolution than 96 dots per inch.
    virtual void ScaleForScreen();
    virtual int CheckNumberEdit(UINT id, int minimum, int maximum);
    virtual int CheckNumberEditWindow(CEdit* edit, int minimum, int maximum);
    virtual CWizardDataStorageBase* CreateStorage() { return nullptr; }
    virtual void ScaleRect(RECT& rect, int resolution);

    RECT GetInitialRect() override { return GetPlacementRect(); }
    RECT GetPlacementRect() override;
    BOOL OnInitDialog() override;

    // The screen's resolution ScaleForScreen reads (tests set another).
    static void SetScreenResolutionForTesting(int dotsPerInch);
    // The page's font height after scaling (0 before).
    int GetScaledFontHeight() const { return m_scaledFontHeight; }

private:
    std::unique_ptr<CWizardDataStorageBase> m_storage;
    int m_pageNumber = 0;
    int m_complete = 0;
    int m_scaledFontHeight = 0;
};

class CSelectDlgConcreteBase : public CSelectDlgBase {
public:
    using CSelectDlgBase::CSelectDlgBase;
    UINT GetCaptionId() override;
    BOOL OnInitDialog() override;
    CMdbControllerBase* GetDatabase() const { return m_database; }

private:
    CMdbControllerBase* m_database = nullptr;
};

class CWizardDlgBase : public CChildDlgBase {
public:
    CWizardDlgBase(UINT templateId, CWnd* parent);
    ~CWizardDlgBase() override;

    virtual void SetStep();
    virtual void SetReachable();
    virtual int GetStep() const { return m_step; }
    virtual int GetReachable() const { return m_reachable; }
    virtual int AskMainStep() = 0;
    virtual int AskMainReachable() = 0;
    virtual void UnmarkStep() = 0;
    virtual void MarkStep() = 0;
    virtual void RefreshEnabling() = 0;
    // Opens the help file at its default topic.
    virtual void Help();
    virtual COLORREF GetBackColor() = 0;
    virtual HoverBitmapSet GetButtonBitmaps(int number) = 0;
    virtual void CreateButtons();
    virtual void PlaceButtons() = 0;
    virtual int GetButtonCount() = 0;
    virtual UINT GetButtonId(int number) = 0;
    virtual void DeleteButtons();
    virtual UINT GetBackBitmapId() = 0;

    BOOL OnInitDialog() override;
    void OnPaint() override;
    void OnDestroy() override;
    RECT GetInitialRect() override { return GetPlacementRect(); }

    CHoverBitmapButton* GetButton(int number) const;

protected:
    int m_step = 0;
    int m_reachable = 0;

private:
    std::vector<std::unique_ptr<CHoverBitmapButton>> m_buttons;
    CBitmap m_background;
    COLORREF m_backColor = 0;
};

class CWizardDlgConcreteBase : public CWizardDlgBase {
public:
    using CWizardDlgBase::CWizardDlgBase;
    int AskMainStep() override;
    int AskMainReachable() override;
    UINT GetCaptionId() override;
};
