// The Word writer call by call on the recording server, for small
// worksheets built in memory.
#include "RecordingServer.h"

#include "platform/ui/Clipboard.h"

#include "formula/CEditFrac.h"
#include "formula/CEditMath.h"
#include "formula/CEditRuby.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditCyukai.h"
#include "model/CEditFloat.h"
#include "model/CEditGraphic.h"
#include "model/CEditHaiten.h"
#include "model/CEditKaiPage.h"
#include "ExportWorksheet.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditKimeiran.h"
#include "model/CEditSentence.h"
#include "model/CEditTable.h"
#include "model/EditKinds.h"
#include "model/ProgramFlags.h"
#include "officeexport/WordDocumentWriter.h"
#include "platform/GlobalMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace word_document_writer_tests {

namespace {

CEditChar* Char(char16_t c, const char* face = "ＭＳ 明朝")
{
    auto* node = new CEditChar(c);
    std::strcpy(node->ChangeFormat()->m_logFont.lfFaceName, face);
    node->ChangeFormat()->m_logFont.lfHeight = -370;
    return node;
}

// Appends the characters of text and a line end.
template <class T> T* Line(T* container, const char16_t* text)
{
    for (const char16_t* c = text; *c; ++c)
        container->AppendChild(Char(*c));
    container->AppendChild(new CEditCR);
    return container;
}

class WordWriterTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetVerticalWriting(FALSE);
        SetNoteDisplay(TRUE);
        // Logged object arguments hold the objects, which hold the log.
        m_state->calls.clear();
    }

    // Writes the root and returns the log without property gets; the page
    // set-up is left out unless asked for.
    std::vector<std::string> Write(bool withPageSetup = false)
    {
        COleDispatchDriver document(NewRecordingObject(m_state, "Document"));
        CWordDocumentWriter writer(m_root, document.m_lpDispatch, nullptr);
        writer.ExportToWord();
        m_skipped = writer.GetSkippedCount();
        std::vector<std::string> lines = m_state->Lines();
        if (!withPageSetup) {
            // From the paragraph format of the whole document's range on.
            const auto start = std::find(lines.begin(), lines.end(), "ParagraphFormat.LineSpacing put R4:0.5");
            lines.erase(lines.begin(), start == lines.end() ? lines.begin() : start + 1);
        }
        // The font reset every node begins with is noise here.
        std::vector<std::string> out;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == "Font.Name put BSTR:Korvane Gaiji" && i + 2 < lines.size() &&
                lines[i + 1] == "Selection.TypeText call BSTR: " && lines[i + 2] == "Selection.TypeBackspace call") {
                i += 2;
                continue;
            }
            out.push_back(lines[i]);
        }
        return out;
    }
    static std::vector<std::string> Only(const std::vector<std::string>& lines, const std::string& prefix)
    {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        }
        return out;
    }
    static std::vector<std::string> Typed(const std::vector<std::string>& lines)
    {
        std::vector<std::string> out;
        for (const std::string& line : lines) {
            if (line.find("Selection.Type") == 0 || line.find("Selection.InsertBreak") == 0 ||
                line.find("Tables.Add") == 0 || line.find("PhoneticGuide") != std::string::npos)
                out.push_back(line);
        }
        return out;
    }

    std::shared_ptr<RecordingState> m_state = std::make_shared<RecordingState>();
    CEditPrint m_root;
    int m_skipped = 0;
};

TEST(WordFormats, ColoursAndUnderlinesMapToWordsKinds)
{
    const std::pair<COLORREF, LONG> colours[] = {{0x000000, 1},  {0x0000FF, 6}, {0x808080, 15}, {0x008080, 14},
                                                 {0xC0C0C0, 16}, {0xFFFFFF, 8}, {0x123456, 0}};
    for (const auto& [colour, index] : colours)
        EXPECT_EQ(WordColorIndex(colour), index) << std::hex << colour;
    struct Underline {
        LONG kind, width, word;
    };
    const Underline underlines[] = {{1, 1, 1},  {1, 3, 6},  {2, 1, 3}, {2, 3, 3}, {3, 3, 20},
                                    {7, 1, 11}, {7, 2, 27}, {9, 1, 0}, {0, 3, 0}};
    for (const Underline& u : underlines)
        EXPECT_EQ(WordUnderline(u.kind, u.width), u.word) << u.kind << "/" << u.width;
    EXPECT_FLOAT_EQ(WordPoints(21000), 595.2756f);
}

