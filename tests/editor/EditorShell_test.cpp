#include "EditorShellFixture.h"

#include "editor/CTovikView.h"
#include "editor/ShellRegistration.h"
#include "editor/resources/DialogIds.h"
#include "editor/resources/ResourceIds.h"
#include "model/CFontDefaults.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CPreviewView.h"
#include "platform/ui/HelpGuide.h"
#include "platform/ui/Shell.h"
#include "tests/support/SavedEnvironment.h"

#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace editor_test {
namespace {

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> MenuTexts(CMenu* menu)
{
    std::vector<std::string> texts;
    for (UINT i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(i, text, MF_BYPOSITION);
        texts.push_back(text.str());
    }
    return texts;
}

CMenu* PopupTitled(CMenu* menu, const std::string& prefix)
{
    for (UINT i = 0; menu && i < menu->GetMenuItemCount(); ++i) {
        CString text;
        menu->GetMenuString(i, text, MF_BYPOSITION);
        if (text.str().rfind(prefix, 0) == 0 && menu->GetSubMenu(int(i)))
            return menu->GetSubMenu(int(i));
    }
    return nullptr;
}

TEST_F(EditorShell, StartsWithANewWorksheetInTheFrame)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Messages(), std::vector<std::string>{"再検索用ＤＬＬが見つかりません。"});
    ASSERT_NE(Frame(), nullptr);
    ASSERT_NE(Document(), nullptr);
    EXPECT_NE(Document()->GetPrint(), nullptr);
    EXPECT_FALSE(Document()->IsModified());
    Frame()->OnIdleUpdateCmdUI();
    EXPECT_EQ(std::string(Frame()->GetWindowText().str()), "無題 - ソルヴァロ　英語 - 問題作成エディタ");
    CMainStatusBar& status = Frame()->GetStatusBar();
    EXPECT_EQ(status.GetCount(), 6);
    EXPECT_EQ(status.GetItemID(1), ID_INDICATOR_PAGE);
    EXPECT_EQ(status.GetPaneText(0).str(), "レディ");
}

TEST_F(EditorShell, EditionEntriesArePruned)
{
    ASSERT_TRUE(Start());
    CMenu* menu = Frame()->GetMenu();
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"ファイル(&F)", "編集(&E)", "表示(&V)", "問題(&Q)",
                                                          "レイアウト(&L)", "挿入(&I)", "書式(&O)", "ヘルプ(&H)"}));
    CMenu* bars = PopupTitled(PopupTitled(menu, "表示"), "ツールバー");
    EXPECT_EQ(MenuTexts(bars),
              (std::vector<std::string>{"標準(&S)", "書式バー(&F)", "フィールド(&Q)", "ステータスバー(&B)"}));
    for (UINT gone : {ID_VIEW_RULER, ID_REGISTER_QUESTION, ID_VIEW_MATHBAR, ID_MATH_MODE, ID_CHAR_PALETTE,
                      ID_ALIGN_JUSTIFY, ID_ALIGN_BULLETED, ID_KUNTEN_FRAME, ID_INSERT_FIGURE})
        EXPECT_EQ(menu->GetMenuState(gone, MF_BYCOMMAND), 0xFFFFFFFFu) << gone;
    std::vector<std::string> insert = MenuTexts(PopupTitled(menu, "挿入"));
    EXPECT_EQ(insert.back(), "文中解答　（開始・終了）");
    EXPECT_EQ(std::count(insert.begin(), insert.end(), "図形・グラフ"), 0);

    EXPECT_EQ(Frame()->GetStandardBar().CommandToIndex(ID_CHAR_PALETTE), -1);
    EXPECT_EQ(Frame()->GetFormatBar().CommandToIndex(ID_KUNTEN_FRAME), -1);
    EXPECT_EQ(Frame()->GetFormatBar().CommandToIndex(ID_ALIGN_JUSTIFY), -1);
    EXPECT_EQ(Frame()->GetFormatBar().CommandToIndex(ID_ALIGN_BULLETED), -1);
    EXPECT_EQ(Frame()->GetQuestionBar().CommandToIndex(ID_INSERT_FIGURE), -1);
    EXPECT_GE(Frame()->GetFormatBar().CommandToIndex(ID_ALIGN_CENTER), 0);
    EXPECT_FALSE(Frame()->GetMathBar().IsWindowVisible());
    EXPECT_FALSE(Frame()->GetRuler().IsWindowVisible());
    EXPECT_FALSE(Frame()->GetVertRuler().IsWindowVisible());
    EXPECT_EQ(Frame()->GetRuler().GetDlgCtrlID(), 133);
    EXPECT_EQ(Frame()->GetVertRuler().GetDlgCtrlID(), 441);
    EXPECT_EQ(std::string(Frame()->GetRuler().GetWindowText().str()), "ルーラー");
}

