#include "printfile/PrintFileImport.h"

#include "EditTreeDump.h"
#include "model/CEditChar.h"
#include "model/CEditHaiten.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/EditKinds.h"
#include "elements/CQVXMLNode.h"
#include "model/CEditSentence.h"
#include "model/ProgramFlags.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/MessageBox.h"
#include "printfile/PrintFileNodeBuilder.h"
#include "printfile/PrintFileResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace print_file_import_tests {

namespace {

namespace fs = std::filesystem;

std::string FixtureDir()
{
    const std::string data = VAKO_TEST_DATA_DIR;
    return data.substr(0, data.rfind('/')) + "/fixtures/";
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Loaded {
    std::unique_ptr<CEditPrint> root = std::make_unique<CEditPrint>();
    int result = 0;
    std::vector<std::string> messages; // code page 932
};

Loaded LoadPath(const std::string& path)
{
    vako::qt::InstallPictureCodec();
    vako::ui::CScriptedMessageBox boxes;
    Loaded loaded;
    loaded.result = LoadPrintFile(loaded.root.get(), path.c_str());
    for (const auto& shown : boxes.Shown())
        loaded.messages.push_back(shown.text);
    return loaded;
}

Loaded Load(const std::string& name)
{
    return LoadPath(FixtureDir() + name);
}

// The pictures a read left out, as "name" or "name (unreadable)".
std::vector<std::string> PicturesLeftOut(const CEditPrint& root)
{
    std::vector<std::string> names;
    for (const auto& [name, unreadable] : root.GetPicturesLeftOut())
        names.push_back(name.str() + (unreadable ? " (unreadable)" : ""));
    return names;
}

// Every fixture against its dump: the whole tree, root fields, identities
// and name boxes included. Setting VAKO_WRITE_DUMPS writes the dumps anew.
TEST(PrintFileImport, FixturesGiveTheirTrees)
{
    for (const char* name : {"minimal", "editor", "library", "library-preview", "vertical", "vertical-picture",
                             "short-ids", "fragment"}) {
        SCOPED_TRACE(name);
        Loaded loaded = Load(std::string(name) + ".qvp");
        ASSERT_EQ(loaded.result, 1);
        EXPECT_TRUE(loaded.messages.empty());
        // The editor fixture's third picture is not there.
        EXPECT_EQ(PicturesLeftOut(*loaded.root),
                  std::string(name) == "editor" ? std::vector<std::string>{"editor-03.png"} : std::vector<std::string>());
        const std::string dump = DumpEditTree(*loaded.root);
        const std::string expectedPath = FixtureDir() + name + ".dump";
        if (std::getenv("VAKO_WRITE_DUMPS"))
            std::ofstream(expectedPath, std::ios::binary) << dump;
        EXPECT_EQ(dump, ReadText(expectedPath));
    }
}

// The characters under node whose kind does not follow from what they hold:
// text for a character with text, none for a line end, an empty one or a
// label that Measure makes (a question number, a points label).
void CollectMiskindedCharacters(const CEditNode& node, std::vector<std::string>& out)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const CEditNode* child = node.GetEditChild(i);
        if (!child)
            continue;
        if (const auto* character = dynamic_cast<const CEditChar*>(child)) {
            const bool label = dynamic_cast<const CEditQuestionNumber*>(child) || dynamic_cast<const CEditHaiten*>(child);
            const bool text = !character->TextView().empty() && !(character->m_nKind & kKindFlagLineEnd) && !label;
            if (character->m_nCharKind != (text ? CEditChar::kCharText : CEditChar::kCharEmpty)) {
                char kind[16];
                std::snprintf(kind, sizeof kind, "%08lx", static_cast<unsigned long>(character->m_nKind));
                out.push_back(std::string(kind) + " \"" + edit_tree_dump::Utf8(character->GetText()) + "\" of kind " +
                              std::to_string(LONG{character->m_nCharKind}));
            }
        }
        CollectMiskindedCharacters(*child, out);
    }
}

