// Formulas and ruby in print files: a formula saved into a print file opens
// as the same formula, one that cannot be written whole stops the save, and
// a ruby opens with its base and its reading.
#include "formula/CEditFrac.h"
#include "formula/CEditRuby.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "formula/CEditMath.h"
#include "formula/MathMLFormula.h"
#include "formula/MathMLReader.h"
#include "model/CEditPrint.h"
#include "model/CFoBuildContext.h"
#include "model/CMathMLNode.h"
#include "model/EditKinds.h"
#include "model/ElementFactory.h"
#include "model/ElementVocabulary.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlDom.h"
#include "printfile/ElementAttributeWriter.h"
#include "printfile/ExportModelBuilder.h"
#include "printfile/PrintFileImport.h"
#include "printfile/PrintFileResources.h"
#include "printfile/PrintFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

using namespace ElementKind;

namespace {

std::unique_ptr<CEditMath> FormulaOf(std::u16string_view mathml)
{
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    EXPECT_TRUE(document.loadXML(mathml));
    CMathMLMath math;
    EXPECT_TRUE(LoadMathMLDom(&math, document.documentElement()));
    return ReadFormula(&math);
}

std::u16string MathMLOf(CEditMath& formula)
{
    CMathMLMath math;
    EXPECT_TRUE(WriteFormula(&formula, &math));
    IXMLDOMDocumentPtr document = IXMLDOMDocumentPtr::Create();
    IXMLDOMElementPtr element = document.createElement(u"math");
    document.put_documentElement(element);
    EXPECT_TRUE(WriteElementAttributes(&math, {document, element}));
    return element.xml();
}

// A new document with node at the end of its first paragraph.
std::unique_ptr<CEditPrint> DocumentWith(std::unique_ptr<CEditNode> formula)
{
    auto root = std::make_unique<CEditPrint>();
    EXPECT_EQ(LoadPrintText(root.get(), LoadXmlResource(kResourceNewDocument), CString()), 1);
    CQVXMLNode* paragraph = root->FindDescendantByKind(kKindEditSentence);
    EXPECT_NE(paragraph, nullptr);
    if (paragraph)
        paragraph->InsertChildAt(paragraph->GetChildCount() - 1, formula.release());
    return root;
}

struct SaveFolder {
    SaveFolder() : dir(std::filesystem::temp_directory_path() / ("vako-formula-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(dir);
    }
    ~SaveFolder() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

int Save(CEditPrint& root, const std::string& path)
{
    root.SetFilePath(CString(path.c_str()));
    CExportModelBuilder builder(root, nullptr);
    std::unique_ptr<CQVXMLNode> nameBox(NewExportElement(FoBlockContainer));
    std::unique_ptr<CQVXMLNode> flow(NewExportElement(FoFlow));
    CFoBuildContext context;
    builder.BuildFoTree(&root, flow.get(), &context);
    return CPrintFileWriter(root).SavePrintFile(flow.get(), CString(path.c_str()), nameBox.get());
}

} // namespace

TEST(PrintFileFormula, SavedFormulaOpensUnchanged)
{
    vako::ui::CScriptedMessageBox boxes;
    const std::u16string mathml =
        u"<math><msup><mi mathcolor='red'>x</mi><mn>2</mn></msup><mo>+</mo>"
        u"<mfrac><mn>1</mn><mrow><mi>y</mi><mo>\u2212</mo><mn>3</mn></mrow></mfrac>"
        u"<mrow qvtype='cyukai'><mi>z</mi></mrow></math>";
    std::unique_ptr<CEditMath> formula = FormulaOf(mathml);
    const std::u16string expected = MathMLOf(*formula);
    std::unique_ptr<CEditPrint> root = DocumentWith(std::move(formula));
    SaveFolder folder;
    const std::string path = (folder.dir / "formula.qvp").string();
    ASSERT_EQ(Save(*root, path), 1);

    CEditPrint opened;
    ASSERT_EQ(LoadPrintFile(&opened, path.c_str()), 1);
    auto* read = dynamic_cast<CEditMath*>(opened.FindDescendantByKind(kKindEditMath));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(MathMLOf(*read), expected);
}

TEST(PrintFileFormula, FormulaNotWrittenWholeStopsTheSave)
{
    vako::ui::CScriptedMessageBox boxes;
    std::unique_ptr<CEditMath> formula = FormulaOf(u"<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math>");
    auto* frac = formula->GetChildAt(0);
    // The fraction loses its line ends, so its second line cannot be found.
    frac->DeleteChildAt(frac->GetChildCount() - 1);
    frac->DeleteChildAt(1);
    std::unique_ptr<CEditPrint> root = DocumentWith(std::move(formula));
    CExportModelBuilder builder(*root, nullptr);
    std::unique_ptr<CQVXMLNode> flow(NewExportElement(FoFlow));
    CFoBuildContext context;
    EXPECT_ANY_THROW(builder.BuildFoTree(root.get(), flow.get(), &context));
}

namespace {

void AppendText(CEditNode& container, std::u16string_view text)
{
    for (char16_t c : text)
        container.AppendChild(new CEditChar(static_cast<WCHAR>(c)));
    container.AppendChild(new CEditCR);
}

std::u16string TextOf(const CQVXMLNode& container)
{
    std::u16string text;
    for (int i = 0; i < container.GetChildCount(); ++i)
        text += container.GetChildAt(i)->GetText().View();
    return text;
}

} // namespace

TEST(PrintFileFormula, SavedRubyOpensWithItsBaseAndReading)
{
    vako::ui::CScriptedMessageBox boxes;
    auto ruby = std::make_unique<CEditRuby>();
    auto* base = new CEditRubyBase;
    AppendText(*base, u"漢字");
    auto* reading = new CEditRubyText;
    AppendText(*reading, u"かんじ");
    ruby->AppendChild(base);
    ruby->AppendChild(reading);
    ruby->m_nAfterEdgeKind = 1;
    ruby->m_nAfterEdgeWidth = 3;
    std::unique_ptr<CEditPrint> root = DocumentWith(std::move(ruby));
    SaveFolder folder;
    const std::string path = (folder.dir / "ruby.qvp").string();
    ASSERT_EQ(Save(*root, path), 1);

    CEditPrint opened;
    ASSERT_EQ(LoadPrintFile(&opened, path.c_str()), 1);
    auto* read = dynamic_cast<CEditRuby*>(opened.FindDescendantByKind(kKindEditRuby));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetChildCount(), 2);
    EXPECT_EQ(read->GetChildAt(0)->m_nKind, kKindEditRubyBase);
    EXPECT_EQ(TextOf(*read->GetChildAt(0)), u"漢字");
    EXPECT_EQ(TextOf(*read->GetChildAt(1)), u"かんじ");
    EXPECT_EQ(read->m_nAfterEdgeKind, 1);
    EXPECT_EQ(read->m_nAfterEdgeWidth, 3);
}
