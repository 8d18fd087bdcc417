// The Ichitaro writer call by call on the recording server, for small
// worksheets built in memory.
#include "ExportWorksheet.h"
#include "RecordingServer.h"

#include "formula/CEditKan.h"
#include "formula/CEditRuby.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditCyukai.h"
#include "model/CEditFloat.h"
#include "model/CEditGai.h"
#include "model/CEditGraphic.h"
#include "model/CEditKaiPage.h"
#include "model/CEditPrint.h"
#include "model/CEditQuestionNumber.h"
#include "model/CEditSentence.h"
#include "model/CEditKimeiran.h"
#include "model/CEditTable.h"
#include "model/ProgramFlags.h"
#include "officeexport/TaroDocumentWriter.h"
#include "platform/GlobalMemory.h"
#include "platform/qt/QtPictureCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <vector>

namespace {

CEditChar* Char(char16_t c, const char* face = "ＭＳ 明朝")
{
    auto* node = new CEditChar(c);
    std::strcpy(node->ChangeFormat()->m_logFont.lfFaceName, face);
    node->ChangeFormat()->m_logFont.lfHeight = -371;
    return node;
}

template <class T> T* Line(T* container, const char16_t* text)
{
    for (const char16_t* c = text; *c; ++c)
        container->AppendChild(Char(*c));
    container->AppendChild(new CEditCR);
    return container;
}

using Lines = std::vector<std::string>;

class TaroWriterTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SetVerticalWriting(FALSE);
        SetNoteDisplay(TRUE);
    }

    // Writes the root and returns the log; the document style is left out
    // unless asked for.
    Lines Write(bool withStyle = false)
    {
        m_state->calls.clear();
        COleDispatchDriver library(NewRecordingObject(m_state, "Library"));
        CTaroDocumentWriter writer(m_root, library.m_lpDispatch, nullptr);
        writer.ExportToTaro();
        m_skipped = writer.GetSkippedCount();
        Lines lines = m_state->Lines(true);
        if (!withStyle) {
            const auto start = std::find(lines.begin(), lines.end(), "Library.Jump call I4:1 I4:1 I4:1");
            lines.erase(lines.begin(), start == lines.end() ? lines.begin() : start + 1);
        }
        return lines;
    }
    static Lines Only(const Lines& lines, const std::string& prefix)
    {
        Lines out;
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        }
        return out;
    }
    // What changes the text: inserts, returns, pages, ruby.
    static Lines Written(const Lines& lines)
    {
        Lines out;
        for (const std::string& line : lines) {
            for (const char* prefix :
                 {"Library.Insert ", "Library.InsertReturn", "Library.InsertPage", "Library.Ruby", "Library.Format"}) {
                if (line.rfind(prefix, 0) == 0)
                    out.push_back(line);
            }
        }
        return out;
    }
    static bool Has(const Lines& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::shared_ptr<RecordingState> m_state = std::make_shared<RecordingState>();
    CEditPrint m_root;
    int m_skipped = 0;
};

TEST(TaroFormats, PaperNamesColoursAndLineCodes)
{
    struct Paper {
        LONG width, height;
        bool vertical;
        const char16_t* name;
    };
    const Paper papers[] = {
        {21000, 29700, false, u"A4 単票・縦方向"}, {21000, 29700, true, u"A4 単票・横方向"},
        {29700, 21000, false, u"A4 単票・横方向"}, {25700, 36400, false, u"B4 単票・縦方向"},
        {18200, 25700, false, u"B5 単票・縦方向"}, {25000, 25000, false, u""},
    };
    for (const Paper& p : papers)
        EXPECT_EQ(TaroPaperName(p.width, p.height, p.vertical), std::u16string(p.name))
            << p.width << "x" << p.height << (p.vertical ? " vertical" : "");
    const std::pair<COLORREF, const char16_t*> colours[] = {
        {0x000080, u"R128G0B0"},     {0x0000FF, u"R255G0B0"}, {0x808000, u"R0G128B128"}, {0xC0C0C0, u"R192G192B192"},
        {0xFFFFFF, u"R255G255B255"}, {0x000000, u"R0G0B0"},   {0x123456, u"R0G0B0"}};
    for (const auto& [colour, name] : colours)
        EXPECT_EQ(TaroColorName(colour), std::u16string(name)) << std::hex << colour;
    struct Code {
        LONG kind, width, code;
    };
    const Code codes[] = {{1, 1, 1}, {1, 2, 2},  {2, 3, 7},  {3, 1, 4}, {4, 2, 5},
                          {5, 1, 8}, {6, 2, 11}, {7, 1, 12}, {0, 1, 0}, {8, 1, 0}};
    for (const Code& c : codes)
        EXPECT_EQ(TaroLineCode(c.kind, c.width), c.code) << c.kind << "/" << c.width;
}

