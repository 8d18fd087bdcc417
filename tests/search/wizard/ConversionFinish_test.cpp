// The finish of simple mode to HTML, Word and Ichitaro on the sample bank:
// one print per pattern, converted into numbered files from one save
// dialog; what the user is told when it worked, when a numbered file is
// there already and when the converter failed.
#include "WizardFixture.h"

#include "platform/CodePage.h"

#include "platform/ui/CFileDialog.h"
#include "search/PathManager.h"
#include "search/WizardDataStorage.h"
#include "search/convert/QvpConverterImpl.h"
#include "search/preview/CMDlgPreview.h"
#include "search/preview/PreviewResourceIds.h"
#include "search/wizard/DlgSelectDaimonAuto.h"
#include "search/wizard/DlgSelectShomonAuto.h"
#include "tests/support/OtherUser.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace ruko;

class ConversionFinish : public WizardRun {
protected:
    void SetUp() override
    {
        WizardRun::SetUp();
        std::filesystem::copy_file(VAKO_QVPCNV_LIBRARY, m_root + "/inst/libQvpCnv.so");
        std::filesystem::create_directories(m_root + "/out");
    }
    // The editor stand-in: logs its arguments and writes the document or
    // fails with status.
    void InstallEditor(int status) { InstallEditor(status, status == 0); }
    // ... or writes the document when told to and ends with status.
    // ... and says what it says (UTF-8) on its standard error.
    void InstallEditor(int status, bool writes, const std::string& says = {})
    {
        std::filesystem::create_directories(m_root + "/editor");
        const std::string path = m_root + "/editor/vako";
        std::ofstream(path) << "#!/bin/sh\necho \"$1 $3\" >> \"" << m_root << "/editor.log\"\n"
                            << (writes ? "printf doc > \"$3\"\n" : "")
                            << (says.empty() ? "" : "echo '" + says + "' >&2\n") << "exit " << status << "\n";
        chmod(path.c_str(), 0700);
    }
    // Two formats, one question each, the given patterns and output kind
    // (1 HTML, 2 Word, 3 Ichitaro); then the finish.
    static void ChooseAndFinish(CRukoSDlg& main, int patterns, int kind)
    {
        ReachSimpleOutputStep(main, "1", patterns);
        static_cast<CWDSSelectOutput*>(main.GetPage(4)->GetStorage())->SetOutputKind(kind);
        main.GoToStep(5);
    }
    int Files(const std::string& folder) const
    {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    }

    vako::ui::CScriptedFileDialog m_files;
};

TEST_F(ConversionFinish, ThreePatternsBecomeThreeNumberedHtmlPages)
{
    m_files.QueueAnswer(m_root + "/out/test.htm");
    bool stayed = false;
    RunWizard([&stayed](CRukoSDlg& main) {
        ChooseAndFinish(main, 3, 1);
        // Keeping the search window is the default: it stays.
        stayed = main.IsWindowVisible() != FALSE;
        main.CloseWizard();
    });
    EXPECT_TRUE(stayed);
    ASSERT_EQ(m_files.Shown().size(), 1u);
    EXPECT_TRUE(m_files.Shown()[0].fileName.ends_with("/無題.htm"));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "データファイルの変換が完了しました。");
    EXPECT_TRUE(m_boxes.Shown()[0].type & MB_ICONINFORMATION);
    std::vector<std::string> pages;
    for (const char* name : {"test_01.htm", "test_02.htm", "test_03.htm"}) {
        const std::string page = m_root + "/out/" + name;
        ASSERT_TRUE(std::filesystem::exists(page)) << name;
        EXPECT_GT(std::filesystem::file_size(page), 500u) << name;
        std::ifstream in(page, std::ios::binary);
        pages.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Each pattern is a print of its own.
    EXPECT_NE(pages[0], pages[1]);
    // The prints were temporary files: none is left.
    EXPECT_EQ(Files(m_root + "/tmp"), 0);
}

TEST_F(ConversionFinish, AnExistingNumberedFileStopsTheOutputBeforeAnyConversion)
{
    InstallEditor(0);
    std::ofstream(m_root + "/out/test_02.docx") << "mine";
    m_files.QueueAnswer(m_root + "/out/test.docx");
    RunWizard([](CRukoSDlg& main) {
        ChooseAndFinish(main, 3, 2);
        main.CloseWizard();
    });
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"ファイル[test_02.docx]は既に存在しています。"});
    EXPECT_FALSE(std::filesystem::exists(m_root + "/editor.log"));
    EXPECT_EQ(Files(m_root + "/out"), 1);
}

