// The Word and Ichitaro export commands and drivers: the commands' states,
// the output file's choice and check, the progress dialog, the Word export
// through the in-process server and the word processor that cannot be
// started.
#include "EditorShellFixture.h"

#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CConvertProgressDlg.h"
#include "model/CEditPrint.h"
#include "officeexport/servers/taro/TaroServer.h"
#include "officeexport/servers/word/WordServer.h"
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CFileDialog.h"
#include "printfile/CFileInUseDlg.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <string>

namespace editor_test {

// Stands between the program and a real server and makes one member fail
// with an exception wherever it is called; every object the server hands
// out is wrapped alike, and the wrapped objects are handed back unwrapped.
class CFailingMemberDispatch : public CDispatchObject {
public:
    CFailingMemberDispatch(LPDISPATCH inner, std::u16string failing) : m_inner(inner), m_failing(std::move(failing)) {}
    ~CFailingMemberDispatch() override { m_inner->Release(); }
    HRESULT GetIDsOfNames(const std::u16string& name, LCID locale, DISPID* id) override
    {
        if (name == m_failing) {
            *id = kFailingId;
            return NOERROR;
        }
        return m_inner->GetIDsOfNames(name, locale, id);
    }
    HRESULT Invoke(DISPID id, LCID locale, WORD kind, const std::vector<VARIANT>& args, VARIANT* result,
                   EXCEPINFO* exception) override
    {
        if (id == kFailingId) {
            if (exception)
                exception->description = u"failing member";
            return DISP_E_EXCEPTION;
        }
        std::vector<VARIANT> inner = args;
        for (VARIANT& arg : inner) {
            if (auto* wrapped = arg.vt == VT_DISPATCH ? dynamic_cast<CFailingMemberDispatch*>(arg.pdispVal) : nullptr)
                arg = VariantDispatch(wrapped->m_inner);
        }
        const HRESULT hr = m_inner->Invoke(id, locale, kind, inner, result, exception);
        if (hr == NOERROR && result && result->vt == VT_DISPATCH && result->pdispVal)
            result->pdispVal = new CFailingMemberDispatch(result->pdispVal, m_failing);
        return hr;
    }
    // Registers progId's server anew with member failing.
    static void Register(const char* progId, LPDISPATCH (*create)(), const char16_t* member)
    {
        RegisterAutomationServer(progId, [create, member]() -> LPDISPATCH {
            return new CFailingMemberDispatch(create(), member);
        });
    }

private:
    static constexpr DISPID kFailingId = 0x7ffe0001;
    LPDISPATCH m_inner;
    std::u16string m_failing;
};

// A failing member per word processor that leaves parts of the worksheet out
// (Word: the page set-up; Ichitaro: the document style and all after it)
// while the document is still saved.
struct IncompleteCase {
    const char* progId;
    LPDISPATCH (*create)();
    const char16_t* failing;
    const char* conversion;
    const char* output;
    int exitCode;
    const char* message;
};
const IncompleteCase kIncompleteCases[] = {
    {wordserver::kWordProgId, wordserver::CreateWordApplication, u"PageSetup", "-wq", "out.docx", 11,
     "ワード文書に変換できなかった部分があります。保存された文書は完全ではありません。"},
    {taroserver::kTaroProgId, taroserver::CreateTaroApplication, u"DocumentStyleFont", "-tq", "out.odt", 21,
     "一太郎文書に変換できなかった部分があります。保存された文書は完全ではありません。"},
};

class WordExport : public EditorShell {
protected:
    void SetUp() override
    {
        EditorShell::SetUp();
        // A shown document is recorded, never handed to the desktop.
        CTovikDoc::s_pfnShowExportedDocument = [](const std::string& path) { ShownDocuments().push_back(path); };
        ShownDocuments().clear();
    }
    void TearDown() override
    {
        EditorShell::TearDown();
        wordserver::RegisterWordServer();
        taroserver::RegisterTaroServer();
    }
    static std::vector<std::string>& ShownDocuments()
    {
        static std::vector<std::string> shown;
        return shown;
    }
    void StartEditor()
    {
        ASSERT_TRUE(Start());
        m_boxes.Clear();
    }
    std::string Path(const char* name) const { return AnsiToUtf8(Utf8ToAnsi((m_home / name).string())); }
};

TEST_F(WordExport, CommandsFollowTheRegisteredWordProcessors)
{
    StartEditor();
    CMainFrame* frame = Frame();
    for (int word : {0, 1}) {
        for (int taro : {0, 1}) {
            m_app->m_bWordRegistered = word;
            m_app->m_bTaroRegistered = taro;
            EXPECT_EQ(frame->IsCommandEnabled(ID_SAVE_WORD), word);
            EXPECT_EQ(frame->IsCommandEnabled(ID_SAVE_TAROU), taro);
        }
    }
}

TEST_F(WordExport, DefaultNamesReplaceTheFilesExtension)
{
    StartEditor();
    CTovikDoc* document = Document();
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"", ".docx", "無題.docx"},
        {"", ".odt", "無題.odt"},
        {"/home/u/print.qvb", ".docx", "/home/u/print.docx"},
        {"/home/u/print.v2.qvp", ".odt", "/home/u/print.v2.odt"},
        {"/home/u.x/print", ".docx", "/home/u.x/print.docx"},
        {"/home/u/.print", ".docx", "/home/u/.print.docx"},
    };
    for (const Case& test : cases) {
        document->SetPathName(test.path, FALSE);
        EXPECT_EQ(document->DefaultExportName(test.extension), CString(test.expected)) << test.path;
    }
}

