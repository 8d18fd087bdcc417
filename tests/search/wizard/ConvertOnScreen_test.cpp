// The finish to HTML, Word and Ichitaro and the preview dialog as real
// windows on the sample bank, for a person to look at and for the real
// readers of the results: with VAKO_SCREEN_OUT naming a folder (under a
// virtual X display), three patterns become three HTML pages that headless
// Chromium draws, two patterns become Word and Ichitaro documents through
// the editor program's conversions that LibreOffice opens, and the preview
// dialog shows a print of the run. Pictures land in the folder.
#include "WizardFixture.h"

#include "platform/CodePage.h"
#include "platform/Dib.h"
#include "platform/PictureCodec.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/ScreenPicture.h"
#include "search/RandomSelection.h"
#include "search/WizardDataStorage.h"
#include "search/preview/CMDlgPreview.h"
#include "search/wizard/DlgSelectDaimonAuto.h"
#include "search/wizard/DlgSelectShomonAuto.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace ruko;

namespace {

// Pixels of a picture file that are not near white.
long InkPixels(const std::string& path)
{
    vako::qt::InstallPictureCodec();
    PictureFileData picture;
    if (!GetPictureCodec().Load(path, picture) || picture.dib.size() < 40)
        return -1;
    DibImage image;
    if (!DecodePackedDib(picture.dib.data(), picture.dib.size(), image))
        return -1;
    long ink = 0;
    for (std::uint32_t pixel : image.pixels) {
        const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        ink += (r < 160 || g < 160 || b < 160) ? 1 : 0;
    }
    return ink;
}

bool RunCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

class ConvertOnScreen : public WizardRun {
protected:
    void SetUp() override
    {
        const char* out = std::getenv("VAKO_SCREEN_OUT");
        if (!out)
            GTEST_SKIP() << "VAKO_SCREEN_OUT names no folder";
        m_out = std::string(out) + "/convert/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_out);
        std::filesystem::create_directories(m_out);
        WizardRun::SetUp();
        std::filesystem::copy_file(VAKO_QVPCNV_LIBRARY, m_root + "/inst/libQvpCnv.so");
        // The real editor program as the settings' editor.
        std::filesystem::create_directories(m_root + "/editor");
        std::filesystem::create_symlink(VAKO_EDITOR_PROGRAM, m_root + "/editor/vako");
        // The editor has run once on this machine, so the settings record
        // that it serves the word processors. The sample's two columns
        // leave its name box out: the document is written all the same.
        const std::string sample = std::filesystem::path(VAKO_SAMPLE_PRINTS) / "editor.qvp";
        ASSERT_TRUE(RunCommand("cd '" + m_root + "' && timeout -k 10 120 '" + m_root + "/editor/vako' -wq '" + sample + "' '" +
                               m_root + "/first.docx' >/dev/null 2>&1; case $? in 0|11) [ -s '" + m_root +
                               "/first.docx' ];; *) false;; esac"));
    }
    void Save(const char* name) { SavePaintedScreen(m_out + "/" + name); }
    // Two formats, one question each, the patterns and the output kind;
    // the finish is the Next button of the last step.
    void ChooseAndFinish(CRukoSDlg& main, int patterns, int kind)
    {
        PickRow(BookPage(main).GetList(), 0);
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        TickFirstLesson(ConditionsPage(main));
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        CListCtrl* formats = static_cast<CDlgSelectDaimonAuto*>(main.GetPage(2))->GetList();
        for (int row = 0; row < 2; ++row)
            formats->SetCheck(row, TRUE);
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        auto& counts = *static_cast<CDlgSelectShomonAuto*>(main.GetPage(3));
        CEditableListCtrl& table = counts.GetTable();
        for (int row = 0; row < table.GetItemCount(); ++row)
            table.SetItemText(row, 2, table.GetItemText(row, 1));
        counts.UpdateTotal();
        vako::ui::TypeDlgItemText(counts, IDC_PATTERN_COUNT, std::to_string(patterns).c_str());
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        // The kinds the machine offers are enabled; the user picks one.
        const UINT radio = kind == 1 ? IDC_OUTPUT_HTML : kind == 2 ? IDC_OUTPUT_WORD : IDC_OUTPUT_ICHITARO;
        ASSERT_TRUE(main.GetPage(4)->GetDlgItem(radio)->IsWindowEnabled()) << kind;
        Click(*main.GetPage(4), radio);
        ASSERT_EQ(static_cast<CWDSSelectOutput*>(main.GetPage(4)->GetStorage())->GetOutputKind(), kind);
        Save(("wizard-output-kind-" + std::to_string(kind) + ".png").c_str());
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
    }
    // Headless Chromium's picture of a page.
    bool Screenshot(const std::string& page, const std::string& picture)
    {
        const std::string sandbox = geteuid() == 0 ? " --no-sandbox" : "";
        return RunCommand("timeout -k 10 120 chromium --headless" + sandbox +
                   " --disable-gpu --hide-scrollbars --no-first-run --window-size=900,1200 --user-data-dir='" + m_root +
                   "/chromium' --screenshot='" + picture + "' 'file://" + page + "' >/dev/null 2>&1");
    }
    // LibreOffice's PDF files of the documents, from one run: each start
    // of LibreOffice costs seconds of processor time, a document a fraction.
    void OpenInLibreOffice(const std::vector<std::string>& documents)
    {
        std::string quoted;
        for (const std::string& document : documents)
            quoted += " '" + document + "'";
        // The shared profile script spares LibreOffice its start-up self-tests.
        const std::filesystem::path project = std::filesystem::path(VAKO_SAMPLE_PRINTS).parent_path().parent_path();
        const std::string profileScript = (project / "tests" / "support" / "LibreOfficeProfile.sh").string();
        ASSERT_TRUE(RunCommand("bash '" + profileScript + "' '" + m_root + "/lo'"));
        ASSERT_TRUE(RunCommand("cd '" + m_out + "' && timeout -k 10 300 soffice -env:UserInstallation=file://" + m_root +
                               "/lo --headless --convert-to pdf --outdir '" + m_out + "'" + quoted + " >/dev/null 2>&1"))
            << quoted;
    }
    // The PDF file of a document: its text and its first page.
    void ExpectLibreOfficeShows(const std::string& document, const std::string& name)
    {
        const std::string pdf = m_out + "/" + std::filesystem::path(document).stem().string() + ".pdf";
        ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf;
        ASSERT_TRUE(RunCommand("pdftotext -layout '" + pdf + "' '" + m_out + "/" + name + ".txt'"));
        EXPECT_GT(ReadText(m_out + "/" + name + ".txt").size(), 50u) << name;
        ASSERT_TRUE(RunCommand("pdftoppm -png -r 60 -f 1 -l 1 -singlefile '" + pdf + "' '" + m_out + "/" + name + "'"));
        EXPECT_GT(InkPixels(m_out + "/" + name + ".png"), 1000) << name;
    }