TEST_F(WordWriterTest, PageSetupSendsTheRootsGeometryInPoints)
{
    m_root.SetPageSize(21000, 29700);
    m_root.SetMargins(1500, 2000, 1500, 2000);
    const std::vector<std::string> lines = Write(true);
    const std::vector<std::string> setup = Only(lines, "PageSetup.");
    const std::vector<std::string> expected = {"PageSetup.Orientation put I4:0",
                                               "PageSetup.TopMargin put R4:56.6929",
                                               "PageSetup.BottomMargin put R4:56.6929",
                                               "PageSetup.LeftMargin put R4:42.5197",
                                               "PageSetup.RightMargin put R4:42.5197",
                                               "PageSetup.Gutter put R4:0",
                                               "PageSetup.HeaderDistance put R4:0",
                                               "PageSetup.FooterDistance put R4:0",
                                               "PageSetup.PageWidth put R4:595.276",
                                               "PageSetup.PageHeight put R4:841.89",
                                               "PageSetup.FirstPageTray put I4:0",
                                               "PageSetup.OtherPagesTray put I4:0",
                                               "PageSetup.SectionStart put I4:2",
                                               "PageSetup.OddAndEvenPagesHeaderFooter put I4:0",
                                               "PageSetup.DifferentFirstPageHeaderFooter put I4:0",
                                               "PageSetup.VerticalAlignment put I4:0",
                                               "PageSetup.SuppressEndnotes put I4:0",
                                               "PageSetup.MirrorMargins put I4:0",
                                               "PageSetup.TwoPagesOnOne put BOOL:0",
                                               "PageSetup.#0x83 put I4:0"};
    EXPECT_EQ(setup, expected);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "LineNumbering.Active put I4:0"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Selection.Orientation put I4:0"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TextColumns.SetCount call I4:1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ParagraphFormat.LineSpacingRule put I4:3"), lines.end());
    EXPECT_EQ(m_skipped, 0);
}

TEST_F(WordWriterTest, EqualCharactersMakeOneRunAndAChangeSplitsIt)
{
    CEditSentence* paragraph = Line(new CEditSentence, u"abc");
    paragraph->m_nInheritedIndent = 500;
    static_cast<CEditNode*>(paragraph->GetChildAt(2))->ChangeFormat()->m_logFont.lfWeight = 700;
    m_root.AppendChild(paragraph);
    auto* hidden = Line(new CEditSentence, u"x");
    hidden->m_bHidden = TRUE;
    m_root.AppendChild(hidden);
    m_root.AppendChild(new CEditKaiPage);
    m_root.AppendChild(Line(new CEditSentence, u"d"));
    const std::vector<std::string> lines = Write();
    EXPECT_EQ(Typed(lines),
              (std::vector<std::string>{"Selection.TypeText call BSTR:ab", "Selection.TypeText call BSTR:c",
                                        "Selection.TypeParagraph call", "Selection.InsertBreak call I4:7",
                                        "Selection.TypeText call BSTR:d", "Selection.TypeParagraph call"}));
    // The alignment of a paragraph without a line-end alignment, the bold
    // of the third character, the indent after the line end.
    EXPECT_EQ(Only(lines, "ParagraphFormat.Alignment").front(), "ParagraphFormat.Alignment put I4:0");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Font.Bold put I4:1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ParagraphFormat.LeftIndent put R4:14.1732"), lines.end());
    EXPECT_EQ(m_skipped, 0);
}