TEST_F(WordExport, MenuExportChoosesTheFileAndWritesWordAndIchitaroDocuments)
{
    StartEditor();
    EXPECT_EQ(m_app->m_bWordRegistered, 1);
    EXPECT_EQ(m_app->m_bTaroRegistered, 1);
    vako::ui::CScriptedFileDialog files;
    files.QueueAnswer(Path("out.docx"));
    files.QueueAnswer(Path("out.odt"));
    CTovikDoc* document = Document();
    document->OnSaveWord();
    document->OnSaveTaro();
    ASSERT_EQ(files.Shown().size(), 2u);
    const vako::ui::FileDialogRequest& word = files.Shown()[0];
    EXPECT_FALSE(word.open);
    EXPECT_EQ(word.title, "Word形式で保存");
    EXPECT_EQ(word.fileName, "無題.docx");
    EXPECT_EQ(word.defaultExt, "docx");
    ASSERT_EQ(word.filters.size(), 2u);
    EXPECT_EQ(word.filters[0].first, "Wordファイル(*.docx)");
    EXPECT_EQ(word.filters[0].second, "*.docx");
    EXPECT_EQ(word.filters[1].second, "*.*");
    EXPECT_EQ(word.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST),
              DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST));
    EXPECT_EQ(files.Shown()[1].title, "一太郎形式で保存");
    EXPECT_EQ(files.Shown()[1].filters[0].first, "一太郎ファイル(*.odt)");
    // The second dialog opens in the folder the first saved into.
    EXPECT_EQ(files.Shown()[1].fileName, m_home.string() + "/無題.odt");
    // Both documents were written and shown, without a message.
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_TRUE(fs::is_regular_file(m_home / "out.docx"));
    EXPECT_TRUE(fs::is_regular_file(m_home / "out.odt"));
    EXPECT_EQ(ShownDocuments(),
              (std::vector<std::string>{(m_home / "out.docx").string(), (m_home / "out.odt").string()}));
    EXPECT_EQ(m_app->m_nExitCode, 0);
}