TEST(TaroFormats, PictureZoomIsComputedOnOneBaseAndGuarded)
{
    struct Zoom {
        LONG display, pixels, percent;
    };
    // 96 px at 5080 (two inches): 200 %; a tiny source shown large keeps
    // its size past 1000 %; narrow pictures no longer divide by zero; empty
    // sizes give no zoom.
    const Zoom zooms[] = {{5080, 96, 200}, {2540, 96, 100}, {5080, 10, 1920},
                          {1270, 50, 96},  {0, 96, 0},      {5080, 0, 0},
                          {1, 100000, 1}};
    for (const Zoom& z : zooms)
        EXPECT_EQ(TaroZoomPercent(z.display, z.pixels), z.percent) << z.display << "/" << z.pixels;
}

TEST_F(TaroWriterTest, DocumentStyleFollowsThePageSetUp)
{
    struct Case {
        LONG width, height, margin;
        BOOL vertical;
        LONG columns;
        const char* paper; // "" for no paper call
        const char* layout;
        const char* margins;
    };
    const Case cases[] = {
        {21000, 29700, 1550, FALSE, 1, "Library.DocumentStylePaper call BSTR:A4 単票・縦方向",
         "Library.DocumentStyleLayout call I4:40 I4:40 R8:0.5 R8:3 I4:1 I4:1 "
         "I4:0",
         "Library.DocumentStyleMargin call I4:15 I4:15 I4:15 I4:15 I4:1"},
        {21000, 29700, 2000, TRUE, 1, "Library.DocumentStylePaper call BSTR:A4 単票・横方向",
         "Library.DocumentStyleLayout call I4:40 I4:40 R8:0.5 R8:3 I4:1 I4:2 "
         "I4:0",
         "Library.DocumentStyleMargin call I4:20 I4:20 I4:20 I4:20 I4:1"},
        {25000, 25000, 1000, FALSE, 2, "",
         "Library.DocumentStyleLayout call I4:40 I4:40 R8:0.5 R8:3 I4:1 I4:1 "
         "I4:0",
         "Library.DocumentStyleMargin call I4:10 I4:10 I4:10 I4:10 I4:1"},
    };
    for (const Case& c : cases) {
        CEditPrint root;
        root.SetPageSize(c.width, c.height);
        root.SetMargins(c.margin, c.margin, c.margin, c.margin);
        root.SetColumns(c.columns, 500);
        root.ChangeFormat()->m_nLetterSpacing = 50;
        root.m_nLineSpacing = 150;
        SetVerticalWriting(c.vertical);
        auto state = std::make_shared<RecordingState>();
        COleDispatchDriver library(NewRecordingObject(state, "Library"));
        CTaroDocumentWriter(root, library.m_lpDispatch, nullptr).ExportToTaro();
        const Lines lines = state->Lines(true);
        ASSERT_GE(lines.size(), 10u);
        EXPECT_EQ(lines[0], "Library.DocumentStyleFont call BSTR:ＭＳ 明朝 "
                            "BSTR:標準 BSTR:Times New Roman BSTR:標準 "
                            "I4:11 R8:10.5 I4:3 I4:100 I4:100");
        EXPECT_EQ(lines[1], c.layout);
        EXPECT_EQ(Only(lines, "Library.DocumentStylePaper"), *c.paper ? Lines {c.paper} : Lines {});
        EXPECT_EQ(Only(lines, "Library.DocumentStyleMargin"), Lines {c.margins});
        EXPECT_EQ(Only(lines, "Library.Columns"), c.columns > 1 ? Lines {"Library.Columns call I4:2"} : Lines {});
        const auto set = std::find(lines.begin(), lines.end(), "Library.SetDocumentStyle call");
        ASSERT_NE(set, lines.end());
        EXPECT_TRUE(Has(lines, "Library.Jump call I4:1 I4:1 I4:1"));
        SetVerticalWriting(FALSE);
    }
}

