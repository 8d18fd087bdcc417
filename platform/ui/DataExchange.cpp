#include "platform/ui/DataExchange.h"

#include "platform/Exceptions.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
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

namespace {

// Tells the user the framework's message id (with up to two numbers) and
// ends the exchange on the control.
[[noreturn]] void RefuseValue(CDataExchange* pDX, UINT messageId, const CString& first = CString(),
                              const CString& second = CString())
{
    vako::ui::RegisterFrameworkStrings();
    CString text = vako::ui::LoadResourceString(messageId);
    text.Replace("%1", first);
    text.Replace("%2", second);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    pDX->Fail();
}

CString Number(long long value)
{
    CString text;
    text.Format("%lld", value);
    return text;
}

} // namespace

void DDX_Text(CDataExchange* pDX, int id, UINT& value)
{
    CWnd* control = pDX->PrepareEditCtrl(id);
    if (!pDX->m_bSaveAndValidate) {
        control->SetWindowText(Number(value));
        return;
    }
    int number = 0;
    if (!ParseWholeNumber(control->GetWindowText(), number) || number < 0)
        RefuseValue(pDX, AFX_IDP_PARSE_UINT);
    value = UINT(number);
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    auto* button = dynamic_cast<CButton*>(pDX->PrepareCtrl(id));
    if (!button)
        return;
    if (pDX->m_bSaveAndValidate)
        value = button->GetCheck() == BST_CHECKED ? 1 : 0;
    else
        button->SetCheck(value ? BST_CHECKED : BST_UNCHECKED);
}

void DDX_Radio(CDataExchange* pDX, int id, int& index)
{
    pDX->PrepareCtrl(id);
    auto* dialog = dynamic_cast<CDialog*>(pDX->m_pDlgWnd);
    if (!dialog)
        return;
    const std::vector<UINT> group = dialog->RadioGroupOf(UINT(id));
    if (pDX->m_bSaveAndValidate) {
        index = -1;
        for (size_t i = 0; i < group.size(); ++i) {
            if (dialog->IsDlgButtonChecked(int(group[i])) == BST_CHECKED) {
                index = int(i);
                break;
            }
        }
        return;
    }
    for (size_t i = 0; i < group.size(); ++i)
        dialog->CheckDlgButton(int(group[i]), int(i) == index ? BST_CHECKED : BST_UNCHECKED);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum)
{
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        RefuseValue(pDX, AFX_IDP_PARSE_INT_RANGE, Number(minimum), Number(maximum));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum)
{
    if (pDX->m_bSaveAndValidate && (value < minimum || value > maximum))
        RefuseValue(pDX, AFX_IDP_PARSE_INT_RANGE, Number(minimum), Number(maximum));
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

void DDX_CBString(CDataExchange* pDX, int id, CString& text)
{
    auto* combo = dynamic_cast<CComboBox*>(pDX->PrepareCtrl(id));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate) {
        const int index = combo->GetCurSel();
        text = CString();
        if (index >= 0)
            combo->GetLBText(index, text);
    } else {
        combo->SetCurSel(combo->FindStringExact(-1, text));
    }
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    if (control.GetWidget())
        return;
    CWnd* item = pDX->PrepareCtrl(id);
    if (!control.SubclassWindow(item->GetSafeHwnd()))
        throw CUserException();
}