// The dialogs opened in the worksheet's folder every time, where the
// search wizard's open in the folder last saved into: a teacher saving
// several worksheets' documents into one folder had to find it each time.
// A cancelled dialog remembers nothing.
TEST_F(WordExport, DialogsOpenInTheFolderLastSavedInto)
{
    StartEditor();
    fs::create_directories(m_home / "worksheets");
    fs::create_directories(m_home / "documents");
    fs::create_directories(m_home / "elsewhere");
    const std::string worksheets = (m_home / "worksheets").string();
    const std::string documents = (m_home / "documents").string();
    CTovikDoc* document = Document();
    document->SetPathName(Utf8ToAnsi(worksheets + "/unit1.qvp").c_str(), FALSE);
    vako::ui::CScriptedFileDialog files;
    files.QueueAnswer(Utf8ToAnsi(documents + "/unit1.docx"));
    files.QueueAnswer("");  // cancelled
    files.QueueAnswer(Utf8ToAnsi(documents + "/unit1.odt"));
    files.QueueAnswer(Utf8ToAnsi(documents + "/unit2.docx"));
    document->OnSaveWord();
    document->SetPathName(Utf8ToAnsi(worksheets + "/unit2.qvp").c_str(), FALSE);
    document->OnSaveTaro();
    document->OnSaveTaro();
    document->OnSaveWord();
    ASSERT_EQ(files.Shown().size(), 4u);
    const std::vector<std::string> expected{worksheets + "/unit1.docx", documents + "/unit2.odt",
                                            documents + "/unit2.odt", documents + "/unit2.docx"};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(AnsiToUtf8(files.Shown()[i].fileName), expected[i]) << i;
    EXPECT_TRUE(fs::is_regular_file(documents + "/unit1.odt"));
}

TEST_F(WordExport, MenuExportWithoutTheServerCannotStartIchitaro)
{
    StartEditor();
    UnregisterAutomationServer(taroserver::kTaroProgId);
    vako::ui::CScriptedFileDialog files;
    files.QueueAnswer(Path("none.odt"));
    Document()->OnSaveTaro();
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "一太郎が起動できません。");
    EXPECT_EQ(m_boxes.Shown()[0].caption, std::string(m_app->m_strAppTitle.str()));
    EXPECT_EQ(m_boxes.Shown()[0].type & MB_ICONMASK, UINT(MB_ICONWARNING));
    EXPECT_EQ(m_app->m_nExitCode, 0);
    EXPECT_FALSE(fs::exists(m_home / "none.odt"));
}

TEST_F(WordExport, MenuExportWithoutTheServerCannotStartWord)
{
    StartEditor();
    UnregisterAutomationServer(wordserver::kWordProgId);
    vako::ui::CScriptedFileDialog files;
    files.QueueAnswer(Path("none.docx"));
    Document()->OnSaveWord();
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "ワードが起動できません。");
    EXPECT_EQ(m_boxes.Shown()[0].type & MB_ICONMASK, UINT(MB_ICONWARNING));
    // A menu export that could not start leaves the exit code alone and
    // writes nothing.
    EXPECT_EQ(m_app->m_nExitCode, 0);
    EXPECT_FALSE(fs::exists(m_home / "none.docx"));
}

TEST_F(WordExport, FileInUseOffersRetryRenameAndCancel)
{
    StartEditor();
    // A file that cannot be opened for writing.
    fs::create_directories(m_home / "busy.docx");
    vako::ui::CScriptedFileDialog files;
    files.QueueAnswer(Path("busy.docx"));
    files.QueueAnswer(Path("free.docx"));
    m_boxes.QueueAnswer(CFileInUseDlg::kRetry);
    m_boxes.QueueAnswer(CFileInUseDlg::kChangeName);
    Document()->OnSaveWord();
    // Retry asked again, rename went back to the dialog with the same name.
    ASSERT_EQ(files.Shown().size(), 2u);
    EXPECT_EQ(files.Shown()[1].fileName, Path("busy.docx"));
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "ファイルが使用中です。");
    EXPECT_EQ(m_boxes.Shown()[0].caption, std::string(m_app->m_strAppTitle.str()));
    EXPECT_EQ(m_boxes.Shown()[1].text, "ファイルが使用中です。");
    EXPECT_TRUE(fs::is_regular_file(m_home / "free.docx"));

    // Cancel ends the command without an export.
    m_boxes.Clear();
    files.QueueAnswer(Path("busy.docx"));
    m_boxes.QueueAnswer(CFileInUseDlg::kCancel);
    Document()->OnSaveWord();
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "ファイルが使用中です。");
}

