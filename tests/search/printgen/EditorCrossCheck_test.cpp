// A generated print opens in the editor with its questions, numbers,
// pictures and hidden fields, and keeps them through the editor's save.
#include "PrintGenTestSupport.h"

#include "../../printfile/EditTreeDump.h"
#include "PrintFixture.h"
#include "editor/CTovikDoc.h"
#include "editor/HandOverFolder.h"
#include "model/CDrawingResources.h"
#include "model/CEditMapper.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "tests/support/EntriesMade.h"
#include "tests/support/NameSwapper.h"
#include "tests/support/OtherUser.h"

#include <regex>

namespace {

namespace fs = std::filesystem;

// The dump is UTF-8; narrow literals are code page 932.
std::string Utf8(const char* ansi)
{
    return AnsiToUtf8(ansi);
}

int Count(const std::string& text, const std::string& pattern)
{
    std::regex re(pattern);
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

class EditorCrossCheck : public GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
        InitDrawingResources();
        HDC screen = GetDC(nullptr);
        m_dc.CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        m_mapper.SetResolution(96, 96, CEditMapper::kDefaultZoom);
    }
    // Two main questions: one with a pictured installed sub-question and a
    // pictured disc sub-question, one alone. The pictures are the bank's
    // own, copied by the generator from the installed and the disc folder.
    void Choose()
    {
        auto installed = FindQuestion(1, true);
        auto disc = FindQuestion(12, true);
        generator.Add(installed.first, 0, 0);
        generator.Add(installed.first, installed.second, 1);
        generator.Add(disc.first, disc.second, 12);
        generator.Add(MainQuestionKey(123), 0, 0);
    }
    std::string Open(CTovikDoc& doc, const std::string& path)
    {
        EXPECT_TRUE(doc.OnOpenDocument(path.c_str())) << path;
        LayoutWorksheet(*doc.GetPrint(), &m_dc, &m_mapper);
        return edit_tree_dump::DumpEditTree(*doc.GetPrint());
    }
    // The print opens with its questions (paragraphs per part), numbers,
    // picture and hidden answer fields, and an editor's save of it opens
    // again with the same tree (the save numbers the questions' ids).
    void CheckRoundTrip(const std::string& print, int paragraphs, int numbers, int hidden)
    {
        CTovikDoc first;
        std::string dump = Open(first, print);
        EXPECT_EQ(Count(dump, " paragraph [1-9]"), paragraphs) << dump;
        EXPECT_EQ(Count(dump, " number style="), numbers) << dump;
        // Both pictures read, at the size the bank drew them.
        EXPECT_EQ(Count(dump, " picture "), 2) << dump;
        EXPECT_EQ(Count(dump, " picture 48x32 "), 2) << dump;
        EXPECT_EQ(Count(dump, "paragraph [^\n]*hidden=2"), hidden) << dump;
        // The main question's answer field, shown in each sub-question's.
        EXPECT_EQ(Count(dump, Utf8("text \"解答欄\"")), hidden ? 2 : 0) << dump;
        EXPECT_EQ(Count(dump, Utf8("text \"解説：")), 2) << dump;

        std::string saved = m_root + "/saved/print.qvp";
        fs::create_directories(m_root + "/saved");
        ASSERT_EQ(first.WritePrintFile(saved.c_str()), 1);
        CTovikDoc second;
        EXPECT_EQ(WithoutIdentities(Open(second, saved)), WithoutIdentities(dump));
    }
    // The dump without identities, and with picture sizes in whole
    // millimetres: the print file keeps a picture's size in whole
    // millimetres, so a size from pixels is cut to them by the first save.
    static std::string WithoutIdentities(const std::string& dump)
    {
        static const std::regex identities(R"((^id [^\n]*\n)| idform=\d| id=[^ \n]*)", std::regex::multiline);
        static const std::regex pictureSize(R"((picture \d+x\d+ size=)(\d+)x(\d+))");
        std::string text = std::regex_replace(dump, identities, "");
        std::string out;
        auto at = text.cbegin();
        for (std::sregex_iterator it(text.begin(), text.end(), pictureSize), end; it != end; ++it) {
            const std::smatch& match = *it;
            out.append(at, match[0].first);
            out += match[1].str() + std::to_string(std::stol(match[2].str()) / 100 * 100) + "x" +
                   std::to_string(std::stol(match[3].str()) / 100 * 100);
            at = match[0].second;
        }
        out.append(at, text.cend());
        return out;
    }
    CDC m_dc;
    CEditMapper m_mapper;
};