// Every character the reader makes holding text is of the text kind, as a
// typed one is: plain text, ruby, kanbun, answers, tables, formulas, the
// name box; line ends are of none.
TEST(PrintFileImport, CharactersHoldingTextAreOfTheTextKind)
{
    const fs::path fixtures = fs::path(FixtureDir()).parent_path();
    const fs::path top = fixtures.parent_path().parent_path().parent_path();
    std::vector<fs::path> files{fs::path(VAKO_WIZARD_PRINT_DIR) / "course-worksheet.qvp"};
    for (const fs::path& folder : {top / "samples" / "prints", fixtures}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".qvp" && name.rfind("broken-", 0) != 0)
                files.push_back(entry.path());
        }
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        Loaded loaded = LoadPath(file.string());
        ASSERT_EQ(loaded.result, 1);
        std::vector<std::string> miskinded;
        CollectMiskindedCharacters(*loaded.root, miskinded);
        CollectMiskindedCharacters(loaded.root->GetNameBox(), miskinded);
        CollectMiskindedCharacters(loaded.root->GetNameBoxLayer(), miskinded);
        EXPECT_EQ(miskinded.size(), 0u) << (miskinded.empty() ? std::string() : miskinded.front());
    }
}

TEST(PrintFileImport, SideFilesOfTheEditorFileAreReadAndRecorded)
{
    Loaded loaded = Load("editor.qvp");
    ASSERT_EQ(loaded.result, 1);
    std::vector<std::string> recorded;
    for (const CString& path : loaded.root->GetLoadedTempFiles())
        recorded.push_back(fs::path(static_cast<const char*>(path)).filename().string());
    // editor-03.png does not exist: an empty picture, nothing recorded.
    EXPECT_EQ(recorded, (std::vector<std::string>{"editor-01.png", "editor-02.bin"}));
    EXPECT_EQ(loaded.root->m_nArrangementMode, 2);
    EXPECT_FALSE(HasSearchProgId());
}

TEST(PrintFileImport, LibraryHeaderAndIdentities)
{
    Loaded loaded = Load("library.qvp");
    ASSERT_EQ(loaded.result, 1);
    EXPECT_TRUE(HasSearchProgId());
    EXPECT_EQ(std::u16string(loaded.root->m_strSearchProgId), u"Ruko");
    EXPECT_EQ(std::u16string(loaded.root->m_strSearchInfo), u"[0]0012[1]0001000200000000,[2]0,1,1,1,1,7,3[3]0101,0102[4]1,0");
    ASSERT_EQ(loaded.root->GetQuestionIds().size(), 3u);
    EXPECT_EQ(loaded.root->GetQuestionIds()[2]->m_nQuestionId, 5678);
    EXPECT_EQ(loaded.root->GetQuestionIds()[2]->m_nChanged, 1);
    EXPECT_EQ(loaded.root->m_nArrangementMode, 1);
}

TEST(PrintFileImport, ShortIdentifiersAndBlankProgramId)
{
    Loaded loaded = Load("short-ids.qvp");
    ASSERT_EQ(loaded.result, 1);
    // Blanks only: nothing kept, yet the file counts as made by a program.
    EXPECT_TRUE(loaded.root->m_strSearchProgId.IsEmpty());
    EXPECT_TRUE(HasSearchProgId());
    const auto& ids = loaded.root->GetQuestionIds();
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0]->m_nCodes[0], 998);
    EXPECT_EQ(ids[0]->m_nQuestionId, 123);
    EXPECT_EQ(ids[0]->m_nSubId, 45);
    EXPECT_EQ(ids[0]->m_nChanged, 1);
    EXPECT_TRUE(ids[1]->IsUnregistered());
    EXPECT_EQ(ids[1]->m_nQuestionId, -1);
    EXPECT_EQ(ids[1]->m_nSubId, -1);
}

TEST(PrintFileImport, VerticalPageIsTurnedBack)
{
    Loaded loaded = Load("vertical.qvp");
    ASSERT_EQ(loaded.result, 1);
    EXPECT_TRUE(IsVerticalWriting());
    const SIZE page = loaded.root->GetPageSize();
    EXPECT_EQ(page.cx, 25700);
    EXPECT_EQ(page.cy, 36400);
    const RECT margins = loaded.root->GetMargins();
    EXPECT_EQ(margins.left, 1100);
    EXPECT_EQ(margins.top, 1400);
    EXPECT_EQ(margins.right, 1200);
    EXPECT_EQ(margins.bottom, 1300);
    SetVerticalWriting(FALSE);
    Load("minimal.qvp");
    EXPECT_FALSE(IsVerticalWriting());
}

