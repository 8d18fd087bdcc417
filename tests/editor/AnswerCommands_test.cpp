// In-sentence answers and furigana sent through the frame.
#include "OpenedWorksheets.h"
#include "ViewCommandFixture.h"

#include "editor/resources/ResourceIds.h"
#include "formula/CEditMath.h"
#include "formula/CEditMathChar.h"
#include "formula/CEditRuby.h"
#include "model/CFontDefaults.h"
#include "model/ProgramFlags.h"

#include <fstream>
#include <iterator>

using namespace editor_test;

namespace {

using Texts = std::vector<std::string>;
constexpr const char* kAnswer = "2040100c";
constexpr const char* kRuby = "20001003";

class AnswerCommands : public ViewCommands {
protected:
    ~AnswerCommands() override { SetNoteDisplay(TRUE); }
};

TEST_F(AnswerCommands, ToggleMakesAnAnswerAndStepsOutOfIt)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"abc");
    const std::vector<BYTE> before = Archive();
    CaretAt(paragraph, 1);
    EXPECT_EQ(Update(ID_TOGGLE_ANSWER).GetCheck(), 0);
    Send(ID_TOGGLE_ANSWER);
    EXPECT_EQ(Children(*paragraph), (Texts{"a", kAnswer, "b", "c", "k", "|"}));
    CEditNode* answer = paragraph->GetEditChild(1);
    EXPECT_EQ(Caret().GetNode(), answer->GetEditChild(0));
    EXPECT_EQ(answer->GetEditChild(0)->Format().m_logFont.lfHeight, -std::abs(GetDefaultTextSize()));
    EXPECT_EQ(Update(ID_TOGGLE_ANSWER).GetCheck(), 1);
    EXPECT_TRUE(Update(ID_REMOVE_ANSWER).IsEnabled());
    EXPECT_TRUE(Document()->IsModified());
    ExpectLayoutAsFull("new answer");
    const std::string after = Dump();

    // Inside, the command steps out behind the answer and records nothing.
    const int steps = History().GetCount();
    Send(ID_TOGGLE_ANSWER);
    EXPECT_EQ(Caret().GetNode(), paragraph->GetEditChild(2));
    EXPECT_EQ(History().GetCount(), steps);
    ExpectUndoRedo(before, after, "toggle");
}

TEST_F(AnswerCommands, WrapPutsTheSelectionInParenthesesAndRemoveTakesItOut)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"xabcy\nz");
    const std::vector<BYTE> before = Archive();
    Select(paragraph, 1, 4);
    EXPECT_TRUE(Update(ID_WRAP_ANSWER).IsEnabled());
    Send(ID_WRAP_ANSWER);
    EXPECT_EQ(Children(*paragraph), (Texts{"x", "(", kAnswer, ")", "y", "|", "z", "k", "|"}));
    CEditNode* answer = paragraph->GetEditChild(2);
    EXPECT_EQ(Children(*answer), (Texts{"a", "b", "c", "|"}));
    EXPECT_EQ(Caret().GetNode(), answer->GetEditChild(0));
    ExpectLayoutAsFull("wrapped");
    const std::string wrapped = Dump();
    ExpectUndoRedo(before, wrapped, "wrap");

    // Removing the answer gives its characters back in its place.
    CaretAt(answer, 1);
    const std::vector<BYTE> beforeRemoval = Archive();
    Send(ID_REMOVE_ANSWER);
    EXPECT_EQ(Children(*paragraph), (Texts{"x", "(", "a", "b", "c", ")", "y", "|", "z", "k", "|"}));
    EXPECT_EQ(Caret().GetNode(), paragraph->GetEditChild(5));
    ExpectLayoutAsFull("removed");
    ExpectUndoRedo(beforeRemoval, Dump(), "remove");

    // A selection across a line end cannot be wrapped.
    Select(paragraph, 6, 9);
    EXPECT_FALSE(Update(ID_WRAP_ANSWER).IsEnabled());
    Caret().ClearSelection();
    EXPECT_FALSE(Update(ID_WRAP_ANSWER).IsEnabled());
}