TEST_F(EditorShell, PopupsBecomeOwnerDrawnWithSharedTexts)
{
    ASSERT_TRUE(Start());
    CMenu* menu = Frame()->GetMenu();
    CMenu* insert = PopupTitled(menu, "挿入");
    CMenu* format = PopupTitled(menu, "書式");
    CFrameWnd* frame = Frame();
    frame->OnInitMenuPopup(insert, 5, FALSE);
    frame->OnInitMenuPopup(format, 6, FALSE);
    UINT state = insert->GetMenuState(ID_INSERT_UNDERLINE_SERIAL, MF_BYCOMMAND);
    EXPECT_EQ(state & MF_OWNERDRAW, MF_OWNERDRAW);
    // The same text in two menus has one entry.
    ULONG_PTR inInsert = insert->GetItemData(ID_INSERT_UNDERLINE_SERIAL, MF_BYCOMMAND);
    ULONG_PTR inFormat = format->GetItemData(ID_INSERT_UNDERLINE_SERIAL, MF_BYCOMMAND);
    EXPECT_EQ(inInsert, inFormat);
    EXPECT_EQ(std::string(m_app->GetMenuTextTable().GetText(int(inInsert)).str()), "下線連番挿入");
    // Separators and sub-menus keep their own drawing.
    for (UINT i = 0; i < insert->GetMenuItemCount(); ++i) {
        UINT id = insert->GetMenuItemID(int(i));
        if (id == 0 || id == 0xFFFFFFFF) {
            EXPECT_EQ(insert->GetMenuState(i, MF_BYPOSITION) & MF_OWNERDRAW, 0u);
        }
    }
    // Icons come from the bars' images, and from the extra pictures.
    EXPECT_NE(m_app->GetMenuIconTable().FindIcon(ID_FILE_NEW), nullptr);
    EXPECT_NE(m_app->GetMenuIconTable().FindIcon(ID_BOLD), nullptr);
    EXPECT_NE(m_app->GetMenuIconTable().FindIcon(ID_SAVE_TAROU), nullptr);
    EXPECT_EQ(m_app->GetMenuIconTable().FindIcon(ID_INSERT_PAGE_BREAK), nullptr);
}

TEST_F(EditorShell, RoutingEnablesChecksAndDisables)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->ShowWindow(SW_SHOW);
    frame->OnIdleUpdateCmdUI();
    struct Case {
        UINT id;
        BOOL enabled;
    } cases[] = {
        {ID_FILE_NEW, TRUE},     {ID_FILE_OPEN, TRUE},      {ID_FILE_SAVE, TRUE},   {ID_VIEW_FORMATBAR, TRUE},
        {ID_VIEW_MATHBAR, FALSE}, {ID_FILE_PRINT, TRUE},    {ID_TEXT_COLOR, TRUE},  {ID_CHARMAP, TRUE},
        {ID_HELP_TOPICS, TRUE},  {ID_INSERT_TABLE, TRUE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame->IsCommandEnabled(c.id), c.enabled) << c.id;
    CCmdUI state;
    state.m_nID = ID_VIEW_FORMATBAR;
    state.DoUpdate(frame, TRUE);
    EXPECT_EQ(state.GetCheck(), 1);
    frame->SendMessage(WM_COMMAND, ID_VIEW_FORMATBAR, 0);
    state.DoUpdate(frame, TRUE);
    EXPECT_EQ(state.GetCheck(), 0);
    EXPECT_FALSE(frame->GetFormatBar().IsWindowVisible());
}

