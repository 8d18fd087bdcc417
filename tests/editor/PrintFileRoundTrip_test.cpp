#include "editor/CTovikDoc.h"

#include "OpenedWorksheets.h"
#include "ViewCommandFixture.h"

#include "../printfile/EditTreeDump.h"
#include "model/CDrawingResources.h"
#include "model/CEditChar.h"
#include "formula/CEditMath.h"
#include "formula/CEditMathChar.h"
#include "model/CEditGraphic.h"
#include "model/CEditKimeiran.h"
#include "model/CEditMapper.h"
#include "model/CEditSentence.h"
#include "elements/CFoBuildContext.h"
#include "elements/CFoNode.h"
#include "elements/ElementVocabulary.h"
#include "printfile/ExportModelBuilder.h"
#include "model/CEditPrint.h"
#include "model/CInstalledFontList.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/MessageBox.h"
#include "printfile/PrintFileMessages.h"
#include "tests/support/Occurrences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path FixtureDir()
{
    const std::string data = VAKO_TEST_DATA_DIR; // tests/editor/data
    return fs::path(data).parent_path().parent_path() / "printfile" / "fixtures";
}

std::string Bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The UTF-16LE bytes of text, as a print file holds it.
std::string Utf16Bytes(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    return bytes;
}

class PrintFileRoundTrip : public ::testing::Test {
protected:
    PrintFileRoundTrip()
    {
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
        InitDrawingResources();
        HDC screen = GetDC(nullptr);
        m_dc.CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        m_mapper.SetResolution(96, 96, CEditMapper::kDefaultZoom);
        fs::create_directories(m_dir);
    }
    ~PrintFileRoundTrip() override { fs::remove_all(m_dir); }

    // Opens path into doc and lays it out, as the view does before a save.
    void Open(CTovikDoc& doc, const fs::path& path)
    {
        ASSERT_TRUE(doc.OnOpenDocument(path.string().c_str()));
        LayoutWorksheet(*doc.GetPrint(), &m_dc, &m_mapper);
    }

    CDC m_dc;
    CEditMapper m_mapper;
    fs::path m_dir = fs::temp_directory_path() / ("vako-roundtrip-" + std::to_string(::getpid()));
    vako::ui::CScriptedMessageBox m_boxes;
};

// The first difference of two texts, as the line where it lies.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        const bool moreLeft = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!moreLeft && !moreRight)
            return {};
        if (l != r || moreLeft != moreRight)
            return "line " + std::to_string(line) + ":\n  " + l + "\n  " + r;
    }
}

// A dump without the identities: the first write numbers unregistered
// questions and always writes the nine-value header form.
std::string WithoutIdentities(const std::string& dump)
{
    static const std::regex identities(R"((^id [^\n]*\n)| idform=\d| id=[^ \n]*)", std::regex::multiline);
    return std::regex_replace(dump, identities, "");
}

// The print files of a folder by name, without their extension.
std::vector<std::string> PrintNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".qvp")
            names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The fixtures and every sample print: the file has no place for what the
