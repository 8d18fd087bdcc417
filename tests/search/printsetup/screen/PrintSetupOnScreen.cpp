// The page setup and layout of a print from the wizard to the editor, as
// real windows under a virtual X display, on the sample bank: on the output
// step the user sets B4 landscape and four margins in the page-setup sheet
// and one answer-column boundary for all main questions in the layout
// sheet, then finishes with output to the editor. The print handed to the
// editor must carry those values in its page settings and read back with
// them through the editor's import; the real editor program opens it and
// its own page-setup sheet shows them. Pictures of every sheet page, the
// editor's frame and its page-setup sheet are saved into VAKO_SCREEN_OUT.
//
// Environment: VAKO_SCREEN_OUT (the pictures' folder), VAKO_EDITOR_PROGRAM
// (the editor), VAKO_SCREEN_GRAB (the screen grabber), VAKO_EDITOR_CHECK
// (the script that drives the editor's window).
#include "WizardFixture.h"

#include "editor/CTovikDoc.h"
#include "model/CDrawingResources.h"
#include "model/CEditPrint.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/ScreenPicture.h"
#include "search/printgen/QvpFormatReader.h"
#include "search/printsetup/CPropSheetFieldConfig.h"
#include "search/printsetup/CPropSheetPageConfig.h"
#include "search/printsetup/PrintSetupResourceIds.h"
#include "search/wizard/DlgSelectDaimonAuto.h"
#include "search/wizard/DlgSelectShomonAuto.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace ruko;

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

class PrintSetupOnScreen : public WizardRun {
protected:
    void SetUp() override
    {
        m_out = Env("VAKO_SCREEN_OUT");
        m_editor = Env("VAKO_EDITOR_PROGRAM");
        if (m_out.empty() || m_editor.empty())
            GTEST_SKIP() << "VAKO_SCREEN_OUT or VAKO_EDITOR_PROGRAM names nothing";
        fs::create_directories(m_out);
        WizardRun::SetUp();
        InstallEditor();
    }
    void TearDown() override
    {
        // The editor this test started, by its own process id.
        std::ifstream pidFile(m_root + "/editor.pid");
        pid_t pid = 0;
        if (pidFile >> pid && pid > 0)
            kill(pid, SIGTERM);
        WizardRun::TearDown();
    }
    // The editor of the settings: keeps a copy of the print it is given
    // and its process id, then becomes the real editor on its own profile.
    void InstallEditor()
    {
        fs::create_directories(m_root + "/editor");
        fs::create_directories(m_root + "/opened");
        const std::string path = m_root + "/editor/vako";
        std::ofstream(path) << "#!/bin/sh\n"
                            << "cp \"$2\" \"" << m_root << "/opened/print.qvp\"\n"
                            << "echo $$ > \"" << m_root << "/editor.pid\"\n"
                            << "export HOME=\"" << m_root << "/home\" XDG_DATA_HOME=\"" << m_root << "/data\"\n"
                            << "exec \"" << m_editor << "\" \"$@\"\n";
        chmod(path.c_str(), 0700);
    }
    void Save(const char* name) { SavePaintedScreen(m_out + "/" + name); }
    static CPropertyPage& Show(CPropertySheet& sheet, int index)
    {
        sheet.SetActivePage(index);
        return *sheet.GetPage(index);
    }

    std::string m_out;
    std::string m_editor;
};