TEST_F(TaroWriterTest, RunsOfEqualFormatAreInsertedWithTheirAttributes)
{
    CEditSentence* paragraph = Line(new CEditSentence, u"abcd");
    for (int i = 2; i < 4; ++i) {
        auto* node = static_cast<CEditNode*>(paragraph->GetChildAt(i));
        node->ChangeFormat()->m_logFont.lfWeight = 700;
        node->ChangeFormat()->m_crColor = 0x0000FF;
        node->ChangeFormat()->m_nUnderlineKind = 3;
        node->ChangeFormat()->m_nUnderlineWidth = 2;
        node->ChangeFormat()->m_nBorderKind = 1;
        std::strcpy(node->ChangeFormat()->m_logFont.lfFaceName, "@ＭＳ Ｐ明朝");
    }
    m_root.AppendChild(paragraph);
    auto* hidden = Line(new CEditSentence, u"x");
    hidden->m_bHidden = TRUE;
    m_root.AppendChild(hidden);
    m_root.AppendChild(new CEditKaiPage);
    m_root.AppendChild(Line(new CEditGai, u"g"));
    const Lines lines = Write();
    EXPECT_EQ(Written(lines), (Lines {"Library.FormatLeft call", "Library.Insert call BSTR:ab",
                                      "Library.Insert call BSTR:cd", "Library.InsertReturn call I4:1 I4:1",
                                      "Library.InsertPage call I4:1", "Library.FormatLeft call",
                                      "Library.Insert call BSTR:g",
                                      "Library.InsertReturn call I4:1 I4:1", "Library.InsertReturn call I4:1 I4:1"}));
    // The second run follows its own attributes.
    const Lines expected = {"Library.InputBold call I4:1",
                            "Library.InputItalic call I4:0",
                            "Library.InputDecoration call BSTR:R255G0B0 ERROR:0x80020004 I4:5 I4:0 "
                            "ERROR:0x80020004 I4:1 ERROR:0x80020004",
                            "Library.InputFont call BSTR:ＭＳ Ｐ明朝 ERROR:0x80020004",
                            "Library.InputSizePoint call R8:10.5165",
                            "Library.Insert call BSTR:cd"};
    const auto second = std::find(lines.begin(), lines.end(), expected.front());
    ASSERT_NE(second, lines.end());
    EXPECT_EQ(Lines(second, second + 6), expected);
    EXPECT_EQ(m_skipped, 0);
}

TEST_F(TaroWriterTest, AlignmentIsAppliedWithoutTypingABlank)
{
    struct Case {
        LONG align;
        const char* call; // "" for none
    };
    const Case cases[] = {{0, "Library.FormatLeft call"},
                          {1, "Library.FormatCenter call ERROR:0x80020004"},
                          {2, "Library.FormatRight call ERROR:0x80020004"},
                          {3, ""}};
    for (const Case& c : cases) {
        m_root.DeleteAllChildren();
        CEditSentence* paragraph = Line(new CEditSentence, u"a");
        static_cast<CEditCR*>(paragraph->GetChildAt(1))->m_nTextAlign = c.align;
        m_root.AppendChild(paragraph);
        const Lines written = Written(Write());
        Lines expected;
        if (*c.call)
            expected.push_back(c.call);
        expected.push_back("Library.Insert call BSTR:a");
        expected.push_back("Library.InsertReturn call I4:1 I4:1");
        EXPECT_EQ(written, expected) << c.align;
    }
}

