#include "printfile/CFoDocument.h"

#include "model/CEditPrint.h"
#include "elements/CXslNode.h"
#include "platform/CodePage.h"
#include "platform/TempFiles.h"
#include "platform/ui/MessageBox.h"
#include "tests/printfile/PrintFileFixture.h"

#include <gtest/gtest.h>

namespace {

// The document with a scratch root, as the exporters give it, and its part
// table open to the test.
class LoadedDocument : public CFoDocument {
public:
    LoadedDocument() { m_pRoot = new CEditPrint; }
    ~LoadedDocument() override { delete m_pRoot; }
    const CQVXMLNode* Table() const { return m_pRoot->GetQuestionTemplate(); }
};

class FoDocumentLoad : public ::testing::Test {
protected:
    vako::CPrivateTempFolder dir;
    vako::ui::CScriptedMessageBox messages;

    int Load(LoadedDocument& doc, const std::u16string& xml)
    {
        const std::string path = dir.AnsiFolder() + "p.qvp";
        fixture::WriteUtf16(AnsiToUtf8(path), xml);
        return doc.Load(path.c_str());
    }
};

fixture::PrintFile FlowApplying(const std::u16string& select)
{
    fixture::PrintFile file;
    file.data = u"<gai/><dmon><mon><dai/><ran/><kai/><setsu/></mon><smon><dai/><ran/><kai/><setsu/></smon></dmon>";
    file.flow = fixture::Apply(select);
    return file;
}

} // namespace

TEST_F(FoDocumentLoad, SelectPathsGiveTheNumbersOrFail)
{
    struct Case {
        std::u16string select;
        int loads;
        LONG main, sub;
    } cases[] = {
        {u"/print/gai", 1, 0, 0},
        {u"/print/gai[2]", 1, 0, 0},
        {u"/print/dmon[2]/mon/kai", 1, 2, 0},
        {u"/print/dmon[2]/smon[3]/setsu", 1, 2, 3},
        {u"print/dmon[1]/smon[1]/dai", 1, 1, 1},
        {u"/print/dmon[12]/mon/dai", 1, 12, 0},
        {u"/print/dmon/mon/dai", 1, 1, 0},
        {u"/print/dmon[1]", 0, 0, 0},
        {u"/print/dmon[1]/mon", 0, 0, 0},
        {u"/print", 0, 0, 0},
    };
    for (const Case& c : cases) {
        LoadedDocument doc;
        ASSERT_EQ(Load(doc, fixture::Xml(FlowApplying(c.select))), c.loads) << Utf16ToUtf8(c.select);
        if (!c.loads)
            continue;
        ASSERT_NE(doc.Table(), nullptr);
        const auto* part = static_cast<const CXslApplyTemplates*>(doc.Table()->GetChildAt(0));
        EXPECT_EQ(part->m_nMainQuestionNo, c.main) << Utf16ToUtf8(c.select);
        EXPECT_EQ(part->m_nSubQuestionNo, c.sub) << Utf16ToUtf8(c.select);
    }
    EXPECT_TRUE(messages.Shown().empty());
}

TEST_F(FoDocumentLoad, FlowShapesAndWritingDirection)
{
    fixture::PrintFile breaks;
    breaks.flow = u"<fo:block-container id=\"kaipage0011\" break-after=\"page\"/>";
    LoadedDocument onlyBreaks;
    EXPECT_EQ(Load(onlyBreaks, fixture::Xml(breaks)), 1);

    fixture::PrintFile empty;
    LoadedDocument emptyFlow;
    EXPECT_EQ(Load(emptyFlow, fixture::Xml(empty)), 0);

    std::u16string noFlow = fixture::Xml(breaks);
    noFlow.replace(noFlow.find(u"<fo:flow"), noFlow.find(u"</fo:flow>") + 10 - noFlow.find(u"<fo:flow"), u"");
    LoadedDocument withoutFlow;
    EXPECT_EQ(Load(withoutFlow, noFlow), 1);
    EXPECT_EQ(withoutFlow.Table(), nullptr);
    EXPECT_FALSE(withoutFlow.IsVertical());

    breaks.vertical = true;
    LoadedDocument vertical;
    ASSERT_EQ(Load(vertical, fixture::Xml(breaks)), 1);
    EXPECT_TRUE(vertical.IsVertical());

    // Only the first page master counts; writing-mode on a region is no
    // page master's.
    std::u16string second = fixture::Xml(breaks);
    const size_t mode = second.find(u" writing-mode=\"tb-rl\"");
    second.erase(mode, 21);
    second.insert(second.find(u"</fo:layout-master-set>"),
                  u"<fo:simple-page-master master-name=\"KimeiBodyPage\" writing-mode=\"tb-rl\"/>");
    second.replace(second.find(u"<fo:region-body "), 16, u"<fo:region-body writing-mode=\"tb-rl\" ");
    LoadedDocument horizontal;
    ASSERT_EQ(Load(horizontal, second), 1);
    EXPECT_FALSE(horizontal.IsVertical());
}

TEST_F(FoDocumentLoad, FailuresAndTheirMessages)
{
    LoadedDocument empty;
    EXPECT_EQ(empty.Load(""), 0);
    LoadedDocument missing;
    EXPECT_EQ(missing.Load((dir.AnsiFolder() + "none.qvp").c_str()), 0);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text.rfind("XML Parsing Error: Code=0x", 0), 0u);
    messages.Clear();

    LoadedDocument noStylesheet;
    EXPECT_EQ(Load(noStylesheet, u"\uFEFF<print><dmon/></print>"), 0);
    EXPECT_TRUE(messages.Shown().empty());

    // A transformation that fails: two messages, the second with the reason.
    fixture::PrintFile broken = FlowApplying(u"/print/gai");
    broken.templates = u"<xsl:template match=\"/print/gai\"><xsl:value-of select=\"undefined-fn()\"/></xsl:template>";
    LoadedDocument failing;
    EXPECT_EQ(Load(failing, fixture::Xml(broken)), 0);
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_EQ(messages.Shown()[0].text, "XSLTでのエラー");
    EXPECT_EQ(messages.Shown()[1].text.rfind("XSLT Error: Code=0x", 0), 0u);
    messages.Clear();

    // A result that is not one document.
    fixture::PrintFile text = FlowApplying(u"/print/gai");
    std::u16string xml = fixture::Xml(text);
    xml.replace(xml.find(u"<fo:root>"), 9, u"<fo:root/><fo:root>");
    LoadedDocument twoRoots;
    EXPECT_EQ(Load(twoRoots, xml), 0);
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text.rfind("FO Parsing Error: Code=0x", 0), 0u);
}
