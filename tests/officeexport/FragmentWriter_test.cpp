// The fragment files of the sibling editors, read back from the disk.
#include "officeexport/FragmentWriter.h"

#include "elements/CFoNode.h"
#include "elements/CMathMLNode.h"
#include "formula/CEditKan.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "officeexport/ObjectFragments.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "platform/xml/IXMLDOMDocumentPtr.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

CFoInline* TextRun(const char16_t* text, const char* face = "ＭＳ 明朝")
{
    auto* run = new CFoInline;
    run->SetText(CStringW(text));
    run->SetFaceName(face);
    run->m_nFontSize = 370; // 10.5 points
    return run;
}

CFoBlock* Block(std::initializer_list<CQVXMLNode*> children)
{
    auto* block = new CFoBlock;
    for (CQVXMLNode* child : children)
        block->AppendChild(child);
    return block;
}

CFoInlineContainer* Container(LONG partType, std::initializer_list<CQVXMLNode*> children)
{
    auto* container = new CFoInlineContainer;
    container->m_nIdPartType = partType;
    for (CQVXMLNode* child : children)
        container->AppendChild(child);
    return container;
}

CFoExternalGraphic* Picture(const char* file)
{
    auto* picture = new CFoExternalGraphic;
    picture->m_strSrc = file;
    picture->m_nAreaWidth = 2550;
    picture->m_nAreaHeight = 1000;
    return picture;
}

class FragmentWriterTest : public ::testing::Test {
protected:
    vako::CPrivateTempFolder m_folder;
    std::string m_path = m_folder.FileUtf8("fragment.QVH");

    IXMLDOMDocumentPtr Load()
    {
        IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
        EXPECT_TRUE(document.load(Utf8ToUtf16(m_path)));
        document.setProperty(u"SelectionNamespaces", u"xmlns:fo='http://www.w3.org/1999/XSL/Format'");
        return document;
    }
    std::string Bytes()
    {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    static std::u16string Attr(const IXMLDOMDocumentPtr& document, const char16_t* path, const char16_t* name)
    {
        const IXMLDOMNodePtr node = document.selectSingleNode(path);
        if (!node)
            return u"<no node>";
        return node.getAttribute(name).value_or(u"<none>");
    }
};

TEST_F(FragmentWriterTest, KuntenFragmentNumbersBlocksAndSizesTheContainer)
{
    CFoBlockContainer container;
    container.m_nWidth = 1234;
    container.m_nHeight = 599;
    auto* first = Container(PART_TYPE_KAN_A, {Block({TextRun(u"学")})});
    first->m_nBeforeEdgeKind = 3;
    first->m_nBeforeEdgeWidth = 3;
    container.AppendChild(Block({first, Container(PART_TYPE_KAN_A, {Block({TextRun(u"而")})}),
                                 Container(PART_TYPE_KAN_B, {Block({TextRun(u"時")})})}));
    ASSERT_TRUE(CFragmentWriter::WriteKuntenFragment(container, m_path));

    const std::string bytes = Bytes();
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"Shift-JIS\"?>", 0), 0u) << bytes.substr(0, 60);
    const IXMLDOMDocumentPtr document = Load();
    EXPECT_EQ(Attr(document, u"/fo:root", u"version"), u"1.0");
    EXPECT_EQ(Attr(document, u"/fo:root", u"id"), u"<none>");
    EXPECT_EQ(Attr(document, u"//fo:block-container", u"width"), u"12mm");
    EXPECT_EQ(Attr(document, u"//fo:block-container", u"height"), u"5mm");
    EXPECT_EQ(Attr(document, u"//fo:block-container", u"id"), u"converted");
    EXPECT_EQ(Attr(document, u"//fo:inline-container[1]", u"id"), u"kanA0011");
    EXPECT_EQ(Attr(document, u"//fo:inline-container[1]", u"border-before-style"), u"dotted");
    EXPECT_EQ(Attr(document, u"//fo:inline-container[1]", u"border-before-width"), u"thick");
    EXPECT_EQ(Attr(document, u"//fo:inline-container[2]", u"id"), u"kanA0012");
    EXPECT_EQ(Attr(document, u"//fo:inline-container[3]", u"id"), u"kanB0013");
    EXPECT_EQ(document.selectSingleNode(u"//fo:inline-container[3]//fo:inline").text(), u"時");
}