// editor keeps only in memory, so a read and a write give the same bytes
// again. The samples are the editor's saves as well (their first save in
// the editor's own window is compared below).
TEST_F(PrintFileRoundTrip, FixturesComeBackAndRewriteByteForByte)
{
    struct Print {
        fs::path folder;
        std::string name;
    };
    std::vector<Print> prints;
    for (const char* name : {"minimal", "editor", "library", "library-preview", "vertical", "vertical-picture",
                             "short-ids"})
        prints.push_back({FixtureDir(), name});
    const fs::path samples = FixtureDir().parent_path().parent_path().parent_path() / "samples" / "prints";
    for (const std::string& name : PrintNames(samples))
        prints.push_back({samples, name});
    ASSERT_GT(prints.size(), 7u);
    for (const auto& [folder, name] : prints) {
        SCOPED_TRACE(folder.string() + "/" + name);
        m_boxes.Clear();
        for (const auto& entry : fs::directory_iterator(folder))
            fs::copy_file(entry.path(), m_dir / entry.path().filename(), fs::copy_options::overwrite_existing);
        fs::create_directories(m_dir / "a");
        fs::create_directories(m_dir / "b");
        CTovikDoc first;
        Open(first, m_dir / (std::string(name) + ".qvp"));
        // The first write numbers the questions that had no ids: what it
        // wrote is the reference.
        const fs::path once = m_dir / "a" / "out.qvp";
        const std::string readDump = DumpEditTree(*first.GetPrint());
        ASSERT_EQ(first.WritePrintFile(once.string().c_str()), 1);

        CTovikDoc second;
        Open(second, once);
        const std::string secondDump = DumpEditTree(*second.GetPrint());
        EXPECT_EQ(FirstDifference(WithoutIdentities(readDump), WithoutIdentities(secondDump)), "");
        if (std::string(name) == "short-ids") {
            const auto& ids = second.GetPrint()->GetQuestionIds();
            ASSERT_EQ(ids.size(), 2u);
            EXPECT_EQ(ids[0]->m_nQuestionId, 123);
            EXPECT_EQ(ids[0]->m_nSubId, 45);
            EXPECT_EQ(ids[1]->m_nQuestionId, 99980001);
            EXPECT_EQ(ids[1]->m_nSubId, 0);
        }
        const fs::path twice = m_dir / "b" / "out.qvp";
        ASSERT_EQ(second.WritePrintFile(twice.string().c_str()), 1);
        EXPECT_TRUE(Bytes(twice) == Bytes(once)) << "the rewrite differs";

        CTovikDoc third;
        Open(third, twice);
        EXPECT_EQ(FirstDifference(DumpEditTree(*third.GetPrint()), secondDump), "");
        // Each of the three opens names the editor fixture's missing picture;
        // the samples lack none.
        const std::string missing = MissingPictureMessageText(CString("editor-03.png"), false).str();
        std::vector<std::string> shown;
        for (const auto& box : m_boxes.Shown())
            shown.push_back(box.text);
        EXPECT_EQ(shown, std::vector<std::string>(folder == FixtureDir() && name == "editor" ? 3 : 0, missing));
        fs::remove_all(m_dir / "a");
        fs::remove_all(m_dir / "b");
    }
}

TEST_F(PrintFileRoundTrip, FailedSaveLeavesExistingFilesAsTheyWere)
{
    for (const auto& entry : fs::directory_iterator(FixtureDir()))
        fs::copy_file(entry.path(), m_dir / entry.path().filename(), fs::copy_options::overwrite_existing);
    CTovikDoc doc;
    Open(doc, m_dir / "editor.qvp");
    const fs::path target = m_dir / "out" / "out.qvp";
    fs::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << "old print file";
    std::ofstream(m_dir / "out" / "out-01.png", std::ios::binary) << "old picture";
    // A character XML cannot hold, deep in the worksheet, fails the save
    // after the side files were written.
    CQVXMLNode* last = doc.GetPrint()->GetLastChild();
    last->InsertChildAt(0, new CEditChar(u'\x01'));
    doc.SetModifiedFlag(TRUE);
    doc.SetPackage(FALSE);
    m_boxes.Clear();
    EXPECT_FALSE(doc.OnSaveDocument(target.string().c_str()));
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text.rfind("ファイルの保存に失敗しました。\n\n", 0), 0u);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Bytes(target), "old print file");
    EXPECT_EQ(Bytes(m_dir / "out" / "out-01.png"), "old picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir / "out"), fs::directory_iterator()), 2);
    EXPECT_TRUE(doc.GetPrint()->GetSavedSideFiles().empty());
}

TEST_F(PrintFileRoundTrip, SideFilesAreNumberedOncePerSave)
{
    for (const auto& entry : fs::directory_iterator(FixtureDir()))
        fs::copy_file(entry.path(), m_dir / entry.path().filename(), fs::copy_options::overwrite_existing);
    CTovikDoc doc;
    Open(doc, m_dir / "editor.qvp");
    CEditPrint& root = *doc.GetPrint();
    // A copy of the worksheet's picture in the name box: the name box is
    // exported first, so it takes 01 and the worksheet's picture 02.
    auto* picture = dynamic_cast<CEditGraphic*>(root.FindDescendantByKind(kKindEditGraphic));
    ASSERT_NE(picture, nullptr);
    auto copy = std::make_unique<CEditGraphic>();
    ASSERT_TRUE(picture->CopyTo(copy.get()));
    root.GetNameBox().InsertChildAt(0, copy.release());
    for (int round = 0; round < 2; ++round) {
        const fs::path target = m_dir / "out.qvp";
        ASSERT_EQ(doc.WritePrintFile(target.string().c_str()), 1);
        std::vector<std::string> names;
        for (const CString& path : root.GetSavedSideFiles())
            names.push_back(fs::path(static_cast<const char*>(path)).filename().string());
        EXPECT_EQ(names, (std::vector<std::string>{"out-01.png", "out-02.png", "out-01.bin"}));
        for (const std::string& name : names)
            EXPECT_TRUE(fs::exists(m_dir / name)) << name;
    }
}