TEST_F(EditorShell, FormatBarSizeTextAndZoom)
{
    struct Case {
        const char* text;
        BOOL ok;
        int size;
    } cases[] = {{"10.5", TRUE, 370}, {"10", TRUE, 353}, {"10.", TRUE, 353}, {"900", TRUE, 31750},
                 {"901", FALSE, 0},   {"0", FALSE, 0},   {"10.3", FALSE, 0}, {".5", FALSE, 0}, {"10.50", FALSE, 0}};
    for (const Case& c : cases) {
        int size = 0;
        EXPECT_EQ(ParseFontSizeText(c.text, size), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(size, c.size) << c.text;
        }
    }
    ASSERT_TRUE(Start());
    CFormatBar& format = Frame()->GetFormatBar();
    int size = 0;
    ASSERT_TRUE(format.GetFontSize(size));
    EXPECT_EQ(size, 370);
    EXPECT_EQ(format.SetFontSize(371), format.GetFontSizeCombo().FindStringExact(-1, "10.5"));
    EXPECT_EQ(format.SetFontSize(2540 * 13 / 72), -1);
    CStandardToolBar& standard = Frame()->GetStandardBar();
    EXPECT_EQ(standard.GetZoom(), 100);
    EXPECT_STREQ(standard.GetZoomCombo().GetWindowText(), "100%");
    standard.GetZoomCombo().SetCurSel(-1);
    standard.GetZoomCombo().SetWindowText("999");
    EXPECT_EQ(standard.GetZoom(), 500);
    standard.GetZoomCombo().SetWindowText("20");
    EXPECT_EQ(standard.GetZoom(), 50);
}

TEST_F(EditorShell, ProfileRoundTrip)
{
    ASSERT_TRUE(Start());
    m_app->m_nZoom = 150;
    m_app->m_rcInitial = RECT{-90, -90, 10, 10};  // 10 × 10 on the screen
    m_app->m_kasenDefaults.m_nKasenStyle = 3;
    m_app->m_kasenDefaults.m_strKasenLabel = CStringW(u"ア");
    m_app->m_nUnderlineWidth = 3;
    GetFontDefaults().GetEntry(CFontDefaults::kAscii).size = 423;
    std::string profile = m_app->GetProfilePath();
    TearDownApp();
    EXPECT_EQ(profile, (m_home / "config" / "Korvane Belstraden" / "Vako.conf").string());
    ASSERT_TRUE(fs::exists(profile));

    GetFontDefaults().GetEntry(CFontDefaults::kAscii).size = 0;
    ASSERT_TRUE(Start());
    // The frame keeps the rectangle current as it is placed: read the
    // profile again.
    m_app->LoadSettings();
    EXPECT_EQ(m_app->m_nZoom, 150);
    EXPECT_EQ(m_app->m_rcInitial.left, -90);
    EXPECT_EQ(m_app->m_rcInitial.bottom, 10);
    EXPECT_EQ(m_app->m_kasenDefaults.m_nKasenStyle, 3);
    EXPECT_EQ(m_app->m_kasenDefaults.m_strKasenLabel.View(), u"ア");
    EXPECT_EQ(m_app->m_nUnderlineWidth, 3);
    EXPECT_EQ(GetFontDefaults().GetEntry(CFontDefaults::kAscii).size, 423);

    // Mostly off the screen: dropped.
    m_app->m_rcInitial = RECT{GetSystemMetrics(SM_CXSCREEN) - 5, 0, GetSystemMetrics(SM_CXSCREEN) + 100, 200};
    m_app->SaveSettings();
    m_app->LoadSettings();
    EXPECT_EQ(m_app->m_rcInitial.right - m_app->m_rcInitial.left, 0);
}

TEST_F(EditorShell, StoredValuesNeverRunPastTheirFields)
{
    ASSERT_TRUE(Start());
    // A face record far too long, and one too short.
    std::vector<BYTE> tooLong(200, 'A');
    m_app->WriteProfileBinary("Settings\\Font", "Default", tooLong.data(), UINT(tooLong.size()));
    BYTE shortHeight[2] = {0x10, 0x01};
    m_app->WriteProfileBinary("Settings\\Font", "Height", shortHeight, 2);
    m_app->LoadSettings();
    const FontDefaultEntry& text = GetFontDefaults().GetEntry(CFontDefaults::kText);
    EXPECT_EQ(std::string(text.logFont.lfFaceName).size(), sizeof(text.logFont.lfFaceName) - 1);
    EXPECT_EQ(text.size, 0x110);
    m_app->WriteProfileBinary("Options", "InitialRect", shortHeight, 2);
    m_app->LoadSettings();
    EXPECT_EQ(m_app->m_rcInitial.right, 0);
}