TEST_F(AnswerCommands, ShowingAnswersChangesNoHistory)
{
    StartOn();
    const int steps = History().GetCount();
    EXPECT_EQ(Update(ID_SHOW_ANSWERS).GetCheck(), 1);
    Send(ID_SHOW_ANSWERS);
    EXPECT_FALSE(IsNoteDisplayOn());
    EXPECT_EQ(Update(ID_SHOW_ANSWERS).GetCheck(), 0);
    EXPECT_EQ(History().GetCount(), steps);
    EXPECT_FALSE(Document()->IsModified());
    Send(ID_SHOW_ANSWERS);
    EXPECT_TRUE(IsNoteDisplayOn());
}

// The HTML page of the worksheet holds the in-sentence answers while the
// view shows them and only blanks in their place while it hides them, as
// the print and the Word and Ichitaro documents do.
TEST_F(AnswerCommands, TheHtmlPageShowsTheAnswersAsTheViewDoes)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"I play tennis.");
    Select(paragraph, 2, 6);
    Send(ID_WRAP_ANSWER);
    const fs::path page = m_home / "page.htm";
    const auto pageText = [&] {
        std::ifstream in(page, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::u16string text;
        for (size_t at = 2; at + 1 < bytes.size(); at += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[at]) |
                                          static_cast<unsigned char>(bytes[at + 1]) << 8);
        return text;
    };
    ASSERT_EQ(Document()->SaveAsHtml("page.htm", page.string().c_str()), 1);
    EXPECT_NE(pageText().find(u">play<"), std::u16string::npos);
    Send(ID_SHOW_ANSWERS);
    ASSERT_EQ(Document()->SaveAsHtml("page.htm", page.string().c_str()), 1);
    const std::u16string hidden = pageText();
    EXPECT_EQ(hidden.find(u"play<"), std::u16string::npos);
    EXPECT_NE(hidden.find(u"\u00A0\u00A0\u00A0\u00A0<"), std::u16string::npos);
    EXPECT_NE(hidden.find(u" tennis."), std::u16string::npos);
}

TEST_F(AnswerCommands, FuriganaOverTheCharactersOfOneLine)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"日本\nx");
    const std::vector<BYTE> before = Archive();
    EXPECT_FALSE(Update(ID_ADD_FURIGANA).IsEnabled());
    // Two characters and the line end: the line end ends the walk.
    Select(paragraph, 0, 4);
    EXPECT_TRUE(Update(ID_ADD_FURIGANA).IsEnabled());
    Send(ID_ADD_FURIGANA);
    EXPECT_EQ(Children(*paragraph), (Texts{kRuby, "|", "x", "k", "|"}));
    auto* ruby = static_cast<CEditRuby*>(paragraph->GetEditChild(0));
    EXPECT_EQ(Children(*ruby->GetBase()), (Texts{"日", "本", "|"}));
    CEditNode* reading = ruby->GetEditChild(1);
    EXPECT_EQ(reading->m_nKind, kKindEditRubyText);
    EXPECT_EQ(Caret().GetNode(), reading->FirstCaretLeaf());
    EXPECT_TRUE(Update(ID_REMOVE_FURIGANA).IsEnabled());
    ExpectLayoutAsFull("ruby");
    ExpectUndoRedo(before, Dump(), "furigana");

    // Without a selection the ruby holding the caret goes.
    CaretAt(static_cast<CEditRuby*>(paragraph->GetEditChild(0))->GetBase(), 1);
    const std::vector<BYTE> withRuby = Archive();
    Send(ID_REMOVE_FURIGANA);
    EXPECT_EQ(Children(*paragraph), (Texts{"日", "本", "|", "x", "k", "|"}));
    EXPECT_EQ(Caret().GetNode(), paragraph->GetEditChild(2));
    ExpectLayoutAsFull("ruby removed");
    ExpectUndoRedo(withRuby, Dump(), "remove furigana");
}

