#include "search/wizard/DlgSelectBook.h"

#include "platform/ui/CListBox.h"
#include "search/MdbController.h"
#include "search/WizardDataStorage.h"
#include "search/wizard/RukoResourceIds.h"
#include "search/wizard/RukoSDlg.h"

using namespace ruko;

CDlgSelectBook::CDlgSelectBook(CWnd* parent) : CSelectDlgConcreteBase(IDD_SELECT_BOOK, parent)
{
    MapControl(IDC_BOOK_LIST, LBN_SELCHANGE, [this] { OnSelectionChange(); });
}

CListBox* CDlgSelectBook::GetList() const { return dynamic_cast<CListBox*>(GetDlgItem(IDC_BOOK_LIST)); }

CWizardDataStorageBase* CDlgSelectBook::CreateStorage() { return new CWDSSelectBook; }

int CDlgSelectBook::LoadFromStorage()
{
    CMdbControllerBase* db = GetDatabase();
    CListBox* list = GetList();
    _RecordsetPtr rs;
    if (!db || !list || !db->OpenTable(rs, CString(), 10, 0, 1))
        return -2;
    list->ResetContent();
    for (; !rs->IsEOF(); rs->MoveNext()) {
        const int row = list->AddString(rs->GetCollect("M10SYSKNM").ToAnsi().c_str());
        list->SetItemData(row, ULONG_PTR(rs->GetCollect("M10SKEY").LowWord()));
    }
    rs->Close();
    const int book = static_cast<CWDSSelectBook*>(GetStorage())->GetBook();
    for (int row = 0; row < list->GetCount(); ++row) {
        if (int(SHORT(list->GetItemData(row))) == book) {
            list->SetCurSel(row);
            m_currentIndex = row;
            break;
        }
    }
    UpdateComplete();
    return -1;
}

int CDlgSelectBook::SaveToStorage()
{
    CListBox* list = GetList();
    const int row = list ? list->GetCurSel() : LB_ERR;
    if (row == LB_ERR)
        return -2;
    static_cast<CWDSSelectBook*>(GetStorage())->SetBook(int(SHORT(list->GetItemData(row))));
    return -1;
}

void CDlgSelectBook::UpdateComplete()
{
    CListBox* list = GetList();
    const int complete = list && list->GetCurSel() != LB_ERR ? 1 : 0;
    SetComplete(complete);
    if (CMainDlgBase* main = GetMainDlg())
        main->SetPageComplete(GetPageNumber(), complete);
}

void CDlgSelectBook::OnSelectionChange()
{
    CListBox* list = GetList();
    const int row = list->GetCurSel();
    if (row == m_currentIndex)
        return;
    auto* main = dynamic_cast<CRukoSDlg*>(GetMainDlg());
    if (!main || main->ConfirmBookChange()) {
        m_currentIndex = row;
        UpdateComplete();
    } else {
        list->SetCurSel(m_currentIndex);
    }
}

void CDlgSelectBook::LayoutControls()
{
    RECT client, rect;
    GetClientRect(&client);
    if (!GetControlRect(IDC_BOOK_LIST, rect))
        return;
    GrowControl(IDC_BOOK_LIST, client.right - 20 - rect.right, client.bottom - 20 - rect.bottom);
}