// Blocks of the edit tree, through the export model as the document
// writers build it: the fragment names each block by its type, so that the
// reader knows its parts.
TEST_F(FragmentWriterTest, KuntenFragmentOfTheEditTreeNamesItsBlocks)
{
    CEditPrint root;
    auto* paragraph = new CEditSentence;
    paragraph->InitContent();
    root.AppendChild(paragraph);
    std::vector<CEditNode*> blocks;
    for (const BOOL typeB : {FALSE, TRUE}) {
        auto* block = new CEditKan;
        block->m_nKanType = typeB;
        block->CreatePartsFromText(CStringW(typeB ? u"而" : u"学"), typeB, nullptr);
        paragraph->InsertChildAt(paragraph->GetChildCount() - 1, block);
        blocks.push_back(block);
    }
    std::vector<CString> messages;
    m_path = WriteObjectFragment(root, *paragraph, blocks, 1234, 599, false, m_folder, messages);
    const IXMLDOMDocumentPtr document = Load();
    EXPECT_EQ(Attr(document, u"//fo:inline-container[1]", u"id"), u"kanA0011");
    EXPECT_EQ(Attr(document, u"//fo:inline-container[2]", u"id"), u"kanB0012");
    EXPECT_EQ(paragraph->GetChildCount(), 3); // the blocks are back in their paragraph
}

TEST_F(FragmentWriterTest, AContainerWithoutSizeHasNoSizeAndNoId)
{
    CFoBlockContainer container;
    container.AppendChild(Block({TextRun(u"a")}));
    ASSERT_TRUE(CFragmentWriter::WriteKuntenFragment(container, m_path));
    const IXMLDOMDocumentPtr document = Load();
    for (const char16_t* name : {u"width", u"height", u"id"})
        EXPECT_EQ(Attr(document, u"//fo:block-container", name), u"<none>") << Utf16ToUtf8(name);
}

TEST_F(FragmentWriterTest, FormulaFragmentMarksHiddenAnswersAndKeepsTheFormula)
{
    CFoBlockContainer container;
    auto* foreign = new CFoInstreamForeignObject;
    auto* math = new CMathMLMath;
    auto* x = new CMathMLToken(ElementKind::MathMi);
    x->SetText(CStringW(u"x"));
    math->AppendChild(x);
    foreign->AppendChild(math);
    container.AppendChild(Block({foreign}));

    ASSERT_TRUE(CFragmentWriter::WriteMathFragment(container, m_path, FALSE));
    IXMLDOMDocumentPtr document = Load();
    EXPECT_EQ(Attr(document, u"/fo:root", u"id"), u"cyukaiinvisible");
    EXPECT_EQ(document.selectSingleNode(u"//fo:instream-foreign-object/math").text(), u"x");

    ASSERT_TRUE(CFragmentWriter::WriteMathFragment(container, m_path, TRUE));
    document = Load();
    EXPECT_EQ(Attr(document, u"/fo:root", u"id"), u"<none>");
    // A kunten fragment passes formulas over.
    ASSERT_TRUE(CFragmentWriter::WriteKuntenFragment(container, m_path));
    EXPECT_FALSE(Load().selectSingleNode(u"//fo:instream-foreign-object"));
}

TEST_F(FragmentWriterTest, InlineAttributesFollowTheRunFormat)
{
    struct Case {
        const char* what;
        std::function<void(CFoInline&)> set;
        const char16_t* name;
        const char16_t* value;
    };
    const Case cases[] = {
        {"weight 600 is not bold", [](CFoInline& r) { r.m_nFontWeight = 600; }, u"font-weight", u"<none>"},
        {"weight 700 is bold", [](CFoInline& r) { r.m_nFontWeight = 700; }, u"font-weight", u"bold"},
        {"size to half points", [](CFoInline& r) { r.m_nFontSize = -370; }, u"font-size", u"10.5pt"},
        {"solid normal underline: decoration only",
         [](CFoInline& r) {
             r.m_nUnderlineKind = 1;
             r.m_nUnderlineWidth = 1;
         },
         u"text-underline-style", u"<none>"},
        {"solid normal underline: the decoration",
         [](CFoInline& r) {
             r.m_nUnderlineKind = 1;
             r.m_nUnderlineWidth = 1;
         },
         u"text-decoration", u"underline"},
        {"dotted thick underline: its style",
         [](CFoInline& r) {
             r.m_nUnderlineKind = 3;
             r.m_nUnderlineWidth = 3;
         },
         u"text-underline-style", u"dotted"},
        {"dotted thick underline: no width",
         [](CFoInline& r) {
             r.m_nUnderlineKind = 3;
             r.m_nUnderlineWidth = 3;
         },
         u"text-underline-width", u"<none>"},
        {"solid thick underline: thick",
         [](CFoInline& r) {
             r.m_nUnderlineKind = 1;
             r.m_nUnderlineWidth = 3;
         },
         u"text-underline-width", u"thick"},
        {"both decorations",
         [](CFoInline& r) {
             r.m_nUnderlineKind = 2;
             r.m_nLineThroughKind = 1;
         },
         u"text-decoration", u"underline line-through"},
        {"white background is none", [](CFoInline& r) { r.m_crBackground = 0xFFFFFF; }, u"background-color", u"<none>"},
        {"subscript", [](CFoInline& r) { r.m_nBaselineShift = 1; }, u"baseline-shift", u"sub"},
        {"condensed", [](CFoInline& r) { r.m_nFontStretch = 1; }, u"font-stretch", u"condensed"},
        {"pattern", [](CFoInline& r) { r.m_nBackgroundPattern = 6; }, u"background-image", u"diagcross"},
        {"numbering", [](CFoInline& r) { r.m_nKasenStyle = 2; }, u"bango-type", u"kakko"},
    };
    for (const Case& c : cases) {
        CFoBlockContainer container;
        CFoInline* run = TextRun(u"t");
        c.set(*run);
        container.AppendChild(Block({run}));
        ASSERT_TRUE(CFragmentWriter::WriteKuntenFragment(container, m_path)) << c.what;
        EXPECT_EQ(Attr(Load(), u"//fo:inline", c.name), c.value) << c.what;
    }
}