// A manual page break begins a page of the document where the editor's
// layout begins one: between shown text, never first, last, after another
// break or around parts all hidden, which would leave a page empty.
TEST_F(WordWriterTest, APageBreakBeginsAPageOnlyBetweenShownText)
{
    struct Case {
        const char* rows; // T shown text, H hidden text, B page break
        int breaks;
    };
    const Case cases[] = {
        {"T B T", 1}, {"B T", 0}, {"T B", 0}, {"T B B T", 1}, {"T B H B T", 1}, {"T B H", 0}, {"T H B T", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        while (m_root.GetChildCount() > 0) {
            CQVXMLNode* child = m_root.GetChildAt(0);
            child->Detach();
            delete child;
        }
        for (const char* row = c.rows; *row; ++row) {
            if (*row == 'B') {
                m_root.AppendChild(new CEditKaiPage);
            } else if (*row != ' ') {
                CEditSentence* text = Line(new CEditSentence, u"t");
                text->m_bHidden = *row == 'H' ? 2 : 0;
                m_root.AppendChild(text);
            }
        }
        m_state->calls.clear();
        const std::vector<std::string> lines = Write();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Selection.InsertBreak call I4:7"), c.breaks);
    }
}

TEST_F(WordWriterTest, EveryLineOfAPageParagraphTakesItsOwnAlignment)
{
    // Lines ending left, centred, right and bulleted, then a centred
    // instruction line.
    BuildAlignedLines(m_root, {{u"l", 0}, {u"c", 1}, {u"r", 2}, {u"b", 5}});
    std::vector<std::string> written;
    for (const std::string& line : Write()) {
        if (line.rfind("ParagraphFormat.Alignment", 0) == 0 || line.rfind("Selection.Type", 0) == 0)
            written.push_back(line);
    }
    EXPECT_EQ(written, (std::vector<std::string>{
                           "ParagraphFormat.Alignment put I4:0", "Selection.TypeText call BSTR:l",
                           "Selection.TypeParagraph call", "ParagraphFormat.Alignment put I4:1",
                           "Selection.TypeText call BSTR:c", "Selection.TypeParagraph call",
                           "ParagraphFormat.Alignment put I4:2", "Selection.TypeText call BSTR:r",
                           "Selection.TypeParagraph call", "ParagraphFormat.Alignment put I4:3",
                           "Selection.TypeText call BSTR:b", "Selection.TypeParagraph call",
                           "ParagraphFormat.Alignment put I4:1", "Selection.TypeText call BSTR:g",
                           "Selection.TypeParagraph call", "Selection.TypeParagraph call"}));
}

TEST_F(WordWriterTest, HiddenAnswersAreTypedAsBlanksOfTheirWidth)
{
    SetNoteDisplay(FALSE);
    auto* paragraph = new CEditSentence;
    auto* note = new CEditCyukai;
    Line(note, u"ab漢");
    paragraph->AppendChild(note);
    paragraph->AppendChild(new CEditCR);
    m_root.AppendChild(paragraph);
    const std::vector<std::string> typed = Typed(Write());
    // No paragraph mark for the note's own line end.
    EXPECT_EQ(typed, (std::vector<std::string>{"Selection.TypeText call BSTR:  　", "Selection.TypeParagraph call"}));
}

TEST_F(WordWriterTest, ShownAnswersAreRedAsTheEditorDrawsThem)
{
    // Black text, then an answer whose characters are black, green and
    // red in their own formats.
    auto* paragraph = new CEditSentence;
    paragraph->AppendChild(Char(u'a'));
    auto* note = Line(new CEditCyukai, u"bcd");
    static_cast<CEditNode*>(note->GetChildAt(1))->ChangeFormat()->m_crColor = 0x008000;
    static_cast<CEditNode*>(note->GetChildAt(2))->ChangeFormat()->m_crColor = 0x0000FF;
    paragraph->AppendChild(note);
    paragraph->AppendChild(new CEditCR);
    m_root.AppendChild(paragraph);
    std::vector<std::string> written;
    for (const std::string& line : Write()) {
        if (line.rfind("Font.ColorIndex", 0) == 0 || line.rfind("Selection.TypeText", 0) == 0)
            written.push_back(line);
    }
    EXPECT_EQ(written, (std::vector<std::string>{"Font.ColorIndex put I4:1", "Selection.TypeText call BSTR:a",
                                                 "Font.ColorIndex put I4:6", "Selection.TypeText call BSTR:b",
                                                 "Font.ColorIndex put I4:6", "Selection.TypeText call BSTR:c",
                                                 "Font.ColorIndex put I4:6", "Selection.TypeText call BSTR:d"}));
}

TEST_F(WordWriterTest, SubQuestionNumbersKeepTheirSpacesInTheDefaultFont)
{
    auto* paragraph = new CEditSentence;
    auto* number = new CEditMonno;
    number->SetText(CStringW(u"\x3000(1)\x3000"));
    number->m_nWidth = 1000;
    paragraph->AppendChild(number);
    Line(paragraph, u"q");
    auto* points = new CEditHaiten;
    points->m_nHaiP1 = points->m_nHaiP2 = points->m_nHaiP3 = 0;
    paragraph->InsertChildAt(2, points);
    m_root.AppendChild(paragraph);
    const std::vector<std::string> lines = Write();
    EXPECT_EQ(Typed(lines),
              (std::vector<std::string>{"Selection.TypeText call BSTR:　", "Selection.TypeText call BSTR:(1)",
                                        "Selection.TypeText call BSTR:　", "Selection.TypeText call BSTR:q",
                                        "Selection.TypeParagraph call"}));
    // The number itself is forced black.
    const auto number1 = std::find(lines.begin(), lines.end(), "Selection.TypeText call BSTR:(1)");
    EXPECT_NE(std::find(lines.begin(), number1, "Font.ColorIndex put I4:1"), number1);
    // The lines after the number hang under the text after it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ParagraphFormat.LeftIndent put R4:28.3465"), lines.end());
}

TEST_F(WordWriterTest, ANewNumberedUnderlineStartsARunAfterItsLabel)
{
    CEditSentence* paragraph = Line(new CEditSentence, u"abc");
    for (int i = 1; i <= 2; ++i) {
        auto* node = static_cast<CEditNode*>(paragraph->GetChildAt(i));
        node->ChangeFormat()->m_nKasenStyle = 1;
        node->SetKasenNumber(2);
        node->SetKasenFaceName("ＭＳ 明朝", nullptr);
    }
    m_root.AppendChild(paragraph);
    const std::vector<std::string> lines = Write();
    EXPECT_EQ(Typed(lines),
              (std::vector<std::string>{"Selection.TypeText call BSTR:a", "Selection.TypeText call BSTR:②",
                                        "Selection.TypeText call BSTR:bc", "Selection.TypeParagraph call"}));
    // The label is set below the line in horizontal writing, at 10.5 points.
    const auto label = std::find(lines.begin(), lines.end(), "Selection.TypeText call BSTR:②");
    EXPECT_EQ(*(label - 1), "Font.Subscript put I4:1");
    EXPECT_EQ(*(label + 1), "Font.Subscript put I4:0");
    EXPECT_NE(std::find(lines.begin(), label, "Font.Size put R4:10.5"), label);
}

TEST_F(WordWriterTest, PointsLabelsNeedPointsPerQuestionOrATotal)
{
    struct Case {
        LONG p1, p2, p3;
        bool written;
    };
    const Case cases[] = {{0, 0, 0, false}, {0, 5, 0, false}, {2, 0, 0, true}, {0, 0, 20, true}};
    for (const Case& c : cases) {
        CEditPrint root;
        auto* paragraph = Line(new CEditSentence, u"q");
        auto* points = new CEditHaiten;
        points->m_nHaiP1 = c.p1;
        points->m_nHaiP2 = c.p2;
        points->m_nHaiP3 = c.p3;
        points->SetText(CStringW(u"（点）"));
        paragraph->InsertChildAt(1, points);
        root.AppendChild(paragraph);
        auto state = std::make_shared<RecordingState>();
        COleDispatchDriver document(NewRecordingObject(state, "Document"));
        CWordDocumentWriter(root, document.m_lpDispatch, nullptr).ExportToWord();
        const std::vector<std::string> lines = state->Lines();
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "Selection.TypeText call BSTR:（点）") != lines.end(),
                  c.written)
            << c.p1 << "/" << c.p2 << "/" << c.p3;
    }
}