TEST(PrintFileImport, FragmentResultIsWrappedWithOneTemplateEntry)
{
    Loaded loaded = Load("fragment.qvp");
    ASSERT_EQ(loaded.result, 1);
    // The one entry, "/print/dmon[1]/mon/dai", is read into the paragraph:
    // the question text of main question 1.
    ASSERT_EQ(loaded.root->GetChildCount(), 1);
    const auto* paragraph = dynamic_cast<const CEditSentence*>(loaded.root->GetChildAt(0));
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(paragraph->m_nMainQuestionNo, 1);
    EXPECT_EQ(paragraph->m_nSubQuestionNo, 0);
    EXPECT_EQ(paragraph->m_nPartKind, CEditSentence::kPartQuestion);
    // Read, the entries are not kept; a save writes them anew.
    ASSERT_NE(loaded.root->GetQuestionTemplate(), nullptr);
    EXPECT_EQ(loaded.root->GetQuestionTemplate()->GetChildCount(), 0);
}

TEST(PrintFileImport, SideFileNamesWithFolderPartsAreNeverFollowed)
{
    // A folder holding the file one level down, with real files where the
    // crafted names point.
    const fs::path dir = fs::temp_directory_path() / ("vako-bad-names-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sub");
    fs::copy_file(FixtureDir() + "bad-names.qvp", dir / "sub" / "bad-names.qvp");
    fs::copy_file(FixtureDir() + "editor-01.png", dir / "x.png");
    fs::copy_file(FixtureDir() + "editor-02.bin", dir / "editor-02.bin");
    Loaded loaded = LoadPath((dir / "sub" / "bad-names.qvp").string());
    fs::remove_all(dir);
    ASSERT_EQ(loaded.result, 1);
    EXPECT_TRUE(loaded.root->GetLoadedTempFiles().empty());
    ASSERT_EQ(loaded.messages.size(), 1u); // the object, as a missing file
    // ... and counted, so that a conversion says its document lacks it.
    EXPECT_EQ(loaded.root->GetObjectsLeftOut(), 1);
    // Each picture is left out as missing, by the name the file gives it.
    EXPECT_EQ(PicturesLeftOut(*loaded.root),
              (std::vector<std::string>{"../x.png", "/x/y.png", "a\\b.png", "c:x.png", ".."}));
    const std::string dump = DumpEditTree(*loaded.root);
    EXPECT_EQ(dump.find("object"), std::string::npos);
    EXPECT_EQ(dump.find("picture 4x3"), std::string::npos);
    for (const char* name : {"../x.png", "/x/y.png", "a\\b.png", "c:x.png", "..", ".", ""})
        EXPECT_FALSE(CPrintFileNodeBuilder::IsBareSideFileName(CString(name))) << name;
    for (const char* name : {"x.png", "12-3-01.jpg", "写真.png", "表.png"})
        EXPECT_TRUE(CPrintFileNodeBuilder::IsBareSideFileName(CString(name))) << name;
}

TEST(PrintFileImport, PageReferencesPastThePageTableAddNoNameBox)
{
    Loaded loaded = Load("many-pages.qvp");
    ASSERT_EQ(loaded.result, 1);
    EXPECT_EQ(loaded.root->GetPageNameBoxCount(), CEditPrint::kMaxPages);
    EXPECT_TRUE(loaded.root->GetPageNameBoxFlag(CEditPrint::kMaxPages));
}

