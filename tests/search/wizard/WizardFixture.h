// The wizard on the sample bank: an installation whose settings name the
// bank and its disc folder, the toolkit offscreen, scripted dialogs and
// message boxes, and helpers that act on the pages as a user does.
#pragma once

#include "SearchTestSupport.h"

#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/ScreenPicture.h"
#include "search/wizard/DlgSelectBook.h"
#include "search/wizard/DlgSelectDaimonAuto.h"
#include "search/wizard/DlgSelectJoken.h"
#include "search/wizard/DlgSelectShomonAuto.h"
#include "search/wizard/RukoResourceIds.h"
#include "search/wizard/RukoResources.h"
#include "search/wizard/RukoSDlg.h"
#include "search/wizard/RukoSMain.h"
#include "search/wizard/WizardBars.h"

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

// A main dialog of a re-search run that starts on the first step (the
// re-search information itself is read by later steps).
class CResearchDlg : public CRukoSDlg {
public:
    bool IsResearch() const override { return true; }
    void RestoreFromResearchInfo() override { GoToStep(0); }
};

class WizardRun : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        // The preview library belongs to the installation: the manual
        // sub-question pages load it for their viewer.
        std::filesystem::copy_file(VAKO_TOVIKPV_LIBRARY, m_root + "/inst/libTovikPV.so");
        WriteMachineSettings(m_settings + "DiscPath=" + Bank() + "/disc\n");
        vako::qt::EnsureWidgetApplication();
        vako::qt::InstallScreenDC();
        vako::ui::RegisterFrameworkStrings();
    }
    void TearDown() override
    {
        CRukoSMain::SetReleaseObserver(nullptr);
        Installation::TearDown();
    }

    // Runs one fresh search whose main dialog is driven by step.
    int RunWizard(std::function<void(CRukoSDlg&)> step)
    {
        m_dialogs.QueueStep([step](CDialog& shown) {
            vako::ui::ProcessPendingEvents();
            step(static_cast<CRukoSDlg&>(shown));
        });
        return RunSearchProc(nullptr, nullptr, 3);
    }

    // The user picks a row of a list.
    static void PickRow(CListBox* list, int row)
    {
        ASSERT_NE(list, nullptr);
        list->SetCurSel(row);
        list->Notify(LBN_SELCHANGE);
    }
    static CDlgSelectBook& BookPage(CRukoSDlg& main) { return *static_cast<CDlgSelectBook*>(main.GetPage(0)); }
    static CDlgSelectJoken& ConditionsPage(CRukoSDlg& main)
    {
        return *static_cast<CDlgSelectJoken*>(main.GetPage(1));
    }
    static void Click(CDialog& dialog, UINT id) { vako::ui::ClickDlgItem(dialog, id); }
    // Ticks the first lesson of the table of contents.
    static void TickFirstLesson(CDlgSelectJoken& page)
    {
        CMultiLineList& list = page.GetContents();
        list.SetCaretIndex(0);
        list.ToggleCurrent();
    }
    // Lets the windows paint, then saves the screen into the file.
    static void SavePaintedScreen(const std::string& path)
    {
        for (int i = 0; i < 10; ++i) {
            vako::ui::ProcessPendingEvents();
            usleep(30000);
        }
        EXPECT_TRUE(vako::ui::SaveScreenPicture(path.c_str())) << path;
    }
    // Simple mode up to the output step: the first book and its first
    // lesson, the first two formats, every count the given text (the row's
    // available count when null), the pattern count typed unless it is 0.
    static void ReachSimpleOutputStep(CRukoSDlg& main, const char* count, int patterns)
    {
        PickRow(BookPage(main).GetList(), 0);
        main.GoToStep(1);
        TickFirstLesson(ConditionsPage(main));
        main.GoToStep(2);
        CListCtrl* formats = static_cast<CDlgSelectDaimonAuto*>(main.GetPage(2))->GetList();
        for (int row = 0; row < 2; ++row)
            formats->SetCheck(row, TRUE);
        main.GoToStep(3);
        auto& counts = *static_cast<CDlgSelectShomonAuto*>(main.GetPage(3));
        CEditableListCtrl& table = counts.GetTable();
        for (int row = 0; row < table.GetItemCount(); ++row)
            table.SetItemText(row, 2, count ? CString(count) : table.GetItemText(row, 1));
        counts.UpdateTotal();
        if (patterns > 0)
            vako::ui::TypeDlgItemText(counts, ruko::IDC_PATTERN_COUNT, std::to_string(patterns).c_str());
        main.GoToStep(4);
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& request : m_boxes.Shown())
            texts.push_back(request.text);
        return texts;
    }

    vako::ui::CScriptedDialogs m_dialogs;
};
