#include "platform/ui/DataExchange.h"

#include "platform/Exceptions.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CEdit.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog)
{
}

CWnd* CDataExchange::PrepareCtrl(int id)
{
    CWnd* control = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(UINT(id)) : nullptr;
    if (!control)
        throw CUserException();
    m_lastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

CWnd* CDataExchange::PrepareEditCtrl(int id)
{
    CWnd* control = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    if (m_lastControl) {
        m_lastControl->SetFocus();
        if (auto* edit = dynamic_cast<CEdit*>(m_lastControl); edit && m_bEditLastControl)
            edit->SetSel(0, -1);
    }
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    CWnd* control = pDX->PrepareEditCtrl(id);
    if (pDX->m_bSaveAndValidate)
        value = control->GetWindowText();
    else
        control->SetWindowText(value);
}

namespace {

// A whole number with optional blanks around it and an optional sign, as
// the framework's exchange reads one; FALSE for anything else.
bool ParseWholeNumber(const char* text, int& value)
{
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    value = static_cast<int>(number);
    return true;
}

} // namespace

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    CWnd* control = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        CString text;
        text.Format("%d", value);
        control->SetWindowText(text);
        return;
    }
    if (!ParseWholeNumber(control->GetWindowText(), value)) {
        vako::ui::RegisterFrameworkStrings();
        AfxMessageBox(vako::ui::LoadResourceString(AFX_IDP_PARSE_INT), MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index)
{
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    if (control.GetWidget())
        return;
    CWnd* item = pDX->PrepareCtrl(id);
    if (!control.SubclassWindow(item->GetSafeHwnd()))
        throw CUserException();
}