TEST_F(PrintSetupOnScreen, PaperMarginsAndLayoutReachTheEditor)
{
    m_dialogs.QueueStep([this](CDialog& shown) {
        vako::ui::ProcessPendingEvents();
        auto& main = static_cast<CRukoSDlg&>(shown);
        ReachSimpleOutputStep(main, "1", 0);
        Save("1-output-step.png");
        Click(*main.GetPage(4), IDC_PAGE_SETUP);
        Click(*main.GetPage(4), IDC_LAYOUT_SETUP);
        main.GoToStep(5);
        main.CloseWizard();
    });
    m_dialogs.QueueStep([this](CDialog& shown) {
        auto& sheet = dynamic_cast<CPropSheetPageConfig&>(shown);
        CPropertyPage& paper = Show(sheet, 0);
        vako::ui::SelectDlgItem(paper, ruko::IDC_FORMAT_PAPER, 1);
        Click(paper, ruko::IDC_FORMAT_LANDSCAPE);
        Save("2-page-setup-paper.png");
        CPropertyPage& margins = Show(sheet, 1);
        vako::ui::TypeDlgItemText(margins, ruko::IDC_MARGIN_TOP, "25");
        vako::ui::TypeDlgItemText(margins, ruko::IDC_MARGIN_BOTTOM, "15");
        vako::ui::TypeDlgItemText(margins, ruko::IDC_MARGIN_LEFT, "20");
        vako::ui::TypeDlgItemText(margins, ruko::IDC_MARGIN_RIGHT, "30");
        Save("3-page-setup-margins.png");
        Click(sheet, IDOK);
    });
    m_dialogs.QueueStep([this](CDialog& shown) {
        auto& sheet = dynamic_cast<CPropSheetFieldConfig&>(shown);
        EXPECT_EQ(sheet.GetPageCount(), 3);
        Save("4-layout-pattern.png");
        // "パターン２" shows its picture; the print keeps question order.
        vako::ui::SelectDlgItem(*sheet.GetPage(0), ruko::IDC_SEQUENCE_PATTERN, 2);
        EXPECT_EQ(sheet.m_sequencePage.GetShownPicture(), 21005u);
        Save("4-layout-pattern-2.png");
        vako::ui::SelectDlgItem(*sheet.GetPage(0), ruko::IDC_SEQUENCE_PATTERN, 0);
        Show(sheet, 1);
        Save("5-layout-visibility.png");
        auto& layout = dynamic_cast<CPropPageFieldLayout&>(Show(sheet, 2));
        Click(layout, ruko::IDC_LAYOUT_ALL);
        layout.SingleSlider().Slider().MoveThumb(7);
        Save("6-layout-widths.png");
        Click(layout, ruko::IDC_LAYOUT_EACH);
        layout.SliderList().GetRow(1)->CheckBox().SetCheck(BST_UNCHECKED);
        layout.SliderList().GetRow(1)->OnCheckClicked();
        Save("7-layout-widths-each.png");
        Click(layout, ruko::IDC_LAYOUT_ALL);
        Click(sheet, IDOK);
    });
    RunSearchProc(nullptr, nullptr, 3);
    for (const std::string& text : MessageTexts())
        ADD_FAILURE() << text;

    // The print as the editor was given it.
    const std::string print = m_root + "/opened/print.qvp";
    for (int i = 0; i < 100 && !fs::exists(m_root + "/editor.pid"); ++i)
        usleep(100000);
    ASSERT_TRUE(fs::exists(print));
    PageFormat format;
    QvpFormatReader reader;
    int parts = 0;
    ASSERT_GE(reader.CountParts(print.c_str(), &parts, nullptr, nullptr), 0);
    std::vector<PartLayout> layouts(static_cast<size_t>(parts));
    ASSERT_GE(reader.ReadAll(print.c_str(), &format, layouts.data(), parts), 0);
    EXPECT_EQ(format.paperSize, 1);
    EXPECT_EQ(format.orientation, 1);
    EXPECT_EQ(format.marginTop, 25);
    EXPECT_EQ(format.marginBottom, 15);
    EXPECT_EQ(format.marginLeft, 20);
    EXPECT_EQ(format.marginRight, 30);
    // One boundary at 70 % for all: B4 landscape, 364 - 20 - 30 = 314 mm,
    // the question part 20 + 274 * 70 / 100 = 211 mm.
    int widths = 0;
    for (const PartLayout& part : layouts) {
        if (part.subNo != 0 && part.part == 0) {
            EXPECT_EQ(part.width, 211);
            ++widths;
        } else if (part.subNo != 0 && part.part == 1) {
            EXPECT_EQ(part.width, 103);
        }
    }
    EXPECT_GT(widths, 0);

    // The editor's import reads the page as set.
    vako::qt::InstallPictureCodec();
    InitDrawingResources();
    {
        CTovikDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(print.c_str()));
        const SIZE page = doc.GetPrint()->GetPageSize();
        const RECT margins = doc.GetPrint()->GetMargins();
        EXPECT_EQ(page.cx, 36400);
        EXPECT_EQ(page.cy, 25700);
        EXPECT_EQ(margins.left, 2000);
        EXPECT_EQ(margins.top, 2500);
        EXPECT_EQ(margins.right, 3000);
        EXPECT_EQ(margins.bottom, 1500);
    }

    // The real editor on the display: its frame and its page-setup sheet.
    const std::string check = Env("VAKO_EDITOR_CHECK");
    if (check.empty())
        return;
    const std::string command = "bash '" + check + "' '" + Env("VAKO_SCREEN_GRAB") + "' '" + m_out + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

} // namespace