TEST_F(EditorCrossCheck, HandOverPrintOpensAndSurvivesTheEditorsSave)
{
    Choose();
    CString path;
    ASSERT_TRUE(generator.Generate(path));
    CheckRoundTrip(AnsiToUtf8(path.str()), 16, 11, 2);
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// The search with $TMPDIR a shared folder of another user's, who takes
// each name made there the moment it appears (renamed away, a link to a
// folder of the teacher's or a folder of that user's put in its place):
// the search still starts and hands over its print, which is the
// teacher's own in a folder of the teacher's reached without a link, and
// the editor opens it; nothing is written into the teacher's folder the
// links lead to, and nothing of the search's is taken.
TEST_F(EditorCrossCheck, AnotherUsersTemporaryFolderTakesNothingOfTheSearch)
{
    const std::string shared = m_root + "/shared", teacher = m_root + "/teacher";
    fs::create_directories(teacher);
    WriteText(teacher + "/kept.txt", "the teacher's");
    fs::create_directories(shared);
    NameSwapper swapper(shared, NameSwapper::EveryName{teacher});
    if (!swapper.IsRunning())
        GTEST_SKIP() << "not root: no second user to take the names";
    setenv("TMPDIR", shared.c_str(), 1);
    // The search started anew, with that folder.
    CPathManager::Release();
    ASSERT_EQ(InitFails(*CPathManager::GetInstance()), -1);
    Choose();
    CString path;
    ASSERT_TRUE(generator.Generate(path));
    const std::string print = AnsiToUtf8(path.str());
    struct stat folder {}, file {};
    ASSERT_EQ(::lstat(fs::path(print).parent_path().c_str(), &folder), 0) << print;
    EXPECT_TRUE(S_ISDIR(folder.st_mode) && folder.st_uid == ::geteuid()) << print;
    ASSERT_EQ(::lstat(print.c_str(), &file), 0) << print;
    EXPECT_TRUE(S_ISREG(file.st_mode) && file.st_uid == ::geteuid()) << print;
    CheckRoundTrip(print, 16, 11, 2);
    vako::RemoveHandedOverFile(print);
    CPathManager::GetInstance()->DeleteTempFiles();
    swapper.Stop();
    EXPECT_EQ(std::distance(fs::directory_iterator(teacher), fs::directory_iterator()), 1);
    std::vector<std::string> taken;
    for (const fs::directory_entry& entry : fs::directory_iterator(shared))
        taken.push_back(entry.path().filename().string());
    EXPECT_EQ(taken, std::vector<std::string>());
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// The search with $TMPDIR a link of another user's (in a shared folder of
// that user's) to a folder of the teacher's: that user may point the link
// elsewhere at any moment, so nothing is made through it, neither the
// search's work folder, nor the folder of the print handed over, nor the
// editor's work folder as it opens and saves the print. They go to /tmp.
TEST_F(EditorCrossCheck, AnotherUsersLinkAsTheTemporaryFolderLeadsNothingOfTheSearch)
{
    const std::string shared = m_root + "/shared", teacher = m_root + "/teacher";
    fs::create_directories(shared);
    fs::create_directories(teacher);
    fs::permissions(teacher, fs::perms::owner_all);
    if (::geteuid() != 0 || ::chown(shared.c_str(), kOtherUser, kOtherUser) != 0 ||
        ::chmod(shared.c_str(), 01777) != 0 || !MakeLinkAsOtherUser(shared, "tmp", teacher))
        GTEST_SKIP() << "not root: no second user to own the link";
    EntriesMade made(teacher);
    ASSERT_TRUE(made.IsWatching());
    setenv("TMPDIR", (shared + "/tmp").c_str(), 1);
    // The search started anew, with that folder.
    CPathManager::Release();
    ASSERT_EQ(InitFails(*CPathManager::GetInstance()), -1);
    EXPECT_EQ(Temp().rfind("/tmp/ruko-", 0), 0u) << Temp();
    Choose();
    CString path;
    ASSERT_TRUE(generator.Generate(path));
    const std::string print = AnsiToUtf8(path.str());
    EXPECT_EQ(print.rfind("/tmp/qvp", 0), 0u) << print;
    CheckRoundTrip(print, 16, 11, 2);
    vako::RemoveHandedOverFile(print);
    CPathManager::GetInstance()->DeleteTempFiles();
    EXPECT_EQ(made.Names(), std::vector<std::string>());
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(EditorCrossCheck, PreviewOpensWithoutAnswerFields)
{
    Choose();
    generator.SetPreviewMode(TRUE);
    CString path;
    ASSERT_TRUE(generator.Generate(path));
    CheckRoundTrip(AnsiToUtf8(path.str()), 12, 7, 0);
}

} // namespace

namespace {

TEST_F(EditorCrossCheck, FormattedPrintWithPatternAndSplitsOpens)
{
    Choose();
    QvpFormatManager& manager = *QvpFormatManager::GetInstance();
    manager.Init(0, nullptr, nullptr);
    // The rows of the chosen questions: main 1 with two sub-questions, main 2 alone.
    class Rows : public WdsToFormatAdapter {
    public:
        int CountMainQuestions() override { return 2; }
        int CountRows() override { return 4; }
        void FillRows(PartViewRow* rows) override
        {
            rows[0] = {1, 0, 1, 0, 0, 0};
            rows[1] = {1, 1, 1, 1, 1, 0};
            rows[2] = {1, 2, 1, 1, 1, 0};
            rows[3] = {2, 0, 1, 0, 0, 0};
        }
        void FillQuestionKeys(QuestionKey*) override {}
    };
    manager.SetAdapter(new Rows);
    manager.RefreshFromWizard();
    manager.MainLayouts()[0].split = 30;
    manager.MainLayouts()[1].split = 60;
    PageFormat format;
    format.fieldSequence = 1;
    manager.ApplyEdit(format);
    CString path;
    ASSERT_TRUE(generator.Generate(path));
    std::string print = AnsiToUtf8(path.str());
    std::string text = ReadAnsiText(print);
    EXPECT_NE(text.find("field-sequence=\"1\""), std::string::npos);
    EXPECT_NE(text.find("kaipage0013"), std::string::npos);
    EXPECT_NE(text.find("width=\"65mm\""), std::string::npos);   // 20 + 150 * 30 / 100
    EXPECT_NE(text.find("width=\"125mm\""), std::string::npos);
    // Hidden: every part the rows do not show, the answer fields of the headers among them.
    CheckRoundTrip(print, 16, 11, 8);
}

} // namespace

namespace {

// A print from the course bank, the product's sample bank, opens in the
// editor as a worksheet: answer fields drawn as boxes, blanks as
// in-sentence answers, the picture of a question on the data disc.
class CourseBankCrossCheck : public EditorCrossCheck {
protected:
    const std::string& Bank() const override { return CourseBank(); }
};

TEST_F(CourseBankCrossCheck, PrintOpensWithBoxesBlanksAndPictures)
{
    // 語の意味 with one question; 空所補充 with a pictured question on
    // the disc and one without a picture; the reading with one passage.
    const auto pictured = FindQuestion(12, true);
    ASSERT_EQ(pictured.first, MainQuestionKey(kCourseBlanks));
    generator.Add(MainQuestionKey(kCourseMeaning), 0, 0);
    generator.Add(MainQuestionKey(kCourseMeaning), 1, 0);
    generator.Add(pictured.first, 0, 0);
    generator.Add(pictured.first, pictured.second, 12);
    generator.Add(pictured.first, 1, 0);
    generator.Add(MainQuestionKey(kCourseReading), 0, 0);
    generator.Add(MainQuestionKey(kCourseReading), 1, 0);
    CString path;
    ASSERT_TRUE(generator.Generate(path));
    CTovikDoc doc;
    const std::string dump = Open(doc, AnsiToUtf8(path.str()));
    EXPECT_TRUE(m_boxes.Shown().empty());
    // Each main question's number and the hidden one of its own answer
    // field, each question's number.
    EXPECT_EQ(Count(dump, " number style="), 3 * 2 + 4) << dump;
    // The boxes: the 語の意味 question's one, the passage's three.
    EXPECT_EQ(Count(dump, Utf8("text \"(　)+\" [^\n]* border=1/")), 4) << dump;
    // The blanks: in-sentence answers holding the answer words.
    EXPECT_GE(Count(dump, Utf8("\n *2040100c[^\n]*\n *text \"　　[A-Za-z]+　　\"")), 2) << dump;
    EXPECT_EQ(Count(dump, " picture 64x64 "), 1) << dump;
    EXPECT_EQ(dump.find(Utf8("解答欄")), std::string::npos) << dump;
    // The explanations and answers of the four questions.
    EXPECT_EQ(Count(dump, Utf8("text \"　　〔解説〕")), 4) << dump;
}

} // namespace
