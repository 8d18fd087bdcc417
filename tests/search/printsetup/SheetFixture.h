// The sheets on the toolkit offscreen, their templates and pictures
// registered, driven by scripted steps as a user would.
#pragma once

#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/CSpinButtonCtrl.h"
#include "platform/ui/Resources.h"
#include "search/printsetup/PrintSetupResources.h"

#include <gtest/gtest.h>

#include <string>

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        vako::ui::RegisterFrameworkStrings();
        static const bool registered = [] {
            ruko::RegisterPrintSetupResources();
            return true;
        }();
        (void)registered;
    }

    // The page of the sheet at index, made as a click on its tab would.
    static CPropertyPage& ShowPage(CPropertySheet& sheet, int index)
    {
        sheet.SetActivePage(index);
        return *sheet.GetPage(index);
    }
    static std::string Text(CDialog& page, UINT id)
    {
        CWnd* control = page.GetDlgItem(id);
        return control ? std::string(control->GetWindowText()) : "<none>";
    }
    static std::pair<int, int> SpinRange(CDialog& page, UINT id)
    {
        int lower = -1, upper = -1;
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(page.GetDlgItem(id)))
            spin->GetRange(lower, upper);
        return {lower, upper};
    }

    vako::ui::CScriptedDialogs m_dialogs;
};