    std::string m_out;
    vako::ui::CScriptedFileDialog m_files;
};

TEST_F(ConvertOnScreen, ThreePatternsBecomeThreePagesTheBrowserDraws)
{
    m_files.QueueAnswer(m_out + "/test.htm");
    RunWizard([this](CRukoSDlg& main) {
        ChooseAndFinish(main, 3, 1);
        Save("wizard-after-html.png");
        main.CloseWizard();
    });
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"データファイルの変換が完了しました。"});
    for (int n = 1; n <= 3; ++n) {
        const std::string page = m_out + "/test_0" + std::to_string(n) + ".htm";
        ASSERT_TRUE(std::filesystem::exists(page)) << page;
        const std::string picture = m_out + "/html-page-" + std::to_string(n) + ".png";
        ASSERT_TRUE(Screenshot(page, picture)) << page;
        EXPECT_GT(InkPixels(picture), 2000) << picture;
    }
}

TEST_F(ConvertOnScreen, WordAndIchitaroThroughTheEditorOpenInLibreOffice)
{
    struct Case {
        int kind;
        const char* name;
    };
    // The documents and the names of their pictures.
    std::vector<std::pair<std::string, std::string>> documents;
    for (const Case& c : {Case{2, "word.docx"}, Case{3, "taro.odt"}}) {
        m_boxes.Clear();
        m_files.QueueAnswer(m_out + "/" + c.name);
        RunWizard([&](CRukoSDlg& main) {
            ChooseAndFinish(main, 2, c.kind);
            main.CloseWizard();
        });
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"データファイルの変換が完了しました。"}) << c.name;
        const std::filesystem::path chosen(c.name);
        for (int n = 1; n <= 2; ++n) {
            const std::string document =
                m_out + "/" + chosen.stem().string() + "_0" + std::to_string(n) + chosen.extension().string();
            ASSERT_TRUE(std::filesystem::exists(document)) << document;
            documents.emplace_back(document, chosen.stem().string() + "-" + std::to_string(n));
        }
    }
    std::vector<std::string> paths;
    for (const auto& [document, name] : documents)
        paths.push_back(document);
    OpenInLibreOffice(paths);
    for (const auto& [document, name] : documents)
        ExpectLibreOfficeShows(document, name);
}

TEST_F(ConvertOnScreen, ThePreviewDialogShowsAPrintOfTheRun)
{
    RunWizard([this](CRukoSDlg& main) {
        PickRow(BookPage(main).GetList(), 0);
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        TickFirstLesson(ConditionsPage(main));
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        static_cast<CDlgSelectDaimonAuto*>(main.GetPage(2))->GetList()->SetCheck(0, TRUE);
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        auto& counts = *static_cast<CDlgSelectShomonAuto*>(main.GetPage(3));
        counts.GetTable().SetItemText(0, 2, counts.GetTable().GetItemText(0, 1));
        counts.UpdateTotal();
        Click(*main.GetBar(1), IDC_BOTTOM_NEXT);
        ASSERT_TRUE(CAutoQListGenerator::GetInstance()->Prepare());
        ASSERT_NE(CAutoQListGenerator::GetInstance()->NextPattern(), -1);
        CString print;
        ASSERT_TRUE(main.GeneratePrintData(print, FALSE, TRUE));
        CMDlgPreview* preview = main.GetPreviewDialog();
        ASSERT_NE(preview, nullptr);
        preview->SetPrintPath(print);
        m_dialogs.QueueStep([this](CDialog& shown) {
            auto& dialog = static_cast<CMDlgPreview&>(shown);
            EXPECT_TRUE(dialog.GetViewer().HasPicture());
            Save("preview-dialog.png");
            dialog.GetViewer().SendMessage(WM_VSCROLL, MAKELONG(SB_PAGEDOWN, 0), 0);
            Save("preview-dialog-page-down.png");
            vako::ui::ClickDlgItem(dialog, IDOK);
        });
        preview->DoModal();
        main.DeleteTempFiles();
        main.CloseWizard();
    });
    for (const std::string& text : MessageTexts())
        ADD_FAILURE() << text;
}