TEST_F(WordWriterTest, AFloatAmidARunComesAfterTheCharactersBeforeIt)
{
    auto* paragraph = new CEditSentence;
    paragraph->AppendChild(Char(u'a'));
    auto* floating = Line(new CEditFloat, u"f");
    paragraph->AppendChild(floating);
    Line(paragraph, u"b");
    m_root.AppendChild(paragraph);
    EXPECT_EQ(Typed(Write()),
              (std::vector<std::string>{"Selection.TypeText call BSTR:a", "Selection.TypeText call BSTR:f",
                                        "Selection.TypeText call BSTR:b", "Selection.TypeParagraph call"}));
}

TEST_F(WordWriterTest, AOneLineOneCellTableIsFramedText)
{
    auto* paragraph = new CEditSentence;
    auto* table = new CEditTable;
    table->CreateCells(1, 1);
    Line(table->GetCell(0, 0), u"t");
    table->GetCell(0, 0)->DeleteChildAt(table->GetCell(0, 0)->GetChildCount() - 1);
    paragraph->AppendChild(table);
    paragraph->AppendChild(new CEditCR);
    m_root.AppendChild(paragraph);
    const std::vector<std::string> lines = Write();
    const std::vector<std::string> borders = Only(lines, "Border.LineStyle");
    ASSERT_GE(borders.size(), 2u);
    EXPECT_EQ(Typed(lines),
              (std::vector<std::string>{"Selection.TypeText call BSTR:t", "Selection.TypeParagraph call"}));
    const auto on = std::find(lines.begin(), lines.end(), "Border.LineStyle put I4:1");
    const auto text = std::find(lines.begin(), lines.end(), "Selection.TypeText call BSTR:t");
    EXPECT_LT(on, text);
    EXPECT_EQ(Only(lines, "Tables.Add").size(), 0u);
}