// A FIFO another user left under the document's name in a shared folder,
// which nobody reads: the window does not wait on it, the document is in
// use, and the FIFO stays as it was.
TEST_F(WordExport, AFifoUnderTheDocumentsNameIsInUseAndHoldsNothingUp)
{
    StartEditor();
    const fs::path fifo = m_home / "planted.docx";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    vako::ui::CScriptedFileDialog files;
    files.QueueAnswer(Path("planted.docx"));
    m_boxes.QueueAnswer(CFileInUseDlg::kCancel);
    Document()->OnSaveWord();
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "ファイルが使用中です。");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
}

TEST_F(WordExport, ADocumentLibreOfficeHoldsIsInUse)
{
    StartEditor();
    // LibreOffice's lock file beside the document: the file itself can be
    // written, but the program holding it would save over the export.
    std::ofstream(m_home / "held.docx") << "old";
    std::ofstream(m_home / ".~lock.held.docx#") << ",user,host,01.01.2026 09:00,user;";
    vako::ui::CScriptedFileDialog files;
    files.QueueAnswer(Path("held.docx"));
    m_boxes.QueueAnswer(CFileInUseDlg::kRetry);
    m_boxes.QueueAnswer(CFileInUseDlg::kCancel);
    Document()->OnSaveWord();
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "ファイルが使用中です。");
    // Nothing was written over it.
    std::ifstream held(m_home / "held.docx");
    std::string text;
    std::getline(held, text);
    EXPECT_EQ(text, "old");
    // Closed in LibreOffice (the lock file gone), the export goes ahead.
    fs::remove(m_home / ".~lock.held.docx#");
    m_boxes.Clear();
    files.QueueAnswer(Path("held.docx"));
    Document()->OnSaveWord();
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_GT(fs::file_size(m_home / "held.docx"), 3u);
}

TEST_F(WordExport, TwoColumnsWithANameBoxWarnFirstAndStillExport)
{
    StartEditor();
    CEditPrint* root = Document()->GetPrint();
    root->SetColumns(2, 500);
    root->SetPageNameBoxFlag(1, TRUE);
    vako::ui::CScriptedFileDialog files;
    files.QueueAnswer(Path("two.odt"));
    Document()->OnSaveTaro();
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, "２段組が設定されたデータを変換する場合、記名欄のデータは損なわれます。");
    EXPECT_EQ(m_boxes.Shown()[0].type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    EXPECT_TRUE(fs::is_regular_file(m_home / "two.odt"));
    // A cancelled file dialog ends the command after the warning.
    m_boxes.Clear();
    Document()->OnSaveTaro();
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
}

TEST_F(WordExport, ConversionThatCannotStartExitsWithTheFailureCode)
{
    std::string input = CopyFixture("editor.qvp", "convert.qvp");
    ASSERT_TRUE(Start({"-wq", input, (m_home / "out.docx").string()}));
    UnregisterAutomationServer(wordserver::kWordProgId);
    testing::internal::CaptureStderr();
    vako::ui::ProcessPendingEvents();
    const std::string errors = testing::internal::GetCapturedStderr();
    std::vector<std::string> messages = Messages();
    TearDownApp();
    EXPECT_EQ(m_exitCode, 10);
    // Nothing waits for a click: the message goes to standard error.
    EXPECT_EQ(std::find(messages.begin(), messages.end(), "ワードが起動できません。"), messages.end());
    EXPECT_NE(errors.find(AnsiToUtf8("ワードが起動できません。")), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(m_home / "out.docx"));
}

