// The search library's About box: the product line with the library's
// version, the copyright text of its version record and a link to the
// product's web page.
#pragma once

#include "platform/ui/CDialog.h"
#include "platform/ui/URLStatic.h"

class CAboutDlgBase : public CDialog {
public:
    CAboutDlgBase(UINT templateId, CWnd* parent);

    virtual void ReadVersionInfo();
    virtual CString GetFileVersion() const { return m_fileVersion; }
    virtual CString GetCopyright() const { return m_copyright; }
    virtual CString GetProductName() = 0;
    virtual CString GetSubjectName() = 0;
    virtual CString GetLinkText() = 0;
    virtual UINT GetProductControlId() = 0;
    virtual UINT GetCopyrightControlId() = 0;
    virtual UINT GetLinkControlId() = 0;

    // The product line for a file-version text "a, b, c, d": name, two
    // blanks, subject, "   Ver. " and a.bb; without the version when the
    // text does not hold two numbers.
    static CString MakeProductText(const CString& product, const CString& subject, const CString& fileVersion);

    BOOL OnInitDialog() override;
    const CString& GetProductText() const { return m_productText; }
    URLStatic& GetLink() { return m_link; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    URLStatic m_link;
    CString m_productText;
    CString m_copyrightText;
    CString m_fileVersion;
    CString m_copyright;
};

class CAboutDlg : public CAboutDlgBase {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
    CString GetProductName() override;
    CString GetSubjectName() override;
    CString GetLinkText() override;
    UINT GetProductControlId() override;
    UINT GetCopyrightControlId() override;
    UINT GetLinkControlId() override;
};