TEST_F(WordWriterTest, AVerticalTableTurnsRowsIntoColumns)
{
    SetVerticalWriting(TRUE);
    auto* paragraph = new CEditSentence;
    auto* table = new CEditTable;
    table->CreateCells(2, 3);
    table->GetCell(0, 0)->InsertChildAt(0, Char(u'x'));
    paragraph->AppendChild(table);
    paragraph->AppendChild(new CEditCR);
    m_root.AppendChild(paragraph);
    m_state->longAnswers["Count"] = 3;
    const std::vector<std::string> lines = Write();
    EXPECT_EQ(Only(lines, "Tables.Add"), (std::vector<std::string>{"Tables.Add call DISPATCH I4:3 I4:2"}));
    // Editor cell (0, 0) is Word's cell (1, 2), written first.
    EXPECT_EQ(Only(lines, "Table.Cell").at(3), "Table.Cell call I4:1 I4:2");
    const auto x = std::find(lines.begin(), lines.end(), "Selection.TypeText call BSTR:x");
    EXPECT_NE(x, lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Rows.#0x11 put R4:0"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Selection.MoveRight call I4:1 I4:2 I4:0"), lines.end());
}

TEST_F(WordWriterTest, AHorizontalTableKeepsTheEditorsColumnWidths)
{
    // A row of a narrow, a wide and a narrow cell, as a name box has.
    auto* paragraph = new CEditSentence;
    auto* table = new CEditTable;
    table->CreateCells(1, 3);
    const LONG widths[] = {2540, 9000, 1270};
    for (int c = 0; c < 3; ++c) {
        table->GetCell(0, c)->InsertChildAt(0, Char(u'x'));
        table->GetCell(0, c)->m_nWidth = widths[c];
    }
    paragraph->AppendChild(table);
    paragraph->AppendChild(new CEditCR);
    m_root.AppendChild(paragraph);
    m_state->longAnswers["Count"] = 3;
    EXPECT_EQ(Only(Write(), "Columns.#0x69"),
              (std::vector<std::string>{"Columns.#0x69 put R4:72", "Columns.#0x69 put R4:255.118",
                                        "Columns.#0x69 put R4:36"}));
}

// A name box the page made narrower (the blanks of its wide cell gave way)
// writes its columns as wide as they stand on the page, not as its text.
TEST_F(WordWriterTest, ANameBoxTakesTheColumnWidthsThePageGaveIt)
{
    CEditKimeiran& box = m_root.GetNameBox();
    box.DeleteAllChildren();
    auto* table = new CEditTable;
    table->CreateCells(1, 3);
    const LONG natural[] = {2540, 9000, 1270};
    const LONG given[] = {2540, 5080, 1270};
    for (int c = 0; c < 3; ++c) {
        CEditCell* cell = table->GetCell(0, c);
        cell->InsertChildAt(0, Char(u'x'));
        cell->m_nWidth = natural[c];
        cell->SetGivenWidth(given[c]);
    }
    box.AppendChild(table);
    box.AppendChild(new CEditCR);
    m_root.SetPageNameBoxFlag(1, TRUE);
    m_state->longAnswers["Count"] = 3;
    EXPECT_EQ(Only(Write(), "Columns.#0x69"),
              (std::vector<std::string>{"Columns.#0x69 put R4:72", "Columns.#0x69 put R4:144",
                                        "Columns.#0x69 put R4:36"}));
}

TEST_F(WordWriterTest, ATableOnALineOfItsOwnAddsNoEmptyLines)
{
    // The paragraph's lines as written: "a" for text, "T" for a 2 x 1
    // table of "x" and "y", "aT" for text and a table on one line.
    const auto table = [] {
        auto* made = new CEditTable;
        made->CreateCells(2, 1);
        made->GetCell(0, 0)->InsertChildAt(0, Char(u'x'));
        made->GetCell(1, 0)->InsertChildAt(0, Char(u'y'));
        return made;
    };
    const std::string text = "Selection.TypeText call BSTR:";
    const std::string mark = "Selection.TypeParagraph call";
    const std::string add = "Tables.Add";
    struct Case {
        bool vertical;
        std::vector<std::string> lines;
        std::vector<std::string> typed;
    };
    const Case cases[] = {
        // A cell's last line ends in the cell's own paragraph; the table
        // goes in where its line starts, and the paragraph after it is the
        // next line's (horizontal writing keeps one mark after a table).
        {false, {"a", "T", "b"}, {text + "a", mark, add, text + "x", text + "y", mark, text + "b", mark}},
        // LibreOffice sets a table in vertical writing over the line
        // before it: one empty line stands under it.
        {true, {"a", "T", "b"}, {text + "a", mark, mark, add, text + "x", text + "y", text + "b", mark}},
        // A table after text on its line keeps the marks before it; a
        // paragraph stands between two tables.
        {false, {"aT"}, {text + "a", mark, mark, add, text + "x", text + "y", mark, mark}},
        {false, {"T", "T"}, {add, text + "x", text + "y", mark, add, text + "x", text + "y", mark}},
        {true, {"T", "T"}, {mark, add, text + "x", text + "y", mark, add, text + "x", text + "y"}},
    };
    for (const Case& c : cases) {
        SetVerticalWriting(c.vertical ? TRUE : FALSE);
        m_root.DeleteAllChildren();
        auto* paragraph = new CEditSentence;
        for (const std::string& line : c.lines) {
            for (char part : line) {
                if (part == 'T')
                    paragraph->AppendChild(table());
                else
                    paragraph->AppendChild(Char(static_cast<char16_t>(part)));
            }
            paragraph->AppendChild(new CEditCR);
        }
        m_root.AppendChild(paragraph);
        m_state->calls.clear();
        std::vector<std::string> typed;
        for (const std::string& line : Typed(Write()))
            typed.push_back(line.rfind(add, 0) == 0 ? add : line);
        EXPECT_EQ(typed, c.typed) << c.vertical << " " << c.lines.size();
    }
}

TEST_F(WordWriterTest, RubyBecomesAPhoneticGuideOverTheTypedBase)
{
    auto* paragraph = new CEditSentence;
    auto* ruby = new CEditRuby;
    auto* base = Line(new CEditRubyBase, u"漢字");
    auto* guide = Line(new CEditRubyText, u"かんじ");
    std::strcpy(static_cast<CEditNode*>(guide->GetChildAt(0))->ChangeFormat()->m_logFont.lfFaceName, "@ＭＳ 明朝");
    static_cast<CEditNode*>(guide->GetChildAt(0))->ChangeFormat()->m_logFont.lfHeight = -176;
    ruby->AppendChild(base);
    ruby->AppendChild(guide);
    paragraph->AppendChild(ruby);
    paragraph->AppendChild(new CEditCR);
    m_root.AppendChild(paragraph);
    const std::vector<std::string> lines = Write();
    EXPECT_EQ(Typed(lines),
              (std::vector<std::string>{"Selection.TypeText call BSTR:漢字",
                                        "Range.PhoneticGuide call BSTR:かんじ I4:2 I4:0 I4:5 BSTR:ＭＳ 明朝",
                                        "Selection.TypeParagraph call"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Selection.MoveStart call I4:1 I4:-2"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Selection.Move call I4:1 I4:2"), lines.end());
}

TEST_F(WordWriterTest, RubyOverAHiddenCharacterSelectsOnlyWhatWasTyped)
{
    auto* paragraph = new CEditSentence;
    auto* ruby = new CEditRuby;
    auto* base = Line(new CEditRubyBase, u"漢x字");
    static_cast<CEditNode*>(base->GetChildAt(1))->m_bHidden = TRUE;
    ruby->AppendChild(base);
    ruby->AppendChild(Line(new CEditRubyText, u"かんじ"));
    paragraph->AppendChild(ruby);
    paragraph->AppendChild(new CEditCR);
    m_root.AppendChild(paragraph);
    const std::vector<std::string> lines = Write();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Selection.TypeText call BSTR:漢字"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Selection.MoveStart call I4:1 I4:-2"), lines.end());
}