TEST_F(WordExport, ConversionWritesTheDocumentAndQuits)
{
    std::string input = CopyFixture("editor.qvp", "convert.qvp");
    const fs::path output = m_home / "out.docx";
    testing::internal::CaptureStderr();
    ASSERT_TRUE(Start({"-wq", input, output.string()}));
    vako::ui::ProcessPendingEvents();
    const std::string errors = testing::internal::GetCapturedStderr();
    std::vector<std::string> messages = Messages();
    TearDownApp();
    // Written, with the fixture's pictures left out.
    EXPECT_EQ(m_exitCode, 11);
    for (const std::string& message : messages)
        EXPECT_EQ(message.find("ワード"), std::string::npos) << message;
    // The fixture's missing picture is named once, on standard error.
    const std::string missing = "vako: " + AnsiToUtf8(Utf16ToAnsi(u"画像「editor-03.png」がないため、省きました。"));
    const size_t at = errors.find(missing);
    EXPECT_NE(at, std::string::npos) << errors;
    EXPECT_EQ(errors.find(missing, at + 1), std::string::npos) << errors;
    for (const std::string& message : messages)
        EXPECT_EQ(message.find("editor-03.png"), std::string::npos) << message;
    ASSERT_TRUE(fs::is_regular_file(output));
    EXPECT_GT(fs::file_size(output), 1000u);
    // -wq never shows the document.
    EXPECT_TRUE(ShownDocuments().empty());
}

// A document the writer could not write whole is still the conversion's
// document: written, with the status that says parts are left out.
TEST_F(WordExport, AConversionWithPartsLeftOutSavesWithItsOwnStatus)
{
    for (const IncompleteCase& c : kIncompleteCases) {
        SCOPED_TRACE(c.conversion);
        std::string input = CopyFixture("minimal.qvp", "convert.qvp");
        const fs::path output = m_home / c.output;
        fs::remove(output);
        ASSERT_TRUE(Start({c.conversion, input, output.string()}));
        CFailingMemberDispatch::Register(c.progId, c.create, c.failing);
        testing::internal::CaptureStderr();
        vako::ui::ProcessPendingEvents();
        const std::string errors = testing::internal::GetCapturedStderr();
        std::vector<std::string> messages = Messages();
        TearDownApp();
        wordserver::RegisterWordServer();
        taroserver::RegisterTaroServer();
        EXPECT_EQ(m_exitCode, c.exitCode);
        EXPECT_NE(errors.find("could not be written into " + output.string()), std::string::npos) << errors;
        // Nothing waits for a click.
        EXPECT_EQ(std::find(messages.begin(), messages.end(), std::string(c.message)), messages.end());
        // What could be written is kept.
        EXPECT_TRUE(fs::is_regular_file(output));
        EXPECT_TRUE(ShownDocuments().empty());
    }
}

