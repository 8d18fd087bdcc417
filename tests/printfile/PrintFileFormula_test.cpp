// Formulas, ruby, kanbun blocks and notes in print files: a formula saved
// into a print file opens as the same formula, one that cannot be written
// whole stops the save, a ruby opens with its base and its reading, and
// kanbun blocks and notes open, lay out, draw and save unchanged.
#include "PrintFileFixture.h"
#include "SavePrintFile.h"

#include "formula/CEditFrac.h"
#include "formula/CEditKan.h"
#include "formula/CEditKunten.h"
#include "formula/CEditRuby.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "formula/CEditMath.h"
#include "formula/MathMLFormula.h"
#include "formula/MathMLReader.h"
#include "EditTreeDump.h"
#include "model/CEditCyukai.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/ProgramFlags.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/RecordingDCBackend.h"
#include "elements/CFoBuildContext.h"
#include "elements/CMathMLNode.h"
#include "model/EditKinds.h"
#include "elements/ElementFactory.h"
#include "elements/ElementVocabulary.h"
#include "platform/ui/MessageBox.h"
#include "platform/xml/XmlDom.h"
#include "elements/ElementAttributeWriter.h"
#include "printfile/ExportModelBuilder.h"
#include "printfile/CTextExporter.h"
#include "printfile/PrintFileImport.h"
#include "printfile/PrintFileResources.h"
#include "printfile/PrintFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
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
    return fixture::SavePrintFile(root, path);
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
        text += container.GetChildAt(i)->TextView();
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
    ruby->ChangeFormat()->m_nAfterEdgeKind = 1;
    ruby->ChangeFormat()->m_nAfterEdgeWidth = 3;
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
    EXPECT_EQ(read->Format().m_nAfterEdgeKind, 1);
    EXPECT_EQ(read->Format().m_nAfterEdgeWidth, 3);
}