namespace {

ino_t InodeOf(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : ino_t(0);
}

} // namespace

// The word-processor servers' records: written when missing or stale, and
// an unchanged record leaves the settings file alone (a rewrite is a locked,
// synced write before the first paint). A rewrite replaces the file, so its
// inode tells.
TEST_F(EditorShell, ServerRecordsAreWrittenOnlyWhenTheyChange)
{
    const char* const kServers[] = {"Word.Application", "JXW.Application"};
    ASSERT_TRUE(Start());
    vako::ui::ProcessPendingEvents();
    const std::string profile = m_app->GetProfilePath();
    const CString program = m_app->GetProfileString("Servers", kServers[0], "");
    EXPECT_FALSE(program.IsEmpty());
    EXPECT_EQ(m_app->GetProfileString("Servers", kServers[1], ""), program);
    TearDownApp();

    const ino_t saved = InodeOf(profile);
    ASSERT_NE(saved, ino_t(0));
    ASSERT_TRUE(Start());
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(InodeOf(profile), saved) << "unchanged records rewrote the settings file";

    // A stale record and a missing one are both put right.
    m_app->WriteProfileString("Servers", kServers[0], "/old/place/vako");
    m_app->WriteProfileString("Servers", kServers[1], nullptr);
    TearDownApp();
    ASSERT_TRUE(Start());
    for (const char* server : kServers)
        EXPECT_EQ(m_app->GetProfileString("Servers", server, ""), program) << server;
}

TEST_F(EditorShell, DesktopRegistrationKeepsAnotherProgramsDefault)
{
    ShellRegistrationPaths paths{(m_home / "data").string(), (m_home / "config").string()};
    ASSERT_TRUE(RegisterPrintPackageType(paths, "/opt/va ko/vako", "Vako \"editor\""));
    std::string desktop = ReadText(m_home / "data" / "applications" / kDesktopEntryName);
    EXPECT_NE(desktop.find("Exec=\"/opt/va ko/vako\" %f\n"), std::string::npos);
    EXPECT_NE(desktop.find("MimeType=application/x-vako-print-package;"), std::string::npos);
    std::string mime = ReadText(m_home / "data" / "mime" / "packages" / "vako-print-package.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.qvb\"/>"), std::string::npos);
    EXPECT_NE(mime.find("<sub-class-of type=\"application/vnd.ms-cab-compressed\"/>"), std::string::npos);
    EXPECT_EQ(mime.find("<magic"), std::string::npos) << "a print package claims every cabinet";
    EXPECT_NE(mime.find("Vako &quot;editor&quot;"), std::string::npos);
    std::string list = ReadText(m_home / "config" / "mimeapps.list");
    EXPECT_NE(list.find("[Default Applications]\napplication/x-vako-print-package=Vako.Document.desktop;"),
              std::string::npos);

    std::ofstream(m_home / "config" / "mimeapps.list")
        << "[Default Applications]\napplication/x-vako-print-package=other.desktop;\ntext/plain=gedit.desktop\n";
    ASSERT_TRUE(RegisterPrintPackageType(paths, "/opt/vako", "Vako"));
    list = ReadText(m_home / "config" / "mimeapps.list");
    EXPECT_NE(list.find("=other.desktop;"), std::string::npos);
    EXPECT_EQ(list.find("Vako.Document.desktop"), std::string::npos);
}