// A picture whose file was missing when the worksheet was read keeps the
// name of that file through a save, and no picture of the save takes it.
TEST_F(PrintFileRoundTrip, MissingPictureKeepsItsNameThroughASave)
{
    for (const auto& entry : fs::directory_iterator(FixtureDir()))
        fs::copy_file(entry.path(), m_dir / entry.path().filename(), fs::copy_options::overwrite_existing);
    fs::remove(m_dir / "editor-01.png");
    CTovikDoc doc;
    Open(doc, m_dir / "editor.qvp");
    CEditPrint& root = *doc.GetPrint();
    auto* missing = dynamic_cast<CEditGraphic*>(root.FindDescendantByKind(kKindEditGraphic));
    ASSERT_NE(missing, nullptr);
    ASSERT_EQ(missing->GetDib(), nullptr);
    // A picture that is there, in the name box: written first, it would
    // take the first number, the missing picture's name.
    auto present = std::make_unique<CEditGraphic>();
    ASSERT_TRUE(present->LoadFile((FixtureDir() / "editor-01.png").string().c_str(), nullptr));
    root.GetNameBox().InsertChildAt(0, present.release());

    ASSERT_EQ(doc.WritePrintFile((m_dir / "editor.qvp").string().c_str()), 1);
    std::vector<std::string> names;
    for (const CString& path : root.GetSavedSideFiles())
        names.push_back(fs::path(static_cast<const char*>(path)).filename().string());
    EXPECT_EQ(std::count(names.begin(), names.end(), "editor-01.png"), 0);
    EXPECT_FALSE(fs::exists(m_dir / "editor-01.png"));
    const std::string written = Bytes(m_dir / "editor.qvp");
    const std::u16string text(reinterpret_cast<const char16_t*>(written.data()), written.size() / 2);
    EXPECT_NE(text.find(u"src=\"editor-01.png\""), std::u16string::npos);
    EXPECT_EQ(text.find(u"src=\"\""), std::u16string::npos);

    // Read again: still missing under its name; the present one shows.
    CTovikDoc again;
    Open(again, m_dir / "editor.qvp");
    auto* reread = dynamic_cast<CEditGraphic*>(again.GetPrint()->FindDescendantByKind(kKindEditGraphic));
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->GetDib(), nullptr);
    EXPECT_EQ(fs::path(static_cast<const char*>(reread->GetPath())).filename(), "editor-01.png");
    auto* kept = dynamic_cast<CEditGraphic*>(again.GetPrint()->GetNameBox().FindDescendantByKind(kKindEditGraphic));
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept->GetDib(), nullptr);
}

TEST_F(PrintFileRoundTrip, RunPendingAtTheEndOfAContainerIsWritten)
{
    CEditPrint root;
    auto paragraph = std::make_unique<CEditSentence>();
    paragraph->AppendChild(new CEditChar(u'a'));
    paragraph->AppendChild(new CEditChar(u'b'));
    CExportModelBuilder builder(root, nullptr);
    auto container = std::unique_ptr<CQVXMLNode>(NewExportElement(ElementKind::FoBlockContainer));
    CFoBuildContext context;
    builder.BuildFoTree(paragraph.get(), container.get(), &context);
    ASSERT_EQ(container->GetChildCount(), 1);
    const CQVXMLNode* block = container->GetChildAt(0);
    ASSERT_EQ(block->GetChildCount(), 1);
    EXPECT_EQ(std::u16string(block->GetChildAt(0)->GetText()), u"ab");
}

TEST_F(PrintFileRoundTrip, MainQuestionNumbersOutsideTheQuestionsFailTheSave)
{
    CTovikDoc doc;
    Open(doc, FixtureDir() / "minimal.qvp");
    for (CQVXMLNode* node = doc.GetPrint()->GetFirstChild(); node; node = node->GetNextSibling())
        if (auto* paragraph = dynamic_cast<CEditSentence*>(node))
            paragraph->m_nMainQuestionNo = 5;
    EXPECT_EQ(doc.WritePrintFile((m_dir / "bad.qvp").string().c_str()), 0);
    EXPECT_FALSE(fs::exists(m_dir / "bad.qvp"));
}