TEST_F(TaroWriterTest, EveryLineOfAPageParagraphTakesItsOwnAlignment)
{
    // Lines ending left, centred, right and justified, then a centred
    // instruction line; a justified line is left as the style has it.
    BuildAlignedLines(m_root, {{u"l", 0}, {u"c", 1}, {u"r", 2}, {u"j", 3}});
    const std::string ret = "Library.InsertReturn call I4:1 I4:1";
    EXPECT_EQ(Written(Write()),
              (Lines {"Library.FormatLeft call", "Library.Insert call BSTR:l", ret,
                      "Library.FormatCenter call ERROR:0x80020004", "Library.Insert call BSTR:c", ret,
                      "Library.FormatRight call ERROR:0x80020004", "Library.Insert call BSTR:r", ret,
                      "Library.Insert call BSTR:j", ret, "Library.FormatCenter call ERROR:0x80020004",
                      "Library.Insert call BSTR:g", ret, ret}));
}

TEST_F(TaroWriterTest, HiddenAnswersAreBlanksAndAFloatFollowsTheTextBeforeIt)
{
    SetNoteDisplay(FALSE);
    auto* paragraph = new CEditSentence;
    paragraph->AppendChild(Char(u'a'));
    paragraph->AppendChild(Line(new CEditFloat, u"f"));
    auto* note = Line(new CEditCyukai, u"Ａb");
    paragraph->AppendChild(note);
    Line(paragraph, u"c");
    m_root.AppendChild(paragraph);
    EXPECT_EQ(Written(Write()), (Lines {"Library.FormatLeft call", "Library.Insert call BSTR:a",
                                        "Library.Insert call BSTR:f", "Library.Insert call BSTR:　 ",
                                        "Library.Insert call BSTR:c", "Library.InsertReturn call I4:1 I4:1"}));
}

TEST_F(TaroWriterTest, ShownAnswersAreRedAsTheEditorDrawsThem)
{
    // Black text, then an answer whose characters are black and green in
    // their own formats.
    auto* paragraph = new CEditSentence;
    paragraph->AppendChild(Char(u'a'));
    auto* note = Line(new CEditCyukai, u"bc");
    static_cast<CEditNode*>(note->GetChildAt(1))->ChangeFormat()->m_crColor = 0x008000;
    paragraph->AppendChild(note);
    paragraph->AppendChild(new CEditCR);
    m_root.AppendChild(paragraph);
    Lines colours;
    for (const std::string& line : Write()) {
        if (line.rfind("Library.InputDecoration", 0) == 0)
            colours.push_back(line.substr(0, line.find(' ', line.find("BSTR:"))));
        else if (line.rfind("Library.Insert call", 0) == 0)
            colours.push_back(line);
    }
    EXPECT_EQ(colours, (Lines {"Library.InputDecoration call BSTR:R0G0B0", "Library.Insert call BSTR:a",
                               "Library.InputDecoration call BSTR:R255G0B0", "Library.Insert call BSTR:b",
                               "Library.InputDecoration call BSTR:R255G0B0", "Library.Insert call BSTR:c"}));
}

TEST_F(TaroWriterTest, NumberedUnderlineLabelsStandBeforeTheirGroup)
{
    SetVerticalWriting(TRUE);
    CEditSentence* paragraph = Line(new CEditSentence, u"abcd");
    for (int i = 1; i <= 2; ++i) {
        auto* node = static_cast<CEditNode*>(paragraph->GetChildAt(i));
        node->ChangeFormat()->m_nKasenStyle = 2;
        node->SetKasenNumber(3);
        node->SetKasenFaceName("ＭＳ 明朝", nullptr);
    }
    m_root.AppendChild(paragraph);
    const Lines lines = Write();
    EXPECT_EQ(Only(lines, "Library.Insert call"),
              (Lines {"Library.Insert call BSTR:a", "Library.Insert call BSTR:(３)", "Library.Insert call BSTR:bc",
                      "Library.Insert call BSTR:d"}));
    const auto label = std::find(lines.begin(), lines.end(), "Library.Insert call BSTR:(３)");
    EXPECT_EQ(Lines(label + 1, label + 7), (Lines {"Library.CursorLeft call I4:3", "Library.SelectRangeStart call I4:1",
                                                   "Library.CursorRight call I4:3",
                                                   "Library.CharacterSize call I4:9 ERROR:0x80020004 "
                                                   "ERROR:0x80020004 ERROR:0x80020004",
                                                   "Library.CancelSelectRange call",
                                                   "Library.InputCharacterSize call I4:1 ERROR:0x80020004 "
                                                   "ERROR:0x80020004"}));
}