// An installation's desktop entry (in a system data folder) that starts
// this program registers the print files already: a user entry of the same
// name would hide it (its icon, its menu place, its second file type), so
// none is written; the default program is still recorded. An installed
// entry of another program leaves the user's entry to be written.
TEST_F(EditorShell, AnInstalledEntryOfTheProgramIsNotHidden)
{
    const fs::path system = m_home / "system";
    fs::create_directories(system / "applications");
    std::ofstream(system / "applications" / kDesktopEntryName)
        << "[Desktop Entry]\nType=Application\nName=Vako\nExec=\"/usr/lib/vako/vako\" %f\nIcon=vako\n";
    ShellRegistrationPaths paths{(m_home / "data").string(), (m_home / "config").string(),
                                 {(m_home / "elsewhere").string(), system.string()}};
    const fs::path userEntry = m_home / "data" / "applications" / kDesktopEntryName;

    ASSERT_TRUE(RegisterPrintPackageType(paths, "/usr/lib/vako/vako", "Vako"));
    EXPECT_FALSE(fs::exists(userEntry));
    EXPECT_FALSE(fs::exists(m_home / "data" / "mime" / "packages" / "vako-print-package.xml"));
    EXPECT_NE(ReadText(m_home / "config" / "mimeapps.list")
                  .find("application/x-vako-print-package=Vako.Document.desktop;"),
              std::string::npos);

    ASSERT_TRUE(RegisterPrintPackageType(paths, "/home/teacher/build/vako", "Vako"));
    EXPECT_NE(ReadText(userEntry).find("Exec=\"/home/teacher/build/vako\" %f\n"), std::string::npos);
}

TEST_F(EditorShell, TemporaryOpenDeletesTheFileOnlyAfterSuccess)
{
    // The worksheet with the side files it names; a file it does not name
    // stays.
    std::string good = CopyFixture("editor.qvp", "temporary.qvp");
    const std::vector<std::string> sideFiles = {CopyFixture("editor-01.png", "editor-01.png"),
                                                CopyFixture("editor-02.bin", "editor-02.bin")};
    const std::string unrelated = CopyFixture("1234-0-01.png", "1234-0-01.png");
    ASSERT_TRUE(Start({"-k1", good}));
    EXPECT_FALSE(fs::exists(good));
    for (const std::string& side : sideFiles)
        EXPECT_FALSE(fs::exists(side)) << side;
    EXPECT_TRUE(fs::exists(unrelated));
    ASSERT_NE(Document(), nullptr);
    EXPECT_TRUE(Document()->GetPathName().IsEmpty());
    EXPECT_EQ(std::string(Document()->GetTitle().str()), "無題");
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_EQ(m_app->m_nRunMode, 0);
    EXPECT_EQ(m_app->m_pRecentFileList->GetSize(), 0);

    std::string bad = (m_home / "broken.qvp").string();
    std::ofstream(bad) << "<print>not a print file";
    m_boxes.Clear();
    EXPECT_FALSE(Start({"-k1", bad}));
    EXPECT_TRUE(fs::exists(bad));
    const std::vector<std::string> said = Messages();
    EXPECT_NE(std::find(said.begin(), said.end(), "ファイルの読込に失敗しました。"), said.end());
}

// The search's hand-over from a temporary folder whose name holds
// characters code page 932 lacks (a home folder named so): the print is
// read and deleted, with the side files it names.
TEST_F(EditorShell, TemporaryOpenTakesANameOutsideTheCodePage)
{
    const std::string folder = "\xF0\x9F\x98\x80" "caf\xC3\xA9";
    fs::create_directories(m_home / folder);
    const std::string print = CopyFixture("editor.qvp", folder + "/\xF0\xA0\xAE\xB7\xE7\x94\xB0.qvp");
    const std::string side = CopyFixture("editor-01.png", folder + "/editor-01.png");
    ASSERT_TRUE(Start({"-k1", print}));
    EXPECT_FALSE(fs::exists(print));
    EXPECT_FALSE(fs::exists(side));
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(std::string(Document()->GetTitle().str()), "無題");
    EXPECT_GT(Document()->GetPrint()->GetChildCount(), 1);
}

