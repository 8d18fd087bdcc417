// Each part a document writer could not write is named: its kind, what
// names it (a picture's file name, the characters of a formula, a kunten
// block or a table) and its page, for the Word and Ichitaro writers alike.
#include "ExportWorksheet.h"
#include "RecordingServer.h"

#include "model/CEditGraphic.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "officeexport/TaroDocumentWriter.h"
#include "officeexport/WordDocumentWriter.h"
#include "platform/CodePage.h"
#include "platform/GlobalMemory.h"
#include "platform/qt/QtPictureCodec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace parts_left_out_tests {

namespace {

using Lines = std::vector<std::string>;

// The worksheet's parts the writer left out with member failing, each as
// the conversion names it.
Lines NamedPartsLeftOut(CEditPrint& root, bool word, const std::string& failing)
{
    auto state = std::make_shared<RecordingState>();
    state->failingMembers = {failing};
    std::vector<PartLeftOut> parts;
    if (word) {
        COleDispatchDriver document(NewRecordingObject(state, "Document"));
        CWordDocumentWriter writer(root, document.m_lpDispatch, nullptr);
        writer.ExportToWord();
        parts = writer.GetPartsLeftOut();
    } else {
        COleDispatchDriver library(NewRecordingObject(state, "Library"));
        CTaroDocumentWriter writer(root, library.m_lpDispatch, nullptr);
        writer.ExportToTaro();
        parts = writer.GetPartsLeftOut();
    }
    // Logged object arguments hold the objects, which hold the log.
    state->calls.clear();
    Lines named;
    for (const PartLeftOut& part : parts)
        named.push_back(DescribePartLeftOut(part));
    return named;
}

// A picture read from a file named with characters code page 932 lacks
// (𠮷, é) or gives back changed (〜), after the worksheet's first line.
void AddNamedPicture(CEditPrint& root)
{
    auto picture = std::make_unique<CEditGraphic>();
    picture->KeepMissingPath(CString(Utf16ToAnsiPath(u"/in/\U00020BB7\u00E9\u301C.png").c_str()));
    const std::vector<BYTE> dib = MakeGreyDib(24, 16, 0x60);
    CEditMapper screen;
    ASSERT_TRUE(picture->AttachDib(GlobalAllocCopy(dib.data(), dib.size()), 75, 24, &screen));
    auto* paragraph = static_cast<CEditNode*>(root.GetChildAt(0));
    paragraph->InsertChildAt(0, picture.release());
}

TEST(PartsLeftOut, EachPartTheWritersCouldNotWriteIsNamedWithItsPage)
{
    const std::string formula = "page 1: formula \"12+x\"";
    const std::string kunten = Utf16ToUtf8(u"page 1: kunten block \"学レ\"");
    const std::string picture = Utf16ToUtf8(u"page 1: picture \"\U00020BB7\u00E9\u301C.png\"");
    struct Case {
        bool word;
        const char* failing;
        Lines named;
    };
    const Case cases[] = {
        // The sibling editors' objects.
        {true, "InlineShapes.AddOLEObject", {formula, kunten}},
        {false, "Library.InsertOLEObject", {formula, kunten}},
        // Pictures.
        {true, "Selection.Paste", {picture}},
        {false, "Library.InsertPicture", {picture}},
        // Tables: Word's table and what follows it in its paragraph, an
        // Ichitaro table alone.
        {true, "Tables.Add",
         {"page 1: table \"cellA cellB cellC cellD\" and what follows it in its paragraph"}},
        {false, "Library.KeisenMode", {"page 1: table \"cellA cellB cellC cellD\""}},
        // The page set-up, and the Ichitaro document style after which
        // nothing is written.
        // A run of text and what follows it in its paragraph.
        {true, "Selection.TypeText",
         {"page 1: text \"Question one:\" and what follows it in its paragraph",
          "page 1: text \"Kanbun\" and what follows it in its paragraph",
          "page 2: text \"Second page text\" and what follows it in its paragraph"}},
        {true, "PageSetup.TopMargin", {"page set-up"}},
        {false, "Library.DocumentStyleFont", {"page 1: the rest of the worksheet"}},
    };
    vako::qt::InstallPictureCodec();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        CEditPrint root;
        BuildExportWorksheet(root);
        AddNamedPicture(root);
        LayOutExportWorksheet(root);
        EXPECT_EQ(NamedPartsLeftOut(root, c.word, c.failing), c.named);
    }
}

// A part's text is shortened to what finds it; a name a control character
// stands in keeps its line.
TEST(PartsLeftOut, LongTextsAreShortenedAndEveryPartKeepsOneLine)
{
    CEditPrint root;
    BuildExportWorksheet(root);
    LayOutExportWorksheet(root);
    const PartLeftOut paragraph = PartOfNode(*static_cast<CEditNode*>(root.GetChildAt(0)));
    EXPECT_EQ(paragraph.what, "paragraph");
    EXPECT_EQ(paragraph.name, Utf16ToUtf8(u"Question one: 漢字かんじ then 12+x…"));
    EXPECT_EQ(DescribePartLeftOut({"picture", "a\nb.png", {}, 0}), "picture \"a\\x0Ab.png\"");
}

} // namespace

} // namespace parts_left_out_tests