TEST_F(TaroWriterTest, QuestionNumbersIndentTheLinesAfterThem)
{
    auto* paragraph = new CEditSentence;
    auto* number = new CEditDmonno;
    number->SetText(CStringW(u"\x3000"
                             u"1"));
    number->m_nWidth = 1000;
    paragraph->AppendChild(number);
    Line(paragraph, u"q");
    m_root.AppendChild(paragraph);
    m_state->longAnswers["GetLineType"] = 1;
    const Lines lines = Write();
    EXPECT_EQ(Only(lines, "Library.Insert call"),
              (Lines {"Library.Insert call BSTR:　", "Library.Insert call BSTR:1", "Library.Insert call BSTR:q"}));
    EXPECT_EQ(Only(lines, "Library.Indent").back(), "Library.Indent call I4:1 I4:10 I4:0 I4:0 I4:0 I4:1");
}

TEST_F(TaroWriterTest, RaisedAndLoweredRunsAreSelectedAndGivenTheirPosition)
{
    CEditSentence* paragraph = Line(new CEditSentence, u"x23");
    static_cast<CEditNode*>(paragraph->GetChildAt(1))->ChangeFormat()->m_nBaselineShift = 2;
    static_cast<CEditNode*>(paragraph->GetChildAt(2))->ChangeFormat()->m_nBaselineShift = 1;
    m_root.AppendChild(paragraph);
    const Lines lines = Write();
    const std::string m = "ERROR:0x80020004";
    auto attribute = [&m](int position) {
        std::string text = "Library.CharacterAttribute call";
        for (int i = 1; i <= 27; ++i)
            text += " " + (i == 11 ? "I4:" + std::to_string(position) : m);
        return text;
    };
    EXPECT_EQ(Only(lines, "Library.CharacterAttribute"), (Lines {attribute(2), attribute(1)}));
    // Each shifted run alone is selected, and typing goes on after it.
    for (const char* text : {"2", "3"}) {
        const auto insert = std::find(lines.begin(), lines.end(), std::string("Library.Insert call BSTR:") + text);
        ASSERT_NE(insert, lines.end());
        ASSERT_GT(lines.end() - insert, 9);
        EXPECT_EQ(Lines(insert + 1, insert + 10),
                  (Lines {"Library.GetPage call", "Library.GetRow call", "Library.GetColumn call",
                          "Library.Jump call I4:0 I4:0 I4:0", "Library.SelectRangeStart call I4:1",
                          "Library.Jump call I4:0 I4:0 I4:0", attribute(text[0] == '2' ? 2 : 1),
                          "Library.CancelSelectRange call", lines[static_cast<size_t>(insert - lines.begin()) + 9]}));
    }
    // A run on the line is typed without a selection.
    const auto plain = std::find(lines.begin(), lines.end(), "Library.Insert call BSTR:x");
    ASSERT_NE(plain, lines.end());
    EXPECT_NE(*(plain + 1), "Library.GetPage call");
    EXPECT_EQ(m_skipped, 0);
}