// A worksheet named on the command line relative to the current folder is
// known by its full path: the recent-file list keeps that, so its entry
// opens the worksheet with its pictures from another folder, and a save
// goes back to it.
TEST_F(EditorShell, AWorksheetOpenedByARelativePathIsRememberedInFull)
{
    struct CurrentFolder {
        fs::path before = fs::current_path();
        ~CurrentFolder() { fs::current_path(before); }
    } restored;
    fs::create_directories(m_home / "sub");
    for (const char* name : {"editor.qvp", "editor-01.png", "editor-02.bin"})
        CopyFixture(name, std::string("sub/") + name);
    const std::string full = (m_home / "sub" / "editor.qvp").string();
    fs::current_path(m_home);
    ASSERT_TRUE(Start({"./sub//editor.qvp"}));
    ASSERT_NE(Document(), nullptr);
    const size_t picturesLeftOut = Document()->GetPrint()->GetPicturesLeftOut().size();
    EXPECT_EQ(Document()->GetPathName().str(), full);
    EXPECT_EQ(std::string(Document()->GetTitle().str()), "editor.qvp");
    ASSERT_EQ(m_app->m_pRecentFileList->GetSize(), 1);
    EXPECT_EQ((*m_app->m_pRecentFileList)[0].str(), full);
    TearDownApp();

    fs::create_directories(m_home / "elsewhere");
    fs::current_path(m_home / "elsewhere");
    m_boxes.Clear();
    ASSERT_TRUE(Start());
    m_app->OnOpenRecentFile(ID_FILE_MRU_FILE1);
    const std::vector<std::string> said = Messages();
    EXPECT_EQ(std::find(said.begin(), said.end(), "ファイルが見つかりません。"), said.end());
    // (An untitled document would ask for a name below.)
    ASSERT_EQ(Document()->GetPathName().str(), full);
    EXPECT_EQ(Document()->GetPrint()->GetPicturesLeftOut().size(), picturesLeftOut);
    EXPECT_EQ(m_app->m_pRecentFileList->GetSize(), 1);
    const auto written = fs::last_write_time(full);
    Document()->SetModifiedFlag(TRUE);
    fs::last_write_time(full, written - std::chrono::hours(1));
    EXPECT_TRUE(Document()->DoFileSave());
    EXPECT_GT(fs::last_write_time(full), written - std::chrono::hours(1));
    EXPECT_TRUE(fs::is_empty(m_home / "elsewhere"));
}

TEST_F(EditorShell, TemporaryOpenRemovesTheWizardsFolderWithItsPrint)
{
    // The wizard hands a print over alone in a folder of its own, in the
    // temporary folder: it goes with every file in it, also a picture the
    // editor did not read. A folder of another name or place stays with
    // what the open did not read.
    SavedEnvironment saved({"TMPDIR"});
    setenv("TMPDIR", m_home.c_str(), 1);
    struct Case {
        std::string folder;
        bool withOtherFile;
        bool removed;
    };
    for (const Case& test : {Case{"qvpAb12Cd", false, true}, Case{"qvpEf34Gh", true, true},
             Case{"prints", false, false}, Case{"prints/qvpIj56Kl", true, false}}) {
        SCOPED_TRACE(test.folder);
        fs::create_directories(m_home / test.folder);
        const std::string print = CopyFixture("editor.qvp", test.folder + "/qvp123456.tmp");
        for (const char* side : {"editor-01.png", "editor-02.bin"})
            CopyFixture(side, test.folder + "/" + side);
        if (test.withOtherFile)
            CopyFixture("1234-0-01.png", test.folder + "/1234-0-01.png");
        ASSERT_TRUE(Start({"-k1", print}));
        EXPECT_FALSE(fs::exists(print));
        EXPECT_EQ(fs::exists(m_home / test.folder), !test.removed);
        EXPECT_EQ(fs::exists(m_home / test.folder / "1234-0-01.png"), test.withOtherFile && !test.removed);
    }
}