TEST_F(ConversionFinish, AConverterFailureIsToldAndTheWizardStays)
{
    struct Case {
        int kind;
        int status;
        const char* option;
    };
    for (const Case& c : {Case{2, 10, "-wq"}, Case{3, 20, "-tq"}}) {
        InstallEditor(c.status);
        std::filesystem::remove(m_root + "/editor.log");
        m_boxes.Clear();
        m_files.QueueAnswer(m_root + "/out/fail.doc");
        bool stayed = false;
        RunWizard([&](CRukoSDlg& main) {
            ChooseAndFinish(main, 2, c.kind);
            stayed = main.IsWindowVisible() != FALSE;
            main.CloseWizard();
        });
        EXPECT_TRUE(stayed);
        const std::string expected = std::string("データファイルの変換に失敗しました。\n") +
                                     "問題作成エディタが変換に失敗しました（終了コード " + std::to_string(c.status) +
                                     "）。保存先のフォルダーに書き込めるか、ディスクに空きがあるかを確かめてから、"
                                     "もう一度お試しください。";
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{expected});
        std::ifstream log(m_root + "/editor.log");
        std::string line;
        std::getline(log, line);
        EXPECT_EQ(line, std::string(c.option) + " " + m_root + "/out/fail_01.doc");
        // The first failure stops the rest.
        EXPECT_FALSE(std::getline(log, line));
    }
}

// A temporary file the finish cannot make (its folder gone since the
// wizard opened) is said, and the wizard stays open for another try,
// whatever the output: the editor, HTML, or the preview.
TEST_F(ConversionFinish, ATemporaryFileThatCannotBeMadeIsSaidAndTheWizardStays)
{
    InstallEditor(0);
    for (const int kind : {0, 1, -1}) {
        SCOPED_TRACE(kind);
        m_boxes.Clear();
        bool stayed = false;
        const int result = RunWizard([&](CRukoSDlg& main) {
            ReachSimpleOutputStep(main, "1", 1);
            // The call's own temporary folder is gone.
            std::filesystem::remove_all(AnsiToUtf8(CPathManager::GetInstance()->GetTempFolder().str()));
            if (kind < 0) {
                main.ShowPreview();
            } else {
                static_cast<CWDSSelectOutput*>(main.GetPage(4)->GetStorage())->SetOutputKind(kind);
                main.GoToStep(5);
            }
            stayed = main.IsWindowVisible() != FALSE;
            main.CloseWizard();
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(result, 1);
        const std::vector<std::string> texts = MessageTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].rfind("一時ファイル作成に失敗しました。", 0), 0u) << AnsiToUtf8(texts[0]);
        EXPECT_FALSE(std::filesystem::exists(m_root + "/editor.log"));
    }
}

// A document the editor wrote with parts of the worksheet left out (a
// picture it could not find, the name box of two columns) is converted:
// the user has it, and the prints after it are converted too.
TEST_F(ConversionFinish, DocumentsWrittenWithPartsLeftOutAreConverted)
{
    struct Case {
        int kind;
        int status;
        const char* extension;
    };
    for (const Case& c : {Case{2, 11, ".doc"}, Case{3, 21, ".jtd"}}) {
        InstallEditor(c.status, true);
        m_boxes.Clear();
        m_files.QueueAnswer(m_root + "/out/some" + c.extension);
        RunWizard([&](CRukoSDlg& main) {
            ChooseAndFinish(main, 2, c.kind);
            main.CloseWizard();
        });
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"データファイルの変換が完了しました。"}) << c.status;
        for (const char* number : {"_01", "_02"})
            EXPECT_TRUE(std::filesystem::exists(m_root + "/out/some" + number + c.extension)) << number;
    }
    // What the editor told of the parts it left out is told with the end,
    // once for each document; its detail for scripts (each part the word
    // processor could not take, named, and their count) is not.
    const std::string missing = "画像ファイル「a.png」が見つからないため、その画像を入れずに保存しました。";
    InstallEditor(11, true,
                  AnsiToUtf8("vako: " + missing + "\nvako: left out, page 1: picture \"表.png\"") +
                      "\nvako: 1 part of the worksheet could not be written");
    m_boxes.Clear();
    m_files.QueueAnswer(m_root + "/out/told.doc");
    RunWizard([&](CRukoSDlg& main) {
        ChooseAndFinish(main, 2, 2);
        main.CloseWizard();
    });
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"データファイルの変換が完了しました。\n\n"
                                                       "変換できなかった部分があります。\n" +
                                                       missing + "\n" + missing});
}

// A bank in a shared folder of nobody's whose pictures are each nobody's
// link to a private picture of the teacher's (0600 in a 0700 folder): the
// wizard copies none of them, and each document is written without them.
// The HTML output names each picture it left out, as the Word output of
// the editor does, where it said the conversion was complete and nothing
// more.
class SharedBankConversion : public ConversionFinish {
protected:
    void SetUp() override
    {
        m_bank = m_folder.Path() + "/bank";
        std::filesystem::copy(SampleBank(), m_bank, std::filesystem::copy_options::recursive);
        ConversionFinish::SetUp();
    }
    const std::string& Bank() const override { return m_bank; }

