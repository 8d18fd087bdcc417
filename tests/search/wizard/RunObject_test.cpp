// One call of the library: what it makes and releases, in which order, and
// what the caller gets back when the wizard is closed or something fails.
#include "WizardFixture.h"

#include "platform/ui/Shell.h"
#include "search/PathManager.h"
#include "search/wizard/WizardFrame.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace {

const std::vector<std::string> kReleaseOrder = {
    "main dialog",          "unregistered-question manager", "automatic question-list generator",
    "word-duplication checker", "print-format manager",      "search information",
    "print-data generator", "SQL statement processor",       "path manager",
    "database controller"};

TEST_F(WizardRun, ClosingAFreshSearchAtOnceGivesOneAndReleasesEveryServiceInOrder)
{
    std::vector<std::string> released;
    CRukoSMain::SetReleaseObserver([&](const char* name) {
        released.push_back(name);
        if (std::string(name) == "path manager") {
            // The path manager goes before the database controller.
            EXPECT_NE(CMdbController::Existing(), nullptr);
        }
    });
    const int result = RunWizard([](CRukoSDlg& main) {
        EXPECT_EQ(main.GetWindowText(), "ソルヴァロ - 英語");
        EXPECT_EQ(main.GetCurrentStep(), 0);
        CWizardDlgBase* bottom = main.GetBar(1);
        ASSERT_NE(bottom, nullptr);
        Click(*bottom, ruko::IDC_BOTTOM_CLOSE);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(released, kReleaseOrder);
    EXPECT_EQ(CPathManager::Existing(), nullptr);
    EXPECT_EQ(CMdbController::Existing(), nullptr);
    EXPECT_EQ(CRukoSDlg::Existing(), nullptr);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(WizardRun, APathManagerFailureIsShownAndNothingAfterItIsMade)
{
    struct Case {
        std::string settings;
        std::string text;
    };
    const Case cases[] = {
        {"MdbPath=" + SampleBank() + "\n", "レジストリの値が見つかりません。"},  // no installation folder
        {"InstPath=" + m_root + "/inst/\nEditPath=" + m_root + "/editor\nMdbPath=" + m_root + "/no-bank\n",
         "データファイルが見つかりません。"},
    };
    // The library's boxes carry the product's name, the caller's own
    // boxes keep theirs.
    const std::string callersCaption = vako::ui::AfxMessageBoxCaption();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        m_boxes.Clear();
        WriteMachineSettings(test.settings);
        std::vector<std::string> events;
        CRukoSMain::SetReleaseObserver([&](const char* name) {
            events.push_back(std::string("release ") + name);
        });
        m_dialogs.QueueStep([](CDialog&) { ADD_FAILURE() << "the wizard opened"; });
        const int result = RunSearchProc(nullptr, nullptr, 3);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_EQ(m_boxes.Shown()[0].text, test.text);
        EXPECT_EQ(m_boxes.Shown()[0].caption, "ソルヴァロ");
        EXPECT_EQ(m_boxes.Shown()[0].type & MB_ICONMASK, UINT(MB_ICONSTOP));
        EXPECT_EQ(events, std::vector<std::string>{"release path manager"});
        EXPECT_TRUE(m_dialogs.Shown().empty());
        EXPECT_EQ(vako::ui::AfxMessageBoxCaption(), callersCaption);
    }
}

// A bank whose key database is not a database: the teacher reads the
// database controller's message, with the engine's words, once, and no
// vaguer box after it; the call fails.
TEST_F(WizardRun, ACorruptBankIsOneMessageAndAFailedCall)
{
    const std::string bank = m_root + "/corrupt-bank";
    std::filesystem::copy(SampleBank(), bank, std::filesystem::copy_options::recursive);
    WriteText(bank + "/RukoKEY.mdb", std::string(4096, 'x'));
    WriteMachineSettings("InstPath=" + m_root + "/inst/\nEditPath=" + m_root + "/editor\nMdbPath=" + bank +
                         "\nDiscPath=" + bank + "/disc\n");
    m_dialogs.QueueStep([](CDialog&) { ADD_FAILURE() << "the wizard opened"; });
    EXPECT_EQ(RunSearchProc(nullptr, nullptr, 3), 0);
    ASSERT_EQ(m_boxes.Shown().size(), 1u) << ::testing::PrintToString(MessageTexts());
    EXPECT_EQ(m_boxes.Shown()[0].text.rfind("問題データベースの処理中にエラーが発生しました。\n", 0), 0u)
        << m_boxes.Shown()[0].text;
    EXPECT_NE(m_boxes.Shown()[0].text.find("DB Run-time error"), std::string::npos) << m_boxes.Shown()[0].text;
    EXPECT_EQ(m_boxes.Shown()[0].caption, "ソルヴァロ");
}

TEST_F(WizardRun, TwoCallsInOneProcessBothWorkAndACallDuringARunIsRefused)
{
    for (int call = 0; call < 2; ++call) {
        int inner = -5;
        const int result = RunWizard([&](CRukoSDlg& main) {
            // The pages of this call, not the first call's.
            ASSERT_NE(main.GetPage(0), nullptr);
            EXPECT_EQ(CDlgSelectBook::Existing(), main.GetPage(0));
            EXPECT_GT(BookPage(main).GetList()->GetCount(), 0);
            inner = RunSearchProc(nullptr, nullptr, 3);
            main.CloseWizard();
        });
        EXPECT_EQ(result, 1) << "call " << call;
        EXPECT_EQ(inner, 0);
        EXPECT_EQ(CDlgSelectBook::Existing(), nullptr);
        EXPECT_EQ(CDlgWizardNavi::Existing(), nullptr);
    }
}

TEST_F(WizardRun, AFatalErrorEndsTheCallWithZeroAndKeepsTheCallersProcess)
{
    std::vector<std::string> released;
    CRukoSMain::SetReleaseObserver([&](const char* name) { released.push_back(name); });
    const int result = RunWizard([](CRukoSDlg& main) { main.GetPage(0)->FatalMemoryError(); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"動作に必要なメモリを確保できません。"});
    EXPECT_EQ(released, kReleaseOrder);
}

TEST_F(WizardRun, OnlyAnErrorCodeCapturedWhereTheCallFailedIsShown)
{
    // A stale code left by an earlier call that did not fail the run.
    errno = EACCES;
    EXPECT_EQ(RunWizard([](CRukoSDlg&) { throw std::runtime_error("broken"); }), 0);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"予期せぬエラーが発生しました。"});
    EXPECT_EQ(m_boxes.Shown()[0].type, UINT(MB_ICONSTOP | MB_TOPMOST));
    m_boxes.Clear();
    EXPECT_EQ(RunWizard([](CRukoSDlg&) { throw std::system_error(ENOENT, std::generic_category()); }), 0);
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(m_boxes.Shown()[0].caption, "Error");
    EXPECT_EQ(m_boxes.Shown()[0].text, std::strerror(ENOENT));
    EXPECT_EQ(m_boxes.Shown()[1].text, "予期せぬエラーが発生しました。");
}