// Each part the word processor could not take is named on standard error,
// one line a part, its page and what names it (a picture's or an object's
// file, a table's text), with a line that counts them; the status says
// parts are left out.
TEST_F(WordExport, AConversionNamesEachPartItLeftOut)
{
    struct Case {
        bool word;
        const char16_t* failing;
        std::vector<std::string> named;  // after "vako: left out, "
    };
    // The picture floating at the right of its line is written after the
    // line's object and picture.
    const std::string floating = "page 1: picture \"editor-01.png\"";
    const std::string inLine = "page 1: picture \"editor-03.png\"";
    const std::string object = "page 1: embedded object \"editor-02.bin\"";
    const Case cases[] = {
        {true, u"Paste", {object, inLine, floating}},
        {false, u"InsertPicture", {inLine, floating}},
        {false, u"PasteOLEObject", {object}},
        {true, u"AutoFitBehavior", {"page 2: table \"A B C D\" and what follows it in its paragraph"}},
        {false, u"KeisenMode", {"page 2: table \"A B C D\""}},
        {false, u"CharacterSize", {Utf16ToUtf8(u"page 1: numbered underline label \"③\"")}},
        {true, u"PageSetup", {"page set-up"}},
        {false, u"DocumentStyleFont", {"page 1: the rest of the worksheet"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.failing));
        fs::remove_all(m_home / "in");
        fs::create_directories(m_home / "in");
        const std::string input = CopyFixture("editor.qvp", "in/convert.qvp");
        CopyFixture("editor-01.png", "in/editor-01.png");
        CopyFixture("editor-01.png", "in/editor-03.png");
        CopyFixture("editor-02.bin", "in/editor-02.bin");
        const fs::path output = m_home / (c.word ? "out.docx" : "out.odt");
        fs::remove(output);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Start({c.word ? "-wq" : "-tq", input, output.string()}));
        if (c.word)
            CFailingMemberDispatch::Register(wordserver::kWordProgId, wordserver::CreateWordApplication, c.failing);
        else
            CFailingMemberDispatch::Register(taroserver::kTaroProgId, taroserver::CreateTaroApplication, c.failing);
        vako::ui::ProcessPendingEvents();
        const std::string errors = testing::internal::GetCapturedStderr();
        TearDownApp();
        wordserver::RegisterWordServer();
        taroserver::RegisterTaroServer();
        EXPECT_EQ(m_exitCode, c.word ? 11 : 21) << errors;
        EXPECT_TRUE(fs::is_regular_file(output));
        std::vector<std::string> named;
        for (size_t at = 0; (at = errors.find("vako: left out, ", at)) != std::string::npos;) {
            at += std::strlen("vako: left out, ");
            named.push_back(errors.substr(at, errors.find('\n', at) - at));
        }
        EXPECT_EQ(named, c.named) << errors;
        const std::string counted = std::to_string(c.named.size()) + (c.named.size() == 1 ? " part" : " parts") +
                                    " of the worksheet could not be written into " + output.string() + "\n";
        EXPECT_NE(errors.find("vako: " + counted), std::string::npos) << errors;
    }
}