TEST_F(TaroWriterTest, AOneLineOneCellTableIsSelectedAndGivenTheAttribute)
{
    auto* paragraph = new CEditSentence;
    auto* table = new CEditTable;
    table->CreateCells(1, 1);
    Line(table->GetCell(0, 0), u"tu");
    table->GetCell(0, 0)->DeleteChildAt(table->GetCell(0, 0)->GetChildCount() - 1);
    paragraph->AppendChild(table);
    paragraph->AppendChild(new CEditCR);
    m_root.AppendChild(paragraph);
    const Lines lines = Write();
    EXPECT_TRUE(Only(lines, "Library.Keisen").empty());
    const std::string m = "ERROR:0x80020004";
    std::string attribute = "Library.CharacterAttribute call";
    for (int i = 1; i <= 27; ++i)
        attribute += " " + (i == 9 || i == 20 ? std::string("I4:1") : m);
    const auto text = std::find(lines.begin(), lines.end(), "Library.Insert call BSTR:tu");
    ASSERT_NE(text, lines.end());
    EXPECT_TRUE(Has(Lines(text, lines.end()), attribute));
    // The cell's runs leave the box out.
    EXPECT_EQ(*(text - 3), "Library.InputDecoration call BSTR:R0G0B0 " + m + " I4:0 I4:0 " + m + " " + m + " " + m);
}

TEST_F(TaroWriterTest, AGridTableIsDrawnThenFilledAndTheSearchBelowItEnds)
{
    auto* paragraph = new CEditSentence;
    auto* table = new CEditTable;
    table->CreateCells(2, 2);
    table->GetCell(0, 0)->InsertChildAt(0, Char(u'x'));
    paragraph->AppendChild(table);
    paragraph->AppendChild(new CEditCR);
    m_root.AppendChild(paragraph);
    // The cursor never reaches an ordinary line and never moves.
    m_state->longAnswers["GetRow"] = 3;
    m_state->longAnswers["GetPage"] = 1;
    m_state->longAnswers["GetColumn"] = 5;
    const Lines lines = Write();
    EXPECT_EQ(Only(lines, "Library.InsertReturn").front(), "Library.InsertReturn call I4:2 I4:1");
    EXPECT_EQ(Only(lines, "Library.KeisenMode"), Lines {"Library.KeisenMode call I4:2 I4:2 I4:3"});
    EXPECT_EQ(Only(lines, "Library.Keisen call"), Lines(4, "Library.Keisen call I4:1 I4:1 BSTR:R0G0B0"));
    // The boxes: 2 columns wide plus the ruled line, one line high.
    const Lines jumps = Only(lines, "Library.Jump");
    EXPECT_TRUE(Has(jumps, "Library.Jump call I4:1 I4:3 I4:5"));
    EXPECT_TRUE(Has(jumps, "Library.Jump call I4:1 I4:4 I4:8"));
    EXPECT_TRUE(Has(jumps, "Library.Jump call I4:1 I4:5 I4:11"));
    EXPECT_EQ(Only(lines, "Library.RightCell"), (Lines {"Library.RightCell call I4:1", "Library.RightCell call I4:1"}));
    EXPECT_TRUE(Has(lines, "Library.Insert call BSTR:x"));
    EXPECT_EQ(Only(lines, "Library.CursorDown").size(), 1u);
}

// A name box the page made narrower (the blanks of its wide cell gave way)
// keeps within the text width in Ichitaro's columns, its ruled lines and a
// column of room beside each cell included: the cell that gave way takes
// fewer columns, the others the columns of their text.
TEST_F(TaroWriterTest, ANameBoxThePageMadeNarrowerKeepsWithinTheTextWidth)
{
    m_root.SetMargins(1000, 1000, 1000, 1000); // 190 mm: 102 half-width columns
    CEditKimeiran& box = m_root.GetNameBox();
    box.DeleteAllChildren();
    auto* table = new CEditTable;
    table->CreateCells(1, 3);
    const std::u16string texts[] = {u"テスト", std::u16string(60, u'\u3000') + u"名前", u"／１００"};
    for (int c = 0; c < 3; ++c) {
        CEditCell* cell = table->GetCell(0, c);
        for (size_t i = 0; i < texts[c].size(); ++i)
            cell->InsertChildAt(static_cast<int>(i), Char(texts[c][i]));
        cell->m_nWidth = static_cast<LONG>(texts[c].size()) * 370;
    }
    table->GetCell(0, 1)->SetGivenWidth(12000);
    box.AppendChild(table);
    box.AppendChild(new CEditCR);
    m_root.SetPageNameBoxFlag(1, TRUE);
    m_state->longAnswers["GetRow"] = 3;
    m_state->longAnswers["GetPage"] = 1;
    m_state->longAnswers["GetColumn"] = 1;
    const Lines lines = Write();
    // The columns the ruled boxes start and end at, cell by cell.
    std::vector<long> starts, ends;
    long column = 0;
    for (const std::string& line : lines) {
        if (line.rfind("Library.Jump call ", 0) == 0)
            column = std::stol(line.substr(line.rfind("I4:") + 3));
        else if (line.rfind("Library.KeisenStart", 0) == 0)
            starts.push_back(column);
        else if (line.rfind("Library.KeisenEnd", 0) == 0)
            ends.push_back(column);
    }
    ASSERT_EQ(starts.size(), 3u);
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_LE(ends.back() - starts.front(), 102 - 3);
    EXPECT_EQ(ends[0] - starts[0], 3 * 2 + 1) << "テスト keeps its columns";
    EXPECT_EQ(ends[2] - starts[2], 4 * 2 + 1) << "／１００ keeps its columns";
}