// The Help menu and F1 open the guide's editor page, F1 in a dialog the
// dialog's section, which the guide holds.
TEST_F(EditorShell, HelpOpensTheGuideAtTheEditorsPageOrTheDialogsSection)
{
    std::vector<std::string> asked;
    vako::ui::SetAddressOpener([&](const std::string& address) {
        asked.push_back(address);
        return true;
    });
    ASSERT_TRUE(Start({}));
    m_boxes.Clear();  // the start-up notices
    Frame()->SendMessage(WM_COMMAND, ID_HELP_TOPICS, 0);
    Frame()->SendMessage(WM_COMMAND, ID_HELP_INDEX, 0);
    CDialog zoom(IDD_ZOOM);
    ASSERT_TRUE(zoom.Create(IDD_ZOOM, nullptr));
    MSG f1{&zoom, WM_KEYDOWN, VK_F1, 0};
    EXPECT_TRUE(zoom.PreTranslateMessage(&f1));
    zoom.DestroyWindow();
    vako::ui::SetAddressOpener(nullptr);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[0].ends_with("/share/vako/help/editor.html")) << asked[0];
    EXPECT_TRUE(asked[1].ends_with("/share/vako/help/index.html")) << asked[1];
    EXPECT_TRUE(asked[2].ends_with("/share/vako/help/editor-dialogs.html#dialog-351")) << asked[2];
    std::ifstream dialogs(vako::ui::HelpFolder() + "/editor-dialogs.html");
    std::stringstream text;
    text << dialogs.rdbuf();
    EXPECT_NE(text.str().find("id=\"dialog-351\""), std::string::npos);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(EditorShell, ConversionsEndWithTheirExitCodes)
{
    // A worksheet the documents carry whole.
    std::string input = CopyFixture("minimal.qvp", "convert.qvp");
    ASSERT_TRUE(Start({"-w", input, (m_home / "out.docx").string()}));
    ASSERT_NE(Frame(), nullptr);
    EXPECT_FALSE(Frame()->IsWindowVisible());
    vako::ui::ProcessPendingEvents();  // the posted conversion and close
    TearDownApp();
    EXPECT_EQ(m_exitCode, 0);
    EXPECT_TRUE(fs::exists(input));
    EXPECT_TRUE(fs::is_regular_file(m_home / "out.docx"));

    ASSERT_TRUE(Start({"-tq", input, (m_home / "out.odt").string()}));
    vako::ui::ProcessPendingEvents();
    TearDownApp();
    EXPECT_EQ(m_exitCode, 0);
    EXPECT_TRUE(fs::is_regular_file(m_home / "out.odt"));

    // A document that cannot be saved ends the conversion with 20.
    ASSERT_TRUE(Start({"-tq", input, (m_home / "no-folder" / "out.odt").string()}));
    vako::ui::ProcessPendingEvents();
    TearDownApp();
    EXPECT_EQ(m_exitCode, 20);

    EXPECT_FALSE(Start({"-t", (m_home / "missing.qvp").string(), "out"}));
    TearDownApp();
    EXPECT_EQ(m_exitCode, 20);
    EXPECT_FALSE(Start({"-w", (m_home / "missing.qvp").string(), "out"}));
    TearDownApp();
    EXPECT_EQ(m_exitCode, 10);
}

TEST_F(EditorShell, SaveModifiedAsksWithTheApplicationTitle)
{
    ASSERT_TRUE(Start());
    CTovikDoc* document = Document();
    document->SetModifiedFlag(TRUE);
    m_boxes.Clear();
    m_boxes.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(document->SaveModified());
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].caption, "ソルヴァロ　英語 - 問題作成エディタ");
    EXPECT_EQ(m_boxes.Shown()[0].text, "無題 への変更を保存しますか?");
    EXPECT_EQ(m_boxes.Shown()[0].type, UINT(MB_YESNOCANCEL | MB_ICONEXCLAMATION));
    m_boxes.QueueAnswer(IDNO);
    EXPECT_TRUE(document->SaveModified());
    document->SetModifiedFlag(FALSE);
}

TEST_F(EditorShell, PaletteCharactersWithoutAViewGiveZero)
{
    ASSERT_TRUE(Start());
    Frame()->SetActiveView(nullptr);
    EXPECT_EQ(Frame()->SendMessage(WM_PALETTE_CHAR, u'ア', 0), 0);
}

} // namespace
} // namespace editor_test