TEST_F(WordWriterTest, PicturesArePastedFromTheProgramAndTheNewShapeIsSized)
{
    auto* paragraph = new CEditSentence;
    auto* picture = new CEditGraphic;
    std::vector<BYTE> dib(40 + 4, 0);
    dib[0] = 40;
    dib[4] = 1;
    dib[8] = 1;
    dib[12] = 1;
    dib[14] = 24;
    ASSERT_TRUE(picture->AttachDib(GlobalAllocCopy(dib.data(), dib.size()), 75, 24, nullptr));
    picture->m_nWidth = 2540;
    picture->m_nHeight = 1270;
    paragraph->AppendChild(picture);
    paragraph->AppendChild(new CEditGraphic); // no picture: nothing pasted
    paragraph->AppendChild(new CEditCR);
    m_root.AppendChild(paragraph);
    const std::vector<std::string> lines = Write();
    const auto paste = std::find(lines.begin(), lines.end(), "Selection.Paste call");
    ASSERT_NE(paste, lines.end());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Selection.Paste call"), 1);
    const std::vector<std::string> after(paste + 1, paste + 6);
    EXPECT_EQ(after, (std::vector<std::string>{"Selection.MoveStart call I4:1 I4:-1", "InlineShapes.Item call I4:1",
                                               "InlineShape.Width put R4:72", "InlineShape.Height put R4:36",
                                               "Selection.Move call I4:1 I4:1"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ParagraphFormat.BaseLineAlignment put I4:1"), lines.end());
    // The program's own transfer is emptied again.
    EXPECT_EQ(CAutomationClipboard::GetData(CF_DIB), nullptr);
}

TEST_F(WordWriterTest, RunsWithoutBackgroundSendWhite)
{
    // White, index 8, is no background: the server shows a hatch on it and
    // nothing without one.
    auto* paragraph = Line(new CEditSentence, u"ab");
    static_cast<CEditNode*>(paragraph->GetChildAt(1))->ChangeFormat()->m_crBackground = 0x00FFFF;
    m_root.AppendChild(paragraph);
    EXPECT_EQ(Only(Write(), "Shading.BackgroundPatternColorIndex"),
              (std::vector<std::string>{"Shading.BackgroundPatternColorIndex put I4:8",
                                        "Shading.BackgroundPatternColorIndex put I4:7"}));
}

TEST_F(WordWriterTest, AFormulaWithoutLayoutIsSkippedAndCounted)
{
    auto* paragraph = new CEditSentence;
    auto* math = new CEditMath;
    math->CreateDefaultLine(FALSE);
    paragraph->AppendChild(math);
    paragraph->AppendChild(new CEditCR);
    m_root.AppendChild(paragraph);
    const std::vector<std::string> lines = Write();
    EXPECT_TRUE(Only(lines, "InlineShapes.AddOLEObject").empty());
    EXPECT_EQ(m_skipped, 1);
    // The formula went back to its paragraph.
    EXPECT_EQ(paragraph->GetChildAt(0), math);
}

TEST_F(WordWriterTest, NameBoxesGoToTheirPagesInOneColumnOnly)
{
    // Two pages: a flag past the worksheet's last page shows nothing in the
    // editor and writes nothing.
    BuildTwoPageWorksheet(m_root);
    ASSERT_EQ(m_root.GetPageCount(), 2);
    m_root.SetPageNameBoxFlag(2, TRUE);
    m_root.SetPageNameBoxFlag(5, TRUE);
    EXPECT_EQ(Only(Write(), "Selection.GoTo"),
              (std::vector<std::string>{"Selection.GoTo call I4:1 I4:2 ERROR:0x80020004 I4:2"}));
    m_state->calls.clear();
    m_root.SetColumns(2, 500);
    EXPECT_TRUE(Only(Write(), "Selection.GoTo").empty());
}

TEST_F(WordWriterTest, FailuresAreCountedNotHidden)
{
    m_root.AppendChild(Line(new CEditSentence, u"a"));
    m_state->failingMembers = {"Selection.TypeText"};
    Write();
    EXPECT_GT(m_skipped, 0);
}

} // namespace

} // namespace word_document_writer_tests