TEST(PrintFileImport, BrokenFilesFailWithTheirMessages)
{
    struct Case {
        const char* file;
        std::vector<std::string> messagePrefixes;
    };
    const Case cases[] = {
        {"broken-not-well-formed.qvp", {"XML Parsing Error: Code=0xc00ce"}},
        {"broken-no-stylesheet.qvp", {}},
        {"broken-xslt.qvp", {"XSLTでのエラー", "XSLT Error: Code=0x80004005"}},
        {"no-such-file.qvp", {"XML Parsing Error: Code=0x80070002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Loaded loaded = Load(c.file);
        EXPECT_EQ(loaded.result, 0);
        ASSERT_EQ(loaded.messages.size(), c.messagePrefixes.size());
        for (size_t i = 0; i < c.messagePrefixes.size(); ++i)
            EXPECT_EQ(loaded.messages[i].rfind(c.messagePrefixes[i], 0), 0u) << loaded.messages[i];
    }
}

TEST(PrintFileImport, NewDocumentTemplatesLoad)
{
    for (int id : {kResourceNewDocument, kResourceNewDocumentVertical}) {
        SCOPED_TRACE(id);
        vako::ui::CScriptedMessageBox boxes;
        CEditPrint root;
        ASSERT_EQ(LoadPrintText(&root, LoadXmlResource(id), CString("/tmp/new.qvp")), 1);
        EXPECT_EQ(root.GetChildCount(), 4);
        EXPECT_EQ(IsVerticalWriting(), id == kResourceNewDocumentVertical);
        EXPECT_EQ(root.GetPageSize().cx, 21000);
        EXPECT_EQ(root.GetPageSize().cy, 29700);
        EXPECT_EQ(std::string(root.GetFilePath()), "/tmp/new.qvp");
    }
    SetVerticalWriting(FALSE);
    for (int id : {kResourceFoSkeleton, kResourceWriterSkeleton, kResourceWriterSkeletonVertical}) {
        const std::u16string_view text = LoadXmlResource(id);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.front(), u'\uFEFF');
        IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
        EXPECT_TRUE(document.loadXML(SkipByteOrderMark(text))) << id;
    }
    EXPECT_TRUE(LoadXmlResource(288).empty());
}

// The editor fixture's text with each of the replacements made in turn.
std::u16string EditorTextWith(const std::vector<std::pair<std::u16string, std::u16string>>& replacements)
{
    const std::string bytes = ReadText(FixtureDir() + "editor.qvp");
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
    for (const auto& [from, to] : replacements) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::u16string::npos) << Utf16ToUtf8(from);
        if (at != std::u16string::npos)
            text.replace(at, from.size(), to);
    }
    return text;
}

struct Opened {
    int result = 0;
    std::vector<std::string> messages;
    std::string dump;
};

Opened OpenText(const std::u16string& text)
{
    vako::qt::InstallPictureCodec();
    vako::ui::CScriptedMessageBox boxes;
    CEditPrint root;
    Opened opened;
    opened.result = LoadPrintText(&root, text, CString((FixtureDir() + "editor.qvp").c_str()));
    for (const auto& shown : boxes.Shown())
        opened.messages.push_back(shown.text);
    opened.dump = DumpEditTree(root);
    return opened;
}