TEST_F(WizardRun, TheLibraryExportsItsThreeEntryPoints)
{
    void* library = dlopen(VAKO_RUKO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const char* name : {"SearchProcA", "SearchProcA2", "SearchProcA20"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    // Nothing of its window layer is shared with the program that loads it.
    EXPECT_EQ(dlsym(library, "_ZN4CWnd13DestroyWindowEv"), nullptr);
    dlclose(library);
}

} // namespace

namespace {

// The guide's page each Help press or F1 asks the desktop for: the page of
// the step shown.
TEST_F(WizardRun, HelpAndF1OpenTheGuideAtThePageOfTheStep)
{
    std::vector<std::string> asked;
    vako::ui::SetAddressOpener([&](const std::string& address) {
        asked.push_back(address);
        return true;
    });
    RunWizard([](CRukoSDlg& main) {
        CWizardDlgBase* bottom = main.GetBar(1);
        ASSERT_NE(bottom, nullptr);
        Click(*bottom, ruko::IDC_BOTTOM_HELP);
        PickRow(BookPage(main).GetList(), 0);
        main.GoToStep(1);
        MSG f1{&main, WM_KEYDOWN, VK_F1, 0};
        EXPECT_TRUE(main.PreTranslateMessage(&f1));
        main.GoToStep(4);
        Click(*bottom, ruko::IDC_BOTTOM_HELP);
        main.CloseWizard();
    });
    vako::ui::SetAddressOpener(nullptr);
    ASSERT_EQ(asked.size(), 3u);
    const char* const pages[] = {"/share/vako/help/wizard-textbook.html", "/share/vako/help/wizard-conditions.html",
        "/share/vako/help/wizard-output.html"};
    for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].rfind("file:///", 0), 0u) << asked[i];
        EXPECT_TRUE(asked[i].ends_with(pages[i])) << asked[i];
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
}

} // namespace