TEST_F(FragmentWriterTest, TextWithAngleBracketsAndForeignLettersReadsBack)
{
    // Pronunciation letters code page 932 lacks sit beside a less-than sign:
    // the text must come back as it was, not as character references.
    const char16_t* const texts[] = {u"x < \x0259", u"x \x2039 \x0259", u"a & b", u"\x00E6\x03B8 > 1"};
    for (const char16_t* text : texts) {
        CFoBlockContainer container;
        container.AppendChild(Block({TextRun(text)}));
        ASSERT_TRUE(CFragmentWriter::WriteKuntenFragment(container, m_path));
        EXPECT_EQ(Load().selectSingleNode(u"//fo:inline").text(), text) << Utf16ToUtf8(text);
    }
}

TEST_F(FragmentWriterTest, PictureSourcesNameTheirPathInTheFragment)
{
    CFoBlockContainer container;
    CFoInlineContainer* note = Container(PART_TYPE_CYUKAI, {Block({Picture("b.png")})});
    container.AppendChild(Block({Picture("a.png"), note}));
    ASSERT_TRUE(CFragmentWriter::WriteKuntenFragment(container, m_path));
    const IXMLDOMDocumentPtr document = Load();
    EXPECT_EQ(Attr(document, u"(//fo:external-graphic)[1]", u"src"), u"{img[1]/@src}");
    EXPECT_EQ(Attr(document, u"(//fo:external-graphic)[1]", u"width"), u"25mm");
    EXPECT_EQ(Attr(document, u"(//fo:external-graphic)[1]/img", u"src"), u"a.png");
    EXPECT_EQ(Attr(document, u"//fo:inline-container", u"id"), u"cyukai0011");
    EXPECT_EQ(Attr(document, u"(//fo:external-graphic)[2]", u"src"), u"{cyukai[1]/img[2]/@src}");
}

TEST_F(FragmentWriterTest, BytesBelowBlankAreCarriedOrRefused)
{
    // Tab, line feed and carriage return read back as they were; any other
    // control byte in a picture's source or a face name has no XML form:
    // the fragment is refused and no file is left.
    struct Case {
        const char* source;
        const char* face;
        bool written;
    } cases[] = {
        {"a\tb.png", "Face\tName", true}, {"a\nb\r.png", "Face", true},
        {"a\x01.png", "Face", false},     {"a.png", "Fa\x1f" "ce", false},
        {"a.png", "\x0b", false},
    };
    for (const Case& c : cases) {
        ::unlink(m_path.c_str());
        CFoBlockContainer container;
        container.AppendChild(Block({Picture(c.source), TextRun(u"t", c.face)}));
        EXPECT_EQ(CFragmentWriter::WriteKuntenFragment(container, m_path), c.written ? TRUE : FALSE) << c.source;
        if (!c.written) {
            EXPECT_NE(access(m_path.c_str(), F_OK), 0) << c.source;
            continue;
        }
        const IXMLDOMDocumentPtr document = Load();
        EXPECT_EQ(Attr(document, u"//img", u"src"), Utf8ToUtf16(c.source));
        EXPECT_EQ(Attr(document, u"//fo:inline", u"font-family"), Utf8ToUtf16(c.face));
    }
}

TEST_F(FragmentWriterTest, AFailedWriteLeavesNoFile)
{
    // A table without its body is malformed.
    CFoBlockContainer container;
    auto* table = new CFoTableAndCaption;
    table->AppendChild(new CFoTable);
    container.AppendChild(table);
    std::ofstream(m_path) << "old";
    EXPECT_FALSE(CFragmentWriter::WriteKuntenFragment(container, m_path));
    EXPECT_NE(access(m_path.c_str(), F_OK), 0);
    // A folder that does not exist.
    CFoBlockContainer plain;
    EXPECT_FALSE(CFragmentWriter::WriteKuntenFragment(plain, m_folder.FileUtf8("none/x.QVH")));
}

} // namespace