// What a conversion's status tells a script: 0 for a document written
// whole, 11 (Word) or 21 (Ichitaro) for one written with parts of the
// worksheet left out, each part named where it was met, nothing on
// standard error waiting for a click.
TEST_F(WordExport, AConversionSaysWhetherItsDocumentIsWhole)
{
    struct SideFile {
        const char* fixture;
        const char* as;
    };
    const std::vector<SideFile> libraryPictures{
        {"1234-0-01.png", "1234-0-01.png"}, {"1234-1-01.png", "1234-1-01.png"}, {"5678-0-01.png", "5678-0-01.png"}};
    struct Case {
        const char* what;
        const char* fixture;
        std::vector<SideFile> sideFiles;  // copied beside it
        void (*change)(CEditPrint&);      // after the read, before the conversion
        int wordStatus;
        int taroStatus;
        const char16_t* told;  // on standard error
    };
    const Case cases[] = {
        {"whole", "library.qvp", libraryPictures, nullptr, 0, 0, nullptr},
        {"a picture missing", "library.qvp", {libraryPictures[0], libraryPictures[1]}, nullptr, 11, 21,
         u"画像「5678-0-01.png」がないため、省きました。"},
        {"two columns with a name box", "library.qvp", libraryPictures,
         [](CEditPrint& root) {
             root.SetColumns(2, 500);
             root.SetPageNameBoxFlag(1, TRUE);
         },
         11, 21, u"２段組が設定されたデータを変換する場合、記名欄のデータは損なわれます。"},
        // Every picture there, one column: only the object's file is missing.
        {"an object missing", "editor.qvp", {{"editor-01.png", "editor-01.png"}, {"editor-01.png", "editor-03.png"}},
         [](CEditPrint& root) { root.SetColumns(1, 0); }, 11, 21, nullptr},
    };
    for (const Case& c : cases) {
        for (const bool word : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (word ? " -wq" : " -tq"));
            fs::remove_all(m_home / "in");
            fs::create_directories(m_home / "in");
            const std::string input = CopyFixture(c.fixture, "in/convert.qvp");
            for (const SideFile& file : c.sideFiles)
                CopyFixture(file.fixture, std::string("in/") + file.as);
            const fs::path output = m_home / (word ? "out.docx" : "out.odt");
            fs::remove(output);
            testing::internal::CaptureStderr();
            ASSERT_TRUE(Start({word ? "-wq" : "-tq", input, output.string()}));
            // Read, not yet converted: the conversion is posted.
            if (c.change)
                c.change(*Document()->GetPrint());
            vako::ui::ProcessPendingEvents();
            const std::string errors = testing::internal::GetCapturedStderr();
            const std::vector<std::string> messages = Messages();
            TearDownApp();
            EXPECT_EQ(m_exitCode, word ? c.wordStatus : c.taroStatus) << errors;
            EXPECT_TRUE(fs::is_regular_file(output));
            if (c.told) {
                const std::string told = Utf16ToAnsi(c.told);
                EXPECT_NE(errors.find("vako: " + AnsiToUtf8(told)), std::string::npos) << errors;
                EXPECT_EQ(std::find(messages.begin(), messages.end(), told), messages.end());
            }
            if (c.wordStatus == 0) {
                EXPECT_EQ(errors.find("vako: "), std::string::npos) << errors;
            }
        }
    }
}

// The parts a conversion left out are named as the file system names their
// files, also where code page 932 lacks a character (𠮷, é), gives it back
// changed (〜 as ～, ¥ as "\\") or has a byte "\\" inside it (表).
TEST_F(WordExport, PartsLeftOutAreNamedByTheirRealNames)
{
    for (const std::u16string stem : {u"\U00020BB7田", u"café", u"〜¥100", u"表"}) {
        for (const bool word : {true, false}) {
            SCOPED_TRACE(Utf16ToUtf8(stem) + (word ? " -wq" : " -tq"));
            fs::remove_all(m_home / "in");
            fs::create_directories(m_home / "in");
            const std::string name = Utf16ToUtf8(stem);
            // The fixture's print file with its side files named after the stem.
            const std::string input = (m_home / "in" / (name + ".qvp")).string();
            std::ifstream in(Fixture("editor.qvp"), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::u16string text(bytes.size() / 2, u'\0');
            std::memcpy(text.data(), bytes.data(), text.size() * 2);
            for (size_t at = 0; (at = text.find(u"editor-0", at)) != std::u16string::npos; at += stem.size())
                text.replace(at, 6, stem);
            std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(text.data()),
                                                         std::streamsize(text.size() * 2));
            fs::copy_file(Fixture("editor-01.png"), m_home / "in" / (name + "-01.png"));
            fs::copy_file(Fixture("editor-02.bin"), m_home / "in" / (name + "-02.bin"));
            const fs::path output = m_home / (word ? "out.docx" : "out.odt");
            fs::remove(output);
            testing::internal::CaptureStderr();
            ASSERT_TRUE(Start({word ? "-wq" : "-tq", input, output.string()}));
            vako::ui::ProcessPendingEvents();
            const std::string errors = testing::internal::GetCapturedStderr();
            TearDownApp();
            EXPECT_TRUE(fs::is_regular_file(output));
            for (const std::u16string& told : {u"画像「" + stem + u"-03.png」がないため、省きました。",
                                               u"埋め込みオブジェクト「" + stem + u"-02.bin」の絵がないため、枠で示しました。"})
                EXPECT_NE(errors.find("vako: " + Utf16ToUtf8(told) + "\n"), std::string::npos) << errors;
        }
    }
}