// Text read from a print file takes a ruby as typed text does: the ruby
// holds exactly the selected characters, the reading typed next goes
// above them, and undo gives the text back as it was read.
TEST_F(AnswerCommands, FuriganaOverTextOpenedFromAFile)
{
    for (const auto& [file, word] : opened_worksheets::OpenedWords()) {
        SCOPED_TRACE(file);
        StartOnFile(opened_worksheets::ProjectFile(file));
        const std::vector<CEditNode*> characters = opened_worksheets::FindWord(Root(), word);
        ASSERT_EQ(characters.size(), word.size());
        CEditNode* paragraph = characters.front()->GetEditParent();
        const int first = characters.front()->GetIndexInParent();
        const int count = int(characters.size());
        Texts expected = Children(*paragraph);
        Texts base(expected.begin() + first, expected.begin() + first + count);
        base.emplace_back("|");
        expected.erase(expected.begin() + first, expected.begin() + first + count);
        expected.insert(expected.begin() + first, kRuby);
        const std::vector<BYTE> before = Archive();

        Select(paragraph, first, first + count);
        Send(ID_ADD_FURIGANA);
        ASSERT_EQ(Children(*paragraph), expected);
        auto* ruby = static_cast<CEditRuby*>(paragraph->GetEditChild(first));
        EXPECT_EQ(Children(*ruby->GetBase()), base);
        // "あ" in code page 932.
        View()->SendMessage(WM_CHAR, 0x82, 1);
        View()->SendMessage(WM_CHAR, 0xA0, 1);
        EXPECT_EQ(Children(*ruby->GetEditChild(1)), (Texts{"あ", "|"}));
        EXPECT_EQ(Children(*paragraph), expected);
        ExpectLayoutAsFull("ruby over opened text");

        Send(ID_EDIT_UNDO);
        Send(ID_EDIT_UNDO);
        EXPECT_EQ(Archive(), before);
    }
}

// A formula after the first copied character ends the copied run: it
// stays, the character after it stays behind it, and no copied character
// stays behind as well.
TEST_F(AnswerCommands, FuriganaRemovesExactlyTheCopiedCharacters)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"ab");
    auto* formula = new CEditMath;
    formula->AppendChild(new CEditMathCR);
    paragraph->InsertChildAt(1, formula);
    View()->LayoutDocument();
    const std::vector<BYTE> before = Archive();
    Select(paragraph, 0, 3);
    Send(ID_ADD_FURIGANA);
    EXPECT_EQ(Children(*paragraph), (Texts{kRuby, "22001031", "b", "k", "|"}));
    auto* ruby = static_cast<CEditRuby*>(paragraph->GetEditChild(0));
    EXPECT_EQ(Children(*ruby->GetBase()), (Texts{"a", "|"}));
    ExpectLayoutAsFull("ruby around a formula");
    ExpectUndoRedo(before, Dump(), "furigana around a formula");
}

TEST_F(AnswerCommands, RemovingFuriganaFromASelectionOfThreeRubies)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"abc");
    for (int i = 0; i < 3; ++i) {
        Select(paragraph, i, i + 1);
        Send(ID_ADD_FURIGANA);
    }
    ASSERT_EQ(Children(*paragraph), (Texts{kRuby, kRuby, kRuby, "k", "|"}));
    // A ruby read without its base stays as it is.
    auto* bare = new CEditRuby;
    bare->AppendChild(new CEditRubyText);
    paragraph->InsertChildAt(3, bare);
    View()->LayoutDocument();
    const std::vector<BYTE> before = Archive();
    const int steps = History().GetCount();
    Select(paragraph, 0, 4);
    Send(ID_REMOVE_FURIGANA);
    EXPECT_EQ(Children(*paragraph), (Texts{"a", "b", "c", kRuby, "k", "|"}));
    EXPECT_EQ(History().GetCount(), steps + 1);
    ExpectLayoutAsFull("three rubies removed");
    ExpectUndoRedo(before, Dump(), "three rubies");
}

} // namespace