// Data copied whole into the result may carry namespaces of its own: the
// file opens, and its tree is the one libxslt's result gives (a template
// that matches nothing sends the file that way) and the one the same data
// without them gives, when they name no data element.
TEST(PrintFileImport, CopiedDataWithNamespacesOpensAsThroughLibxslt)
{
    // The first answer box, which the stylesheet copies whole.
    const std::u16string hai = u"<hai type=\"2\" visibility=\"visible\" p1=\"2\" p2=\"5\" p3=\"10\"/>";
    const std::u16string attributes = u"type=\"2\" visibility=\"visible\" p1=\"2\" p2=\"5\" p3=\"10\"";
    struct Case {
        const char* what;
        std::vector<std::pair<std::u16string, std::u16string>> replacements;
        // An element of another namespace is not the data element of its
        // name: the tree is then not the one of the data without it.
        bool sameAsWithout = true;
    };
    const Case cases[] = {
        {"a prefixed attribute declared above the copied element",
         {{u"<dai>", u"<dai xmlns:a=\"urn:a\">"}, {hai, u"<hai a:note=\"n\" " + attributes + u"/>"}}},
        {"a prefixed attribute declared on the copied element",
         {{hai, u"<hai xmlns:a=\"urn:a\" a:note=\"n\" " + attributes + u"/>"}}},
        {"a prefixed element inside the copied element",
         {{hai, u"<hai xmlns:a=\"urn:a\" " + attributes + u"><a:note/></hai>"}}},
        {"a default namespace on the copied element", {{hai, u"<hai xmlns=\"urn:d\" " + attributes + u"/>"}}, false},
        {"a namespace declared on the print element", {{u"<print ", u"<print xmlns:a=\"urn:a\" "}}},
        {"an unused namespace declared above the copied element", {{u"<dai>", u"<dai xmlns:a=\"urn:a\">"}}},
    };
    const Opened plain = OpenText(EditorTextWith({}));
    ASSERT_EQ(plain.result, 1);
    const std::pair<std::u16string, std::u16string> toLibxslt = {
        u"</xsl:stylesheet>", u"<xsl:template match=\"no-such-element\"/></xsl:stylesheet>"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Opened opened = OpenText(EditorTextWith(c.replacements));
        EXPECT_EQ(opened.result, 1);
        EXPECT_EQ(opened.messages, std::vector<std::string>());
        auto slowReplacements = c.replacements;
        slowReplacements.push_back(toLibxslt);
        const Opened slow = OpenText(EditorTextWith(slowReplacements));
        EXPECT_EQ(slow.result, 1);
        EXPECT_EQ(opened.dump, slow.dump);
        EXPECT_EQ(opened.dump == plain.dump, c.sameAsWithout);
    }
}

TEST(PrintFileImport, NodesBuiltFromSmallFoTrees)
{
    // A float left with one child is dropped; an empty block gives a line
    // end only; an empty block container gives an empty paragraph; a table
    // of another shape is skipped whole; a surrogate pair gives one
    // character, as typing and pasting make it.
    const std::u16string text =
        u"<print><dmon><mon><dai><sp>\U0001F600</sp></dai><ran/><kai/><setsu/></mon></dmon>"
        u"<xsl:stylesheet id=\"style1\" version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
        u"xmlns:fo=\"http://www.w3.org/1999/XSL/Format\"><xsl:template match=\"/\"><fo:root><fo:page-sequence>"
        u"<fo:flow><xsl:apply-templates select=\"/print/dmon[1]/mon/dai\"/>"
        u"<xsl:apply-templates select=\"/print/dmon[1]/mon/ran\"/></fo:flow></fo:page-sequence></fo:root>"
        u"</xsl:template><xsl:template match=\"/print/dmon[1]/mon/dai\"><fo:block-container>"
        u"<fo:float float=\"left\"/><fo:block/><fo:table-and-caption><fo:table-body/></fo:table-and-caption>"
        u"<fo:block><fo:inline><xsl:value-of select=\"sp[1]\"/></fo:inline></fo:block>"
        u"</fo:block-container></xsl:template><xsl:template match=\"/print/dmon[1]/mon/ran\">"
        u"<fo:block-container/></xsl:template></xsl:stylesheet></print>";
    vako::ui::CScriptedMessageBox boxes;
    CEditPrint root;
    ASSERT_EQ(LoadPrintText(&root, text, CString()), 1);
    ASSERT_EQ(root.GetChildCount(), 2);
    const CQVXMLNode* first = root.GetChildAt(0);
    // line end, the pair, line end, the hidden points label before the
    // first line end.
    ASSERT_EQ(first->GetChildCount(), 4);
    EXPECT_EQ(first->GetChildAt(0)->m_nKind, kKindEditHaiten);
    EXPECT_EQ(first->GetChildAt(1)->m_nKind, kKindEditCR);
    EXPECT_EQ(first->GetChildAt(2)->m_nKind, kKindEditChar);
    EXPECT_EQ(std::u16string(static_cast<const CEditNode*>(first->GetChildAt(2))->TextView()), u"\U0001F600");
    EXPECT_EQ(first->GetChildAt(3)->m_nKind, kKindEditCR);
    EXPECT_EQ(root.GetChildAt(1)->GetChildCount(), 0);
}

} // namespace

} // namespace print_file_import_tests