// Worksheets made in the editor: runs of every format field and of the
// texts XML treats apart come back from a save as they were.
TEST_F(PrintFileRoundTrip, GeneratedRunsComeBack)
{
    struct Run {
        std::u16string text;
        void (*format)(CEditNode&);
    };
    const Run runs[] = {
        {u"   ", [](CEditNode&) {}},
        {u"a<b>c", [](CEditNode& n) { n.SetBold(TRUE, nullptr); }},
        {u"x & y", [](CEditNode& n) { n.SetItalic(TRUE, nullptr); }},
        {u"p]]>q", [](CEditNode& n) { n.SetUnderlineKind(1, nullptr); n.SetUnderlineWidth(3, nullptr); }},
        {u"\U0001F600\U00020B9F", [](CEditNode& n) { n.SetLineThroughKind(7, nullptr); }},
        {u"wave", [](CEditNode& n) { n.SetUnderlineKind(4, nullptr); }},
        {u"red", [](CEditNode& n) { n.SetColor(0x0000FF, nullptr); n.SetBackground(0x00FF00, nullptr); }},
        {u"hatch", [](CEditNode& n) { n.SetBackgroundPattern(5, nullptr); }},
        {u"wide", [](CEditNode& n) { n.SetExpanded(TRUE, nullptr); }},
        {u"narrow", [](CEditNode& n) { n.SetCondensed(TRUE, nullptr); }},
        {u"sub", [](CEditNode& n) { n.SetSubscript(TRUE, nullptr); }},
        {u"sup", [](CEditNode& n) { n.SetSuperscript(TRUE, nullptr); }},
        {u"box", [](CEditNode& n) { n.SetBorderKind(1, nullptr); n.SetBorderWidth(3, nullptr); }},
        {u"dots", [](CEditNode& n) { n.SetBorderKind(3, nullptr); }},
        {u"spaced", [](CEditNode& n) { n.ChangeFormat()->m_nLetterSpacing = -71; }},
        {u"label", [](CEditNode& n) { n.SetKasenStyle(6, nullptr); n.SetKasenLabel(CStringW(u"(ア)"), nullptr); n.SetKasenForcedNumber(3, nullptr); }},
    };
    CTovikDoc doc;
    Open(doc, FixtureDir() / "minimal.qvp");
    CQVXMLNode* paragraph = doc.GetPrint()->GetChildAt(1);
    for (const Run& run : runs) {
        for (char16_t unit : run.text) {
            auto* character = new CEditChar(unit);
            run.format(*character);
            paragraph->InsertChildAt(paragraph->GetChildCount() - 1, character);
        }
    }
    const fs::path once = m_dir / "gen.qvp";
    ASSERT_EQ(doc.WritePrintFile(once.string().c_str()), 1);
    CTovikDoc first;
    Open(first, once);
    const std::string firstDump = DumpEditTree(*first.GetPrint());
    for (const Run& run : runs)
        EXPECT_NE(firstDump.find("text \"" + Utf16ToUtf8(run.text) + "\""), std::string::npos) << Utf16ToUtf8(run.text);
    fs::create_directories(m_dir / "b");
    const fs::path twice = m_dir / "b" / "gen.qvp";
    ASSERT_EQ(first.WritePrintFile(twice.string().c_str()), 1);
    EXPECT_TRUE(Bytes(twice) == Bytes(once));
    CTovikDoc second;
    Open(second, twice);
    EXPECT_EQ(FirstDifference(DumpEditTree(*second.GetPrint()), firstDump), "");
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// A formula holding a character XML cannot hold (a worksheet of an older
// edition, a damaged clipboard archive) fails the save with its message
// and leaves the existing file as it was, as a text run does.
TEST_F(PrintFileRoundTrip, FormulaWithTextXmlCannotHoldFailsTheSave)
{
    for (const std::u16string& bad : {std::u16string(u"\u0001"), std::u16string(u"\uFFFE")}) {
        SCOPED_TRACE(int(bad[0]));
        for (const auto& entry : fs::directory_iterator(FixtureDir()))
            fs::copy_file(entry.path(), m_dir / entry.path().filename(), fs::copy_options::overwrite_existing);
        CTovikDoc doc;
        Open(doc, m_dir / "editor.qvp");
        auto formula = std::make_unique<CEditMath>();
        formula->CreateDefaultLine(FALSE);
        formula->InsertChildAt(0, new CEditMathChar(CStringW(u"x" + bad)));
        auto* paragraph = dynamic_cast<CEditSentence*>(doc.GetPrint()->FindDescendantByKind(kKindEditSentence));
        ASSERT_NE(paragraph, nullptr);
        paragraph->InsertChildAt(0, formula.release());
        doc.SetModifiedFlag(TRUE);
        doc.SetPackage(FALSE);
        const fs::path target = m_dir / "formula.qvp";
        std::ofstream(target, std::ios::binary) << "old print file";
        m_boxes.Clear();
        EXPECT_FALSE(doc.OnSaveDocument(target.string().c_str()));
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_EQ(m_boxes.Shown()[0].text.rfind("ファイルの保存に失敗しました。\n\n", 0), 0u);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(Bytes(target), "old print file");
    }
}

// Worksheets opened as the editor opens them, in its window and laid out by
// its view, and saved by the document: the file read back saves the same
// bytes and holds the same worksheet. A file the editor wrote comes back
// as it was; the others are written in the editor's form at their first
// save and keep it from then on.
class OpenedWorksheetRoundTrip : public editor_test::ViewCommands {
protected:
    // Opens the print file at path in the editor and saves it under its
    // own name into folder: the bytes saved; opened, the tree's dump.
    std::string OpenAndSave(const fs::path& path, const fs::path& folder, std::string& opened)
    {
        StartOnFile(path);
        opened = Dump();
        fs::create_directories(folder);
        const fs::path target = folder / path.filename();
        EXPECT_TRUE(Document()->OnSaveDocument(target.string().c_str()));
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        return Bytes(target);
    }

    // Saves the worksheet in the window under original's name into folder
    // (under the home): the path saved to, empty when the save failed.
    fs::path SaveInto(const char* folder, const fs::path& original)
    {
        const fs::path target = m_home / folder / original.filename();
        fs::create_directories(target.parent_path());
        return Document()->OnSaveDocument(target.string().c_str()) ? target : fs::path();
    }

    // The save once holds every return mark's spacing the original holds,
    // and the save of it read back, twice, the same bytes.
    static void ExpectReturnMarksSpaced(const fs::path& original, const fs::path& once, const fs::path& twice)
    {
        const std::string spacing = Utf16Bytes(u"letter-spacing.optimum=\"-");
        const std::string written = Bytes(once);
        EXPECT_EQ(Occurrences(written, spacing), Occurrences(Bytes(original), spacing));
        EXPECT_TRUE(Bytes(twice) == written) << "the file read back saves other bytes";
    }
};

TEST_F(OpenedWorksheetRoundTrip, SaveOfTheFileReadBackIsTheSame)
{
    struct Worksheet {
        const char* file; // from the top of the source tree
        bool writtenByTheEditor;
    };
    // The main job's worksheet and the samples are the editor's saves. The
    // name-box worksheet is made by a script: it has neither identity list
    // and only the page masters it uses.
    const Worksheet worksheets[] = {
        {"tests/officeexport/wizard/course-worksheet.qvp", true},
        {"samples/prints/vertical.qvp", true},
        {"tests/officeexport/vertical/vertical-name-box.qvp", false},
        {"samples/prints/editor.qvp", true},
    };
    for (const auto& [file, writtenByTheEditor] : worksheets) {
        SCOPED_TRACE(file);
        const fs::path original = opened_worksheets::ProjectFile(file);
        std::string first, second;
        const std::string once = OpenAndSave(original, m_home / "once", first);
        const std::string twice = OpenAndSave(m_home / "once" / original.filename(), m_home / "twice", second);
        ASSERT_FALSE(once.empty());
        EXPECT_TRUE(twice == once) << "the file read back saves other bytes";
        EXPECT_EQ(FirstDifference(WithoutIdentities(second), WithoutIdentities(first)), "");
        if (writtenByTheEditor) {
            EXPECT_TRUE(once == Bytes(original)) << "the first save changed the file";
            EXPECT_EQ(FirstDifference(second, first), "");
        }
        TearDownApp();
        fs::remove_all(m_home / "once");
        fs::remove_all(m_home / "twice");
    }
}

// A question's points label without points is kept in the tree before the
// question's first line end but not written; a line broken before it (as
// Return does) leaves it before the second. The file, read back, has it
// before the first again: its runs must not depend on where it stands.
TEST_F(OpenedWorksheetRoundTrip, LineBrokenBeforeAnUnwrittenPointsLabel)
{
    const fs::path original = opened_worksheets::ProjectFile("tests/officeexport/wizard/course-worksheet.qvp");
    StartOnFile(original);
    CEditSentence* question = Paragraph(1, 0, 1);
    ASSERT_NE(question, nullptr);
    const std::vector<CEditNode*> word = opened_worksheets::FindWord(*question, u"意味");
    ASSERT_EQ(word.size(), 2u);
    const CQVXMLNode* label = question->FindDescendantByKind(kKindEditHaiten);
    ASSERT_NE(label, nullptr);
    ASSERT_GT(label->GetIndexInParent(), word.front()->GetIndexInParent());
    auto* lineEnd = new CEditCR;
    lineEnd->CopyFormat(*word.front());
    question->InsertChildAt(word.front()->GetIndexInParent(), lineEnd);
    View()->LayoutDocument();
    fs::create_directories(m_home / "once");
    ASSERT_TRUE(Document()->OnSaveDocument((m_home / "once" / original.filename()).string().c_str()));
    const std::string once = Bytes(m_home / "once" / original.filename());

    std::string opened;
    const std::string twice = OpenAndSave(m_home / "once" / original.filename(), m_home / "twice", opened);
    ASSERT_FALSE(once.empty());
    EXPECT_TRUE(twice == once) << "the file read back saves other bytes";
}

// A kanbun block's return marks are written spaced back by the width their
// part is laid out to. Pushed down past the pages a window lays out at
// once, the block of the worksheet read back waits for the rest of the
// layout: the save must not write it before, or its spacing is lost.
TEST_F(OpenedWorksheetRoundTrip, ReturnMarksBelowThePagesInViewKeepTheirSpacing)
{
    const fs::path original = opened_worksheets::ProjectFile("samples/prints/vertical.qvp");
    StartOnFile(original);
    auto* block = const_cast<CQVXMLNode*>(Root().FindDescendantByKind(kKindEditKan));
    ASSERT_NE(block, nullptr);
    // The lines go into a paragraph before the block's: a paragraph below
    // the pages in view waits whole.
    CEditNode* paragraph = nullptr;
    for (int i = Root().IndexOfChild(block->GetParent()->AsEditNode()) - 1; i >= 0 && !paragraph; --i)
        if (Root().GetEditChild(i)->m_nKind == kKindEditSentence)
            paragraph = Root().GetEditChild(i);
    ASSERT_NE(paragraph, nullptr);
    CEditNode* closing = paragraph->GetEditChild(paragraph->GetChildCount() - 1);
    for (int i = 0; i < 400; ++i) {
        auto* lineEnd = new CEditCR;
        lineEnd->CopyFormat(*closing);
        paragraph->InsertChildAt(closing->GetIndexInParent(), lineEnd);
    }
    View()->LayoutDocument();
    const fs::path once = SaveInto("once", original);
    ASSERT_FALSE(once.empty());
    TearDownApp();

    StartOnFile(once.string());
    ASSERT_TRUE(Root().HasPendingLayout()) << "the block is laid out at once: nothing is shown";
    const fs::path twice = SaveInto("twice", original);
    ASSERT_FALSE(twice.empty());
    ExpectReturnMarksSpaced(original, once, twice);
}

// A paragraph the display hides is not laid out, in the editor nor in the
// worksheet read back: the kanbun blocks in it keep the spacing of their
// return marks through the save, the read-back and the save after it.
TEST_F(OpenedWorksheetRoundTrip, ReturnMarksInAHiddenParagraphKeepTheirSpacing)
{
    const fs::path original = opened_worksheets::ProjectFile("samples/prints/vertical.qvp");
    StartOnFile(original);
    const CQVXMLNode* block = Root().FindDescendantByKind(kKindEditKan);
    ASSERT_NE(block, nullptr);
    auto* paragraph = dynamic_cast<CEditSentence*>(const_cast<CQVXMLNode*>(block)->GetParent());
    ASSERT_NE(paragraph, nullptr);
    ASSERT_EQ(paragraph->GetParent(), &Root());
    paragraph->m_bHidden = 1;
    paragraph->NoteChangeOnAncestors();
    View()->LayoutDocument();
    const fs::path once = SaveInto("once", original);
    ASSERT_FALSE(once.empty());
    ASSERT_GT(Occurrences(Bytes(once), Utf16Bytes(u"visibility=\"collapse\"")), 0u);
    TearDownApp();

    StartOnFile(once.string());
    const fs::path twice = SaveInto("twice", original);
    ASSERT_FALSE(twice.empty());
    ExpectReturnMarksSpaced(original, once, twice);
}

} // namespace
