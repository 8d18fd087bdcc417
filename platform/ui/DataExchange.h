// Dialog data exchange: a dialog's DoDataExchange lists its members and the
// controls they show; UpdateData runs it in one direction. Saving checks
// the values: a refused one is told to the user, its control gets the focus
// and the exchange stops (UpdateData returns FALSE).
#pragma once

#include "platform/AnsiString.h"
#include "platform/WinTypes.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate;  // TRUE: controls to members
    CWnd* m_pDlgWnd;

    // The control of an id, remembered as the one a failure focuses; the
    // exchange fails when the dialog has none.
    CWnd* PrepareCtrl(int id);
    CWnd* PrepareEditCtrl(int id);
    // Focuses the last prepared control (an edit box's text selected) and
    // ends the exchange.
    [[noreturn]] void Fail();

private:
    CWnd* m_lastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
};

// An edit box's or static's text.
void DDX_Text(CDataExchange* pDX, int id, CString& value);
// A whole number typed in an edit box; anything else is refused with the
// framework's message.
void DDX_Text(CDataExchange* pDX, int id, int& value);
// A whole number of 0 or more; anything else is refused.
void DDX_Text(CDataExchange* pDX, int id, UINT& value);
// A check box: 1 checked, 0 not.
void DDX_Check(CDataExchange* pDX, int id, int& value);
// The radio group that starts at id: the index of the checked button
// (-1 none); showing -1 clears them all.
void DDX_Radio(CDataExchange* pDX, int id, int& index);
// Range checks after a DDX_Text: a value outside refuses the exchange with
// the framework's message.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum);
// A combo box's selected index (-1 none).
void DDX_CBIndex(CDataExchange* pDX, int id, int& index);
// A drop-down list's selected text; showing selects the item of exactly
// that text (none when no item has it).
void DDX_CBString(CDataExchange* pDX, int id, CString& text);
// Makes control the window object of the dialog's control: from then on
// the control's events reach it. Done once, the first time.
void DDX_Control(CDataExchange* pDX, int id, CWnd& control);