namespace editor_test {
namespace {

TEST_F(EditorShell, TemplateOpensEveryFileNativeByItsExtension)
{
    ASSERT_TRUE(Start());
    CDocTemplate* documentTemplate = m_app->GetFirstDocTemplate();
    struct Case {
        const char* path;
        CDocTemplate::Confidence confidence;
    } cases[] = {
        {"/tmp/a.qvp", CDocTemplate::yesAttemptNative},
        {"/tmp/a.QVP", CDocTemplate::yesAttemptNative},
        {"/tmp/a.qvb", CDocTemplate::yesAttemptForeign},
        {"/tmp/notes.txt", CDocTemplate::yesAttemptForeign},
        {"/tmp/noextension", CDocTemplate::yesAttemptForeign},
    };
    for (const Case& c : cases) {
        CDocument* match = reinterpret_cast<CDocument*>(1);
        EXPECT_EQ(documentTemplate->MatchDocType(c.path, match), c.confidence) << c.path;
        EXPECT_EQ(match, nullptr);
    }
}

TEST_F(EditorShell, BarsFollowTheWritingDirection)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->SetVerticalBars(TRUE);
    EXPECT_EQ(frame->GetFormatBar().CommandToIndex(ID_ALIGN_LEFT), -1);
    EXPECT_GE(frame->GetFormatBar().CommandToIndex(ID_ALIGN_TOP), 0);
    EXPECT_GE(frame->GetFormatBar().CommandToIndex(ID_ALIGN_BOTTOM), 0);
    CString text;
    frame->GetMenu()->GetMenuString(ID_ALIGN_TOP, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "上寄せ");
    frame->SetVerticalBars(FALSE);
    EXPECT_GE(frame->GetFormatBar().CommandToIndex(ID_ALIGN_LEFT), 0);
    frame->GetMenu()->GetMenuString(ID_ALIGN_LEFT, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "左寄せ");
}

TEST_F(EditorShell, PreviewHidesTheRulersAndBarsAndClearsThePagePane)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->ShowWindow(SW_SHOW);
    frame->ShowControlBar(&frame->GetRuler(), TRUE, FALSE);
    frame->ShowControlBar(&frame->GetVertRuler(), FALSE, FALSE);
    auto* view = dynamic_cast<CTovikView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    CMainStatusBar& status = frame->GetStatusBar();
    const int pagePane = status.CommandToIndex(ID_INDICATOR_PAGE);
    frame->OnIdleUpdateCmdUI();
    EXPECT_EQ(status.GetPaneText(pagePane).str(), "  1ページ");
    ASSERT_TRUE(frame->GetStandardBar().IsWindowVisible());
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);

    CPreviewView* preview = view->OnFilePrintPreview();
    ASSERT_NE(preview, nullptr);
    frame->OnIdleUpdateCmdUI(); // the preview has no page pane of its own: it stays empty
    EXPECT_FALSE(frame->GetRuler().IsWindowVisible());
    EXPECT_FALSE(frame->GetVertRuler().IsWindowVisible());
    EXPECT_FALSE(frame->GetStandardBar().IsWindowVisible());
    EXPECT_TRUE(status.IsWindowVisible());
    EXPECT_EQ(status.GetPaneText(pagePane).str(), "");
    EXPECT_EQ(frame->GetMenu(), nullptr);
    EXPECT_EQ(frame->GetActiveView(), preview);

    preview->Close();
    frame->OnIdleUpdateCmdUI();
    EXPECT_TRUE(frame->GetRuler().IsWindowVisible());
    EXPECT_FALSE(frame->GetVertRuler().IsWindowVisible()); // it was hidden before
    EXPECT_TRUE(frame->GetStandardBar().IsWindowVisible());
    EXPECT_EQ(frame->GetMenu(), menu);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(status.GetPaneText(pagePane).str(), "  1ページ");
}

// The window closed (its ×) while the preview shows ends the preview only:
// the worksheet is back with its bars and menu, nothing is asked, and the
// bars the next close keeps are the ones shown.
TEST_F(EditorShell, ACloseDuringThePreviewEndsThePreview)
{
    ASSERT_TRUE(Start());
    CMainFrame* frame = Frame();
    frame->ShowWindow(SW_SHOW);
    auto* view = dynamic_cast<CTovikView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    CMenu* menu = frame->GetMenu();
    Document()->SetModifiedFlag(TRUE);
    m_boxes.Clear();
    ASSERT_NE(view->OnFilePrintPreview(), nullptr);
    ASSERT_FALSE(frame->GetStandardBar().IsWindowVisible());

    frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(m_boxes.Shown().empty()) << "nothing is asked";
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(frame->GetMenu(), menu);
    EXPECT_TRUE(frame->GetStandardBar().IsWindowVisible());
    EXPECT_TRUE(frame->IsWindowVisible());
    Document()->SetModifiedFlag(FALSE);
}

} // namespace
} // namespace editor_test
