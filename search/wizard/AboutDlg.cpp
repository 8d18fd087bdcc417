#include "search/wizard/AboutDlg.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/Resources.h"
#include "search/PathManager.h"
#include "search/wizard/RukoResourceIds.h"

#include <cstdio>

using namespace ruko;

CAboutDlgBase::CAboutDlgBase(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void CAboutDlgBase::ReadVersionInfo()
{
    CPathManager* paths = CPathManager::Existing();
    m_fileVersion = paths ? paths->GetFileVersion() : CString();
    m_copyright = paths ? paths->GetCopyright() : CString();
}

CString CAboutDlgBase::MakeProductText(const CString& product, const CString& subject, const CString& fileVersion)
{
    // The parts start at 0, so a text that does not scan shows no version
    // instead of values left unset.
    int a = 0, b = 0, c = 0, d = 0;
    const int scanned = std::sscanf(fileVersion.str().c_str(), "%d, %d, %d, %d", &a, &b, &c, &d);
    CString line = product + "  " + subject;
    if (scanned >= 2) {
        CString version;
        version.Format("%d.%02d", a, b);
        line += "   Ver. " + version;
    }
    return line;
}

BOOL CAboutDlgBase::OnInitDialog()
{
    ReadVersionInfo();
    m_productText = MakeProductText(GetProductName(), GetSubjectName(), GetFileVersion());
    m_copyrightText = m_copyright;
    CDialog::OnInitDialog();
    m_link.SubclassDlgItem(GetLinkControlId(), this);
    const CString link = GetLinkText();
    m_link.SetURL(link);
    return TRUE;
}

void CAboutDlgBase::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, int(GetProductControlId()), m_productText);
    DDX_Text(pDX, int(GetCopyrightControlId()), m_copyrightText);
}

CAboutDlg::CAboutDlg(CWnd* parent) : CAboutDlgBase(IDD_ABOUT, parent) {}
CString CAboutDlg::GetProductName() { return vako::ui::LoadResourceString(IDS_PRODUCT); }
CString CAboutDlg::GetSubjectName() { return vako::ui::LoadResourceString(IDS_SUBJECT); }
CString CAboutDlg::GetLinkText() { return vako::ui::LoadResourceString(IDS_LINK); }
UINT CAboutDlg::GetProductControlId() { return IDC_ABOUT_PRODUCT; }
UINT CAboutDlg::GetCopyrightControlId() { return IDC_ABOUT_COPYRIGHT; }
UINT CAboutDlg::GetLinkControlId() { return IDC_ABOUT_LINK; }