TEST_F(TaroWriterTest, RubyIsSetOverTheBaseSelectedByPositions)
{
    struct Case {
        const char16_t* guide;
        bool ruby;
    };
    for (const Case& c : {Case {u"かんじ", true}, Case {u"", false}}) {
        m_root.DeleteAllChildren();
        auto* paragraph = new CEditSentence;
        auto* ruby = new CEditRuby;
        auto* base = Line(new CEditRubyBase, u"漢x字");
        static_cast<CEditNode*>(base->GetChildAt(1))->m_bHidden = TRUE;
        ruby->AppendChild(base);
        ruby->AppendChild(Line(new CEditRubyText, c.guide));
        paragraph->AppendChild(ruby);
        paragraph->AppendChild(new CEditCR);
        m_root.AppendChild(paragraph);
        const Lines lines = Write();
        const Lines expectedRuby = {"Library.Ruby call I4:1 BSTR:かんじ I4:1 "
                                    "ERROR:0x80020004 ERROR:0x80020004 "
                                    "ERROR:0x80020004 ERROR:0x80020004 "
                                    "ERROR:0x80020004 ERROR:0x80020004 I4:1"};
        EXPECT_EQ(Only(lines, "Library.Ruby"), c.ruby ? expectedRuby : Lines {});
        EXPECT_TRUE(Only(lines, "Library.CursorLeft").empty());
        if (c.ruby) {
            const auto ruby = std::find(lines.begin(), lines.end(), expectedRuby.front());
            EXPECT_EQ(*(ruby - 2), "Library.SelectRangeStart call I4:1");
            EXPECT_EQ(*(ruby + 1), "Library.CancelSelectRange call");
        }
    }
}