// A document that cannot be written (its folder is missing) is named in
// the failure as the file system names it, also where code page 932 lacks
// a character (𠮷, é, 😀) or gives it back changed (〜 as ～, ¥ as "\\"):
// on standard error in a conversion, in the box after the menu command.
TEST_F(WordExport, ADocumentThatCannotBeWrittenIsNamedByItsRealName)
{
    const std::string name = Utf16ToUtf8(u"\U00020BB7\u00E9\U0001F600\u301C\u00A5");
    for (const bool word : {true, false}) {
        SCOPED_TRACE(word ? "Word" : "Ichitaro");
        const fs::path output = m_home / ("none" + name) / ("o" + name + (word ? ".docx" : ".odt"));
        const std::string input = CopyFixture("minimal.qvp", "convert.qvp");
        testing::internal::CaptureStderr();
        ASSERT_TRUE(Start({word ? "-wq" : "-tq", input, output.string()}));
        vako::ui::ProcessPendingEvents();
        const std::string errors = testing::internal::GetCapturedStderr();
        TearDownApp();
        EXPECT_EQ(m_exitCode, word ? 10 : 20);
        EXPECT_NE(errors.find(output.string() + "\n"), std::string::npos) << errors;

        StartEditor();
        vako::ui::CScriptedFileDialog files;
        files.QueueAnswer(Utf8ToAnsiPath(output.string()));
        if (word)
            Document()->OnSaveWord();
        else
            Document()->OnSaveTaro();
        const std::vector<std::string> messages = Messages();
        TearDownApp();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(AnsiToUtf8(messages[0]).find(output.string()), std::string::npos) << AnsiToUtf8(messages[0]);
        EXPECT_FALSE(fs::exists(output));
    }
}

TEST_F(WordExport, AMenuExportWithPartsLeftOutSaysTheDocumentIsIncomplete)
{
    StartEditor();
    for (const IncompleteCase& c : kIncompleteCases) {
        SCOPED_TRACE(c.conversion);
        CFailingMemberDispatch::Register(c.progId, c.create, c.failing);
        vako::ui::CScriptedFileDialog files;
        files.QueueAnswer(Path(c.output));
        m_boxes.Clear();
        if (c.exitCode == 11)
            Document()->OnSaveWord();
        else
            Document()->OnSaveTaro();
        const std::vector<std::string> messages = Messages();
        EXPECT_NE(std::find(messages.begin(), messages.end(), std::string(c.message)), messages.end());
        EXPECT_TRUE(fs::is_regular_file(m_home / c.output));
    }
}

TEST(ConvertProgressDialog, ShowsItsMessageAndBar)
{
    vako::qt::EnsureWidgetApplication();
    vako::editor::RegisterEditorResources();
    CConvertProgressDlg progress(nullptr);
    ASSERT_NE(progress.GetSafeHwnd(), nullptr);
    EXPECT_EQ(progress.GetWindowText(), CString("変換中"));
    EXPECT_EQ(progress.GetMessage(), CString("変換中です．．．\n\nしばらくお待ち下さい．．．"));
    progress.SetMessage("ワードへ変換中です．．．\n\nしばらくお待ち下さい．．．");
    EXPECT_EQ(progress.GetMessage(), CString("ワードへ変換中です．．．\n\nしばらくお待ち下さい．．．"));
    CProgressCtrl& bar = progress.GetProgress();
    ASSERT_NE(bar.GetSafeHwnd(), nullptr);
    bar.SetRange(0, 3);
    bar.SetStep(1);
    bar.StepIt();
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 2);
    // Cancel (Escape) does not close it: the export does.
    progress.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_NE(progress.GetSafeHwnd(), nullptr);
}

} // namespace editor_test
