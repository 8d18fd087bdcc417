// The splash window shown while the library makes its services and while
// the wizard builds its pages: a modeless window holding one picture, sized
// to the picture around its own centre.
#pragma once

#include "platform/GdiObject.h"
#include "platform/ui/CDialog.h"

class CMDlgSplashBase : public CDialog {
public:
    CMDlgSplashBase();
    ~CMDlgSplashBase() override;

    // Makes and shows the window over parent (none: on its own) and paints
    // it at once.
    virtual BOOL Create(CWnd* parent);
    virtual UINT GetBitmapId() = 0;
    virtual BOOL LoadPicture();
    virtual void FitToPicture();

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    CWnd* GetParentWindow() const { return m_parentWindow; }

private:
    using CDialog::Create;
    CWnd* m_parentWindow = nullptr;
    CBitmap m_bitmap;
};

class CMDlgSplash : public CMDlgSplashBase {
public:
    UINT GetBitmapId() override;
};