namespace {

// A question part with text, a type A and a type B kanbun block and a note,
// as the program writes them: the kanbun line holds one run per part, the
// kana sides one line each.
fixture::PrintFile KanbunFile(bool vertical)
{
    const std::u16string face = vertical ? u"@ＭＳ 明朝" : u"ＭＳ 明朝";
    auto run = [&](const std::u16string& select, const std::u16string& size, const std::u16string& extra = u"") {
        return u"<fo:inline font-family=\"" + face + u"\" font-size=\"" + size + u"\"" + extra +
               u"><xsl:value-of select=\"" + select + u"\"/></fo:inline>";
    };
    const std::u16string blank = u" xml:space=\"preserve\"";
    const std::u16string body =
        u"<fo:initial-property-set/><fo:block>" + run(u"sp[1]", u"10.5pt") +
        u"<fo:inline-container id=\"kanA0011\" border-before-style=\"solid\" border-before-width=\"thick\" "
        u"bango-type=\"kakko\">"
        u"<fo:block><fo:block>" + run(u"sp[2]", u"5pt") + u"</fo:block></fo:block>"
        u"<fo:block>" + run(u"sp[3]", u"10.5pt", blank) + run(u"sp[4]", u"10.5pt") +
        run(u"sp[5]", u"5pt", u" baseline-shift=\"super\"") +
        run(u"sp[6]", u"5pt", u" baseline-shift=\"sub\" letter-spacing.optimum=\"-5pt\"") + run(u"sp[7]", u"10.5pt") +
        u"</fo:block><fo:block><fo:block>" + run(u"sp[8]", u"5pt") + u"</fo:block></fo:block></fo:inline-container>"
        u"<fo:inline-container id=\"kanB0012\">"
        u"<fo:block><fo:block>" + run(u"sp[9]", u"5pt", blank) + u"</fo:block></fo:block>"
        u"<fo:block>" + run(u"sp[10]", u"10.5pt") + run(u"sp[11]", u"10.5pt") +
        run(u"sp[12]", u"5pt", u" baseline-shift=\"super\"") + run(u"sp[13]", u"5pt", u" baseline-shift=\"sub\"") +
        u"</fo:block><fo:block><fo:block>" + run(u"sp[14]", u"5pt") + u"</fo:block></fo:block></fo:inline-container>"
        u"<fo:inline-container id=\"cyukai0011\"><fo:block>" + run(u"cyukai[1]/sp[1]", u"10.5pt") +
        u"</fo:block></fo:inline-container>" + run(u"sp[15]", u"10.5pt", blank) + u"</fo:block>";
    const std::u16string data = u"<sp>子曰</sp><sp>ク</sp><sp xml:space=\"preserve\"></sp><sp>学</sp><sp>。</sp>"
                                u"<sp>一レ</sp><sp>」</sp><sp>ブ</sp><sp xml:space=\"preserve\"></sp><sp>「</sp>"
                                u"<sp>而</sp><sp>\u3000</sp><sp>二</sp><sp>シテ</sp>"
                                u"<cyukai><sp>答え</sp></cyukai><sp xml:space=\"preserve\"></sp>";
    fixture::PrintFile file = fixture::OnePart(data, body);
    file.vertical = vertical;
    return file;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Lays the worksheet out and draws its first page on the recording device.
void LayOutAndDraw(CEditPrint& root)
{
    CDC dc(std::make_unique<RecordingDCBackend>(), FALSE);
    CEditMapper mapper;
    mapper.SetResolution(96, 96, 100);
    mapper.SetVertical(IsVerticalWriting());
    LayoutWorksheet(root, &dc, &mapper);
    DrawWorksheetPage(root, &dc, &mapper, 1);
}

std::u16string PartText(const CQVXMLNode* part)
{
    std::u16string text;
    for (int i = 0; part && i < part->GetChildCount(); ++i)
        text += part->GetChildAt(i)->TextView();
    return text;
}

struct Reopened {
    std::string firstSave, secondSave, firstDump, secondDump;
};

// Lays from out, saves it and opens the save into into; the save's bytes
// and the opened tree's dump are kept.
void SaveAndOpen(CEditPrint& from, const std::string& path, CEditPrint& into, std::string& saved, std::string& dump)
{
    LayOutAndDraw(from);
    EXPECT_EQ(Save(from, path), 1);
    saved = FileBytes(path);
    EXPECT_EQ(LoadPrintFile(&into, path.c_str()), 1);
    dump = DumpEditTree(into);
}

// Opens root's saves twice: text -> tree -> file -> tree -> file.
Reopened SaveAndReopenTwice(CEditPrint& root, const std::string& path)
{
    Reopened result;
    CEditPrint first, second;
    SaveAndOpen(root, path, first, result.firstSave, result.firstDump);
    SaveAndOpen(first, path, second, result.secondSave, result.secondDump);
    return result;
}

} // namespace

TEST(PrintFileFormula, KanbunBlocksAndNotesOpenAndSaveUnchanged)
{
    vako::ui::CScriptedMessageBox boxes;
    for (bool vertical : {false, true}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        CEditPrint root;
        ASSERT_EQ(LoadPrintText(&root, fixture::Xml(KanbunFile(vertical)), CString()), 1);
        ASSERT_EQ(IsVerticalWriting(), vertical ? TRUE : FALSE);
        std::vector<CEditKan*> blocks;
        for (CQVXMLNode* n = root.FindDescendantByKind(kKindEditKan); n; n = n->GetNextSibling())
            if (n->m_nKind == kKindEditKan)
                blocks.push_back(static_cast<CEditKan*>(n));
        ASSERT_EQ(blocks.size(), 2u);

        CEditKan& a = *blocks[0];
        ASSERT_TRUE(a.IsWhole());
        EXPECT_FALSE(a.IsTypeB());
        EXPECT_TRUE(a.IsLocked());
        EXPECT_EQ(a.Format().m_nBeforeEdgeKind, 1);
        EXPECT_EQ(a.Format().m_nBeforeEdgeWidth, 3);
        EXPECT_EQ(a.Format().m_nKasenStyle, 2);
        EXPECT_EQ(PartText(a.GetOpenBracketPart()), u"");
        EXPECT_EQ(PartText(a.GetKanjiPart()), u"学");
        EXPECT_EQ(PartText(a.GetRightKanaPart()), u"ク");
        EXPECT_EQ(PartText(a.GetLeftKanaPart()), u"ブ");
        EXPECT_EQ(PartText(a.GetPunctuationPart()), u"。");
        EXPECT_EQ(PartText(a.GetReturnMarkPart()), u"一レ");
        EXPECT_EQ(PartText(a.GetCloseBracketPart()), u"」");
        EXPECT_EQ(a.GetRightKanaPart()->m_bEndAlign, 1);
        EXPECT_EQ(a.GetLeftKanaPart()->m_bEndAlign, 0);
        for (CEditContainer* marks : {static_cast<CEditContainer*>(a.GetPunctuationPart()),
                                      static_cast<CEditContainer*>(a.GetReturnMarkPart())})
            for (int i = 0; i < marks->GetChildCount(); ++i)
                EXPECT_EQ(marks->GetEditChild(i)->Format().m_nBaselineShift, 0) << "marks stand on the baseline";
        EXPECT_EQ(a.GetKanji()->Format().m_logFont.lfHeight, -371);
        // The parts are made as the editor makes a block's parts.
        EXPECT_EQ(a.GetReturnMarkPart()->m_nMarkKind, 2);
        EXPECT_EQ(a.GetReturnMarkPart()->m_nAdvancePercent, 60);
        EXPECT_EQ(a.GetOpenBracketPart()->m_nAdvancePercent, 40);

        CEditKan& b = *blocks[1];
        ASSERT_TRUE(b.IsWhole());
        EXPECT_TRUE(b.IsTypeB());
        EXPECT_EQ(b.GetChildCount(), CEditKan::kPartCountB);
        EXPECT_EQ(PartText(b.GetOpenBracketPart()), u"「");
        EXPECT_EQ(PartText(b.GetKanjiPart()), u"而");
        EXPECT_EQ(PartText(b.GetReturnMarkPart()), u"二");
        EXPECT_EQ(PartText(b.GetLeftKanaPart()), u"シテ");
        EXPECT_EQ(b.m_cell.Format().m_logFont.lfHeight, -176) << "the cell takes the third run's format";

        auto* note = dynamic_cast<CEditCyukai*>(root.FindDescendantByKind(kKindEditCyukai));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(PartText(note), u"答え");

        SaveFolder folder;
        const Reopened reopened = SaveAndReopenTwice(root, (folder.dir / "kanbun.qvp").string());
        EXPECT_EQ(reopened.secondSave, reopened.firstSave);
        EXPECT_EQ(reopened.secondDump, reopened.firstDump);
        const std::u16string saved(reinterpret_cast<const char16_t*>(reopened.firstSave.data() + 2),
                                   (reopened.firstSave.size() - 2) / 2);
        for (const char16_t* expected :
             {u"id=\"kanA0011\"", u"id=\"kanB0012\"", u"border-before-style=\"solid\"",
              u"border-before-width=\"thick\"", u"bango-type=\"kakko\"", u"id=\"cyukai0011\"",
              u"<cyukai><sp>答え</sp></cyukai>", u"select=\"cyukai[1]/sp[1]\"", u"<sp>一レ</sp>",
              u"baseline-shift=\"super\"", u"baseline-shift=\"sub\""})
            EXPECT_NE(saved.find(expected), std::u16string::npos) << Utf16ToUtf8(expected);
        // The text export shows each block's kanji and the note in the line.
        CTextExporter exporter;
        const std::string text = (folder.dir / "kanbun.txt").string();
        ASSERT_TRUE(exporter.Load((folder.dir / "kanbun.qvp").string().c_str()));
        ASSERT_TRUE(exporter.Export(text.c_str(), 0));
        EXPECT_NE(FileBytes(text).find("子曰学而答え"), std::string::npos) << FileBytes(text);
    }
    SetVerticalWriting(FALSE);
}

TEST(PrintFileFormula, KanbunOfAnotherShapeRefusesTheFile)
{
    vako::ui::CScriptedMessageBox boxes;
    const std::u16string run = u"<fo:inline><xsl:value-of select=\"sp[1]\"/></fo:inline>";
    const std::u16string kana = u"<fo:block><fo:block>" + run + u"</fo:block></fo:block>";
    const std::u16string line4 = u"<fo:block>" + run + run + run + run + u"</fo:block>";
    const std::u16string line5 = u"<fo:block>" + run + run + run + run + run + u"</fo:block>";
    struct Case {
        const char* what;
        std::u16string container;
        int result;
    };
    const Case cases[] = {
        {"whole type A", u"<fo:inline-container id=\"kanA0011\">" + kana + line5 + kana + u"</fo:inline-container>", 1},
        {"whole type B", u"<fo:inline-container id=\"kanB0011\">" + kana + line4 + kana + u"</fo:inline-container>", 1},
        {"type B with the fifth run", u"<fo:inline-container id=\"kanB0011\">" + kana + line5 + kana +
                                          u"</fo:inline-container>", 1},
        {"type A short of a run", u"<fo:inline-container id=\"kanA0011\">" + kana + line4 + kana +
                                      u"</fo:inline-container>", 0},
        {"two blocks", u"<fo:inline-container id=\"kanA0011\">" + kana + line5 + u"</fo:inline-container>", 0},
        {"kana side without a line", u"<fo:inline-container id=\"kanA0011\"><fo:block/>" + line5 + kana +
                                         u"</fo:inline-container>", 0},
        {"kana run outside a line", u"<fo:inline-container id=\"kanA0011\"><fo:block>" + run + u"</fo:block>" +
                                        line5 + kana + u"</fo:inline-container>", 0},
        {"picture in the kanbun line", u"<fo:inline-container id=\"kanA0011\">" + kana +
                                           u"<fo:block>" + run + run + u"<fo:external-graphic/>" + run + run +
                                           u"</fo:block>" + kana + u"</fo:inline-container>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CEditPrint root;
        const std::u16string body = u"<fo:block>" + c.container + u"</fo:block>";
        EXPECT_EQ(LoadPrintText(&root, fixture::Xml(fixture::OnePart(u"<sp>漢</sp>", body)), CString()), c.result);
        if (c.result == 1) {
            auto* block = dynamic_cast<CEditKan*>(root.FindDescendantByKind(kKindEditKan));
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(block->IsWhole());
            EXPECT_EQ(PartText(block->GetKanjiPart()), u"漢");
        }
    }
}

namespace {

// What a kanbun block's parts are made with and how they lay out: the
// settings the editor's builder gives each part, then the laid-out sizes.
std::string KanbunParts(const CEditKan& block)
{
    std::ostringstream out;
    out << "block " << block.m_nWidth << 'x' << block.m_nHeight << '\n';
    for (int i = 0; i < block.GetChildCount(); ++i) {
        const CEditNode* part = block.GetEditChild(i);
        out << i << ": kind=" << std::hex << part->m_nKind << std::dec << " font=" << part->Format().m_logFont.lfHeight
            << " size=" << part->m_nWidth << 'x' << part->m_nHeight;
        if (const auto* kunten = dynamic_cast<const CEditKunten*>(part))
            out << " mark=" << kunten->m_nMarkKind << " advance=" << kunten->m_nAdvancePercent;
        if (const auto* kana = dynamic_cast<const CEditOkurigana*>(part))
            out << " end-align=" << kana->m_bEndAlign;
        out << " text=" << Utf16ToUtf8(PartText(part)) << '\n';
    }
    return out.str();
}

} // namespace

TEST(PrintFileFormula, BuiltKanbunBlockAndNoteSaveAndReopenUnchanged)
{
    vako::ui::CScriptedMessageBox boxes;
    for (BOOL typeB : {FALSE, TRUE}) {
        SCOPED_TRACE(typeB ? "type B" : "type A");
        auto made = std::make_unique<CEditKan>();
        ASSERT_TRUE(made->CreatePartsFromText(CStringW(u"学"), typeB, nullptr));
        made->SetReturnMarkText(CStringW(u"一レ"), nullptr);
        if (!typeB)
            made->SetPunctuationText(CStringW(u"○"), nullptr);
        made->GetRightKanaPart()->InsertChildAt(0, new CEditKanChar(CStringW(u"ブ")));
        made->LockParts(TRUE);
        const CEditKan* built = made.get();
        std::unique_ptr<CEditPrint> root = DocumentWith(std::move(made));
        auto note = std::make_unique<CEditCyukai>();
        note->InitContent();
        note->InsertChildAt(0, new CEditChar(static_cast<WCHAR>(u'解')));
        CQVXMLNode* paragraph = root->FindDescendantByKind(kKindEditSentence);
        paragraph->InsertChildAt(paragraph->GetChildCount() - 1, note.release());

        // The first reopen has the block as it was built, laid out alike.
        SaveFolder folder;
        const std::string path = (folder.dir / "built.qvp").string();
        CEditPrint opened;
        std::string saved, dump;
        SaveAndOpen(*root, path, opened, saved, dump);
        LayOutAndDraw(opened);
        auto* read = dynamic_cast<CEditKan*>(opened.FindDescendantByKind(kKindEditKan));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(KanbunParts(*read), KanbunParts(*built));
        EXPECT_EQ(PartText(read->GetKanjiPart()), u"学");
        EXPECT_EQ(PartText(read->GetReturnMarkPart()), u"一レ");
        if (!typeB) {
            EXPECT_EQ(PartText(read->GetPunctuationPart()), u"○");
        }
        EXPECT_EQ(PartText(read->GetRightKanaPart()), u"ブ");
        EXPECT_NE(opened.FindDescendantByKind(kKindEditCyukai), nullptr);

        // And saving it again changes nothing.
        const Reopened reopened = SaveAndReopenTwice(opened, path);
        EXPECT_EQ(reopened.firstSave, saved);
        EXPECT_EQ(reopened.secondSave, reopened.firstSave);
        EXPECT_EQ(reopened.secondDump, reopened.firstDump);
    }
}