    // Every picture of the bank's two picture folders made nobody's link to
    // the teacher's picture; the names, or none where the test cannot act
    // as nobody.
    std::set<std::string> LinkEveryPicture()
    {
        namespace fs = std::filesystem;
        const fs::path teachers = m_root + "/private", secret = teachers / "secret.bmp";
        fs::create_directories(teachers);
        fs::permissions(teachers, fs::perms(0700));
        std::set<std::string> names;
        for (const fs::path& folder : {fs::path(m_bank) / "IMAGE", fs::path(m_bank) / "disc" / "DATA" / "IMAGE"}) {
            if (!MakeOtherUsersSharedFolder(folder.string()))
                return {};
            std::vector<std::string> here;
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (!fs::exists(secret))
                    fs::copy_file(entry.path(), secret);
                here.push_back(entry.path().filename().string());
            }
            for (const std::string& name : here) {
                fs::remove(folder / name);
                if (!MakeLinkAsOtherUser(folder.string(), name, secret.string()))
                    return {};
                names.insert(name);
            }
        }
        fs::permissions(secret, fs::perms(0600));
        return names;
    }

    std::string m_bank;
};

TEST_F(SharedBankConversion, TheHtmlOutputNamesEachPictureLeftOutAsTheWordOutputDoes)
{
    const std::set<std::string> links = LinkEveryPicture();
    if (links.empty())
        GTEST_SKIP() << "no other user to own the bank's pictures (the test must run as root)";
    std::filesystem::create_directories(m_root + "/editor");
    std::filesystem::create_symlink(VAKO_EDITOR_PROGRAM, m_root + "/editor/vako");
    const std::string done = "データファイルの変換が完了しました。\n\n変換できなかった部分があります。\n";
    std::map<int, std::multiset<std::string>> told;
    for (const auto& [kind, extension] : {std::pair{1, ".htm"}, std::pair{2, ".docx"}}) {
        SCOPED_TRACE(extension);
        m_boxes.Clear();
        m_files.QueueAnswer(m_root + "/out/test" + extension);
        testing::internal::CaptureStderr();
        RunWizard([kind](CRukoSDlg& main) {
            // Every question of the formats: the same pictures each time.
            ReachSimpleOutputStep(main, nullptr, 1);
            static_cast<CWDSSelectOutput*>(main.GetPage(4)->GetStorage())->SetOutputKind(kind);
            main.GoToStep(5);
            main.CloseWizard();
        });
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(std::filesystem::exists(m_root + "/out/test" + extension));
        const std::vector<std::string> texts = MessageTexts();
        ASSERT_EQ(texts.size(), 1u);
        ASSERT_EQ(texts[0].rfind(done, 0), 0u) << AnsiToUtf8(texts[0]);
        EXPECT_TRUE(m_boxes.Shown()[0].type & MB_ICONWARNING);
        std::istringstream lines(texts[0].substr(done.size()));
        for (std::string line; std::getline(lines, line);) {
            const std::string head = "画像「", tail = "」がないため、省きました。";
            if (kind == 2 && line.rfind(head, 0) != 0)
                continue; // the editor's other notes (the name box of two columns)
            told[kind].insert(line);
            ASSERT_EQ(line.rfind(head, 0), 0u) << AnsiToUtf8(line);
            ASSERT_GT(line.size(), head.size() + tail.size());
            EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << AnsiToUtf8(line);
            EXPECT_EQ(links.count(line.substr(head.size(), line.size() - head.size() - tail.size())), 1u)
                << AnsiToUtf8(line);
        }
    }
    EXPECT_FALSE(told[1].empty());
    EXPECT_EQ(told[1], told[2]);
}

TEST_F(ConversionFinish, WordAndIchitaroWriteNumberedDocuments)
{
    InstallEditor(0);
    m_files.QueueAnswer(m_root + "/out/test.odt");
    RunWizard([](CRukoSDlg& main) {
        ChooseAndFinish(main, 2, 3);
        main.CloseWizard();
    });
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"データファイルの変換が完了しました。"});
    EXPECT_TRUE(m_files.Shown()[0].fileName.ends_with("/無題.odt"));
    for (const char* name : {"test_01.odt", "test_02.odt"})
        EXPECT_TRUE(std::filesystem::exists(m_root + "/out/" + name)) << name;
}

// The preview dialog's heading (見出し) names the formats of the previewed
// main questions.
TEST_F(ConversionFinish, ThePreviewsHeadingNamesTheFormatsOfItsMainQuestions)
{
    std::string heading;
    RunWizard([&](CRukoSDlg& main) {
        main.CreatePreviewDialog();
        auto* storage = dynamic_cast<CWDSContainerTypeBase*>(main.GetPreviewDialog()->GetStorage());
        ASSERT_NE(storage, nullptr);
        for (int format : {11, 22}) {
            WDS_DATA_SELECTQUESTION header;
            header.key = MainQuestionKey(format);
            header.format = format;
            storage->AddSelected(header);
        }
        m_dialogs.QueueStep([&](CDialog& shown) {
            CString text;
            shown.GetDlgItemText(IDC_PREVIEW_CONTENT, text);
            heading = text.str();
            vako::ui::ClickDlgItem(shown, IDOK);
        });
        main.ShowPreview();
        main.CloseWizard();
    });
    EXPECT_EQ(heading, "単語の意味（選択）、発音・アクセント（記述）");
}