// A picture goes to the document as it is, without loss: a bitmap of ruled
// lines or text made a JPEG came out blurred.
TEST_F(TaroWriterTest, PicturesAreInsertedAsPngAndZoomedAndTheFileGoes)
{
    vako::qt::InstallPictureCodec();
    // The cursor goes back where it stood, or to the top of the next page
    // when the picture pushed it there (the page asked before and after).
    struct Case {
        std::vector<LONG> pages;
        const char* jump;
    };
    for (const Case& c : {Case {{2}, "Library.Jump call I4:2 I4:4 I4:6"},
                          Case {{2, 3}, "Library.Jump call I4:3 I4:1 I4:1"}}) {
        SCOPED_TRACE(c.jump);
        m_root.DeleteAllChildren();
        m_state->longAnswerSequences["GetPage"] = c.pages;
        auto* paragraph = new CEditSentence;
        auto* picture = new CEditGraphic;
        const std::vector<BYTE> dib = MakeGreyDib(96, 96, 0x80);
        ASSERT_TRUE(picture->AttachDib(GlobalAllocCopy(dib.data(), dib.size()), 75, 24, nullptr));
        picture->m_nWidth = 5080;
        picture->m_nHeight = 5080;
        paragraph->AppendChild(picture);
        paragraph->AppendChild(new CEditCR);
        m_root.AppendChild(paragraph);
        m_state->longAnswers["InsertPicture"] = 7;
        m_state->longAnswers["GetRow"] = 4;
        m_state->longAnswers["GetColumn"] = 6;
        const Lines lines = Write();
        const Lines inserts = Only(lines, "Library.InsertPicture");
        ASSERT_EQ(inserts.size(), 1u);
        EXPECT_NE(inserts[0].find(".PNG I4:0 I4:1 I4:1 I4:3 I4:0 I4:0 I4:1"), std::string::npos) << inserts[0];
        ASSERT_EQ(m_state->argumentFiles.size(), 1u);
        EXPECT_EQ(m_state->argumentFiles[0].substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        m_state->argumentFiles.clear();
        const auto zoom = std::find(lines.begin(), lines.end(), "Library.ZoomFrame call I4:200 I4:200 I4:0");
        ASSERT_NE(zoom, lines.end());
        EXPECT_EQ(*(zoom - 2), "Library.SelectFrameID call I4:7");
        EXPECT_EQ(Only(lines, "Library.GetPage").size(), 2u);
        EXPECT_EQ(Only(lines, "Library.Jump").back(), c.jump);
        // The picture file is gone again.
        const std::string path =
            inserts[0].substr(inserts[0].find("BSTR:") + 5, inserts[0].find(".PNG") + 4 - inserts[0].find("BSTR:") - 5);
        EXPECT_NE(access(path.c_str(), F_OK), 0) << path;
        EXPECT_EQ(m_skipped, 0);
    }
}

TEST_F(TaroWriterTest, KanbunBlocksInOneBoxBecomeOneObjectAndOneReturn)
{
    auto* paragraph = new CEditSentence;
    for (const char16_t* text : {u"学", u"而"}) {
        auto* block = new CEditKan;
        block->CreatePartsFromText(CStringW(text), FALSE, nullptr);
        block->SetReturnMarkText(CStringW(u"レ"), nullptr);
        block->ApplyKanjiSize(nullptr);
        paragraph->AppendChild(block);
    }
    paragraph->AppendChild(new CEditCR);
    m_root.AppendChild(paragraph);
    LayOutExportWorksheet(m_root);
    const Lines lines = Write();
    const Lines objects = Only(lines, "Library.InsertOLEObject");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_NE(objects[0].find(".QVH I4:3 I4:0 I4:0 I4:1 I4:0 ERROR:0x80020004 ERROR:0x80020004 ERROR:0x80020004"),
              std::string::npos)
        << objects[0];
    // Both blocks are in the one fragment.
    ASSERT_EQ(m_state->argumentFiles.size(), 1u);
    const std::string& fragment = m_state->argumentFiles[0];
    EXPECT_NE(fragment.find("学"), std::string::npos);
    EXPECT_NE(fragment.find("而"), std::string::npos);
    // The group ends the paragraph with one return and nothing else typed.
    const auto object = std::find(lines.begin(), lines.end(), objects[0]);
    EXPECT_EQ(Written(Lines(object, lines.end())), (Lines {"Library.InsertReturn call I4:1 I4:1"}));
    EXPECT_EQ(m_skipped, 0);
}

TEST_F(TaroWriterTest, NameBoxesGoToTheirPagesInOneColumnOnly)
{
    // Two pages: a flag past the worksheet's last page shows nothing in the
    // editor and writes nothing.
    BuildTwoPageWorksheet(m_root);
    ASSERT_EQ(m_root.GetPageCount(), 2);
    m_root.SetPageNameBoxFlag(2, TRUE);
    m_root.SetPageNameBoxFlag(5, TRUE);
    EXPECT_EQ(Only(Write(), "Library.Jump"), (Lines {"Library.Jump call I4:2 I4:1 I4:1"}));
    m_root.SetColumns(2, 500);
    EXPECT_TRUE(Only(Write(), "Library.Jump").empty());
}

TEST_F(TaroWriterTest, FailuresAreCountedNotHidden)
{
    m_root.AppendChild(Line(new CEditSentence, u"a"));
    m_state->failingMembers = {"Library.Insert"};
    Write();
    EXPECT_GT(m_skipped, 0);
}

} // namespace
