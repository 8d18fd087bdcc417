#include "CaretTestSupport.h"
#include "UndoTestSupport.h"

#include "model/CFontDefaults.h"
#include "platform/CodePage.h"
#include "platform/XmlCharacters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace caret_test;

namespace {

// A document of one paragraph in which each case builds the container it
// edits; the case answers the node the caret stands before.
struct EditCase {
    const char* name;
    std::function<CEditNode*(CEditSentence&)> build;
};

struct EditDocument {
    EditDocument()
    {
        EnsureLeafClasses();
        paragraph = AddParagraph(root, u"");
    }

    CEditNode* Build(const EditCase& c)
    {
        CEditNode* node = c.build(*paragraph);
        caret.PutBefore(node);
        return node;
    }

    // Runs the change with an undo step, then checks that undo brings back
    // the tree as it was and redo the tree as the change left it.
    BOOL RunAndCheckUndo(const std::function<BOOL(CEditUndoRecord*)>& change)
    {
        const auto before = Snapshot(root);
        const BOOL result = RunCommand(history, change);
        const auto after = Snapshot(root);
        if (before != after) {
            CEditUndoReplay replay(history);
            EXPECT_TRUE(replay.UndoNext().completed);
            EXPECT_EQ(Snapshot(root), before) << "undo";
            EXPECT_TRUE(replay.RedoNext().completed);
            EXPECT_EQ(Snapshot(root), after) << "redo";
        } else {
            EXPECT_FALSE(history.CanUndo()) << "an edit that changed nothing recorded a step";
        }
        return result;
    }

    ~EditDocument() { history.ClearUndoHistory(&root, nullptr); }

    TestRoot root;
    CEditSentence* paragraph;
    CEditCaret caret;
    CEditUndoHistory history;
};

// Containers inside the paragraph.
CEditNode* InFormula(CEditSentence& p, const char16_t* text, const char* at)
{
    auto* formula = AddContainer(p, new KindContainer(kKindEditMath), text, kKindEditMathChar, kKindEditMathCR);
    Fill(p, u"|");
    return Find(formula, at);
}

CEditNode* InKunten(CEditSentence& p, LONG markKind, const char16_t* text, const char* at)
{
    auto* block = AddContainer(p, new KindContainer(kKindEditKan));
    auto* part = AddContainer(*block, new TestKunten(markKind), text, kKindEditKanChar, kKindEditKanCR);
    Fill(p, u"|");
    return Find(part, at);
}

CEditNode* InContainer(CEditSentence& p, DWORD kind, const char16_t* text, const char* at,
                       DWORD charKind = kKindEditChar, DWORD lineEndKind = kKindEditCR)
{
    auto* container = AddContainer(p, new KindContainer(kind, FALSE), text, charKind, lineEndKind);
    Fill(p, u"|");
    return Find(container, at);
}

CEditNode* InParagraph(CEditSentence& p, const char16_t* text, const char* at)
{
    Fill(p, text);
    return Find(&p, at);
}

// ---------------------------------------------------------------- insertion

TEST(EditingInsert, WhatIsInsertedFollowsTheContainer)
{
    struct Case {
        EditCase edit;
        bool asString;
        const char16_t* text;
        const char* expected; // the caret's container afterwards
        DWORD insertedKind;
    };
    const Case cases[] = {
        {{"paragraph", [](CEditSentence& p) { return InParagraph(p, u"ab|", "b"); }}, false, u"xy", "a x y b ^b",
         kKindEditChar},
        {{"formula", [](CEditSentence& p) { return InFormula(p, u"p|", "^p"); }}, false, u"x", "p x ^x",
         kKindEditMathChar},
        {{"formula string", [](CEditSentence& p) { return InFormula(p, u"p|", "p"); }}, true, u"xy", "x y p ^p",
         kKindEditMathChar},
        {{"kunten 1 typed", [](CEditSentence& p) { return InKunten(p, 1, u"|", "^"); }}, false, u"xy", "x ^x",
         kKindEditKanChar},
        {{"kunten 2 typed", [](CEditSentence& p) { return InKunten(p, 2, u"|", "^"); }}, false, u"xyz", "x y ^y",
         kKindEditKanChar},
        {{"kunten 1 pasted", [](CEditSentence& p) { return InKunten(p, 1, u"|", "^"); }}, true, u"xyz", "x ^x",
         kKindEditKanChar},
        // A string looks at the caret node's own kind, a typed character at
        // the parent's: before a formula node in a paragraph a string
        // becomes formula characters.
        {{"string before a formula",
          [](CEditSentence& p) {
              CEditNode* formula = AddContainer(p, new KindContainer(kKindEditMath), u"p|", kKindEditMathChar,
                                                kKindEditMathCR);
              Fill(p, u"|");
              return formula;
          }},
         true, u"xy", nullptr, kKindEditMathChar},
        {{"typed before a formula",
          [](CEditSentence& p) {
              CEditNode* formula = AddContainer(p, new KindContainer(kKindEditMath), u"p|", kKindEditMathChar,
                                                kKindEditMathCR);
              Fill(p, u"|");
              return formula;
          }},
         false, u"xy", nullptr, kKindEditChar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit.name);
        EditDocument doc;
        CEditNode* at = doc.Build(c.edit);
        CEditNode* container = at->GetEditParent();
        // The typing format: the font and the colours, stretch, baseline
        // shift and border that the caret took or a command set.
        doc.caret.m_logFont.lfHeight = -500;
        doc.caret.m_crColor = RGB(255, 0, 0);
        doc.caret.m_crBackground = RGB(255, 255, 0);
        doc.caret.m_nFontStretch = 1;
        doc.caret.m_nBaselineShift = 2;
        doc.caret.m_nBorderKind = 1;
        doc.caret.m_nBorderWidth = 3;
        doc.caret.m_bViewFlag2 = TRUE;
        const BOOL done = doc.RunAndCheckUndo([&](CEditUndoRecord* step) {
            if (c.asString)
                return doc.caret.GetNode()->InsertString(&doc.caret, c.text, step);
            BOOL all = TRUE;
            for (const char16_t* t = c.text; *t; ++t)
                all = doc.caret.GetNode()->InsertCharCode(&doc.caret, *t, step) && all;
            return all;
        });
        EXPECT_TRUE(done);
        EXPECT_EQ(doc.caret.GetNode(), at) << "the caret stays before the same node";
        EXPECT_FALSE(doc.caret.m_bViewFlag2);
        if (c.expected) {
            EXPECT_EQ(Labels(*container), c.expected);
        }
        CEditNode* inserted = Find(container, "x");
        ASSERT_NE(inserted, nullptr);
        EXPECT_EQ(inserted->m_nKind, c.insertedKind);
        const EditFormat& format = inserted->Format();
        EXPECT_EQ(format.m_logFont.lfHeight, -500);
        EXPECT_EQ(format.m_crColor, RGB(255, 0, 0));
        EXPECT_EQ(format.m_crBackground, RGB(255, 255, 0));
        EXPECT_EQ(format.m_nFontStretch, 1);
        EXPECT_EQ(format.m_nBaselineShift, 2);
        EXPECT_EQ(format.m_nBorderKind, 1);
        EXPECT_EQ(format.m_nBorderWidth, 3);
    }
}

// No typing or paste puts a character into the tree that no print file can
// hold: typed ones are refused, pasted ones left out.
TEST(EditingInsert, CharactersNoFileCanHoldAreNeverInserted)
{
    // Joined in this order the two surrogates stay apart.
    const std::u16string refused[] = {std::u16string(1, u'\xD800'), u"\u0001", u"\t", u"\r", u"\u001B", u"\u007F",
                                      u"\uFFFE", u"\uFFFF", std::u16string(1, u'\xDC00')};
    for (const EditCase& where : {EditCase{"paragraph", [](CEditSentence& p) { return InParagraph(p, u"ab|", "b"); }},
                                  EditCase{"formula", [](CEditSentence& p) { return InFormula(p, u"p|", "p"); }}}) {
        SCOPED_TRACE(where.name);
        for (const std::u16string& text : refused) {
            EditDocument doc;
            CEditNode* at = doc.Build(where);
            CEditNode* container = at->GetEditParent();
            const std::string before = Labels(*container);
            EXPECT_FALSE(at->InsertChar(&doc.caret, CStringW(text), nullptr)) << int(text[0]);
            EXPECT_FALSE(at->InsertCharCode(&doc.caret, text[0], nullptr)) << int(text[0]);
            EXPECT_EQ(Labels(*container), before);
        }
        // A pasted string keeps its characters, a surrogate pair among them,
        // and leaves the others out.
        EditDocument doc;
        CEditNode* at = doc.Build(where);
        std::u16string pasted = u"x";
        for (const std::u16string& text : refused)
            pasted += text;
        pasted += u"y\U0001F600";
        EXPECT_TRUE(at->InsertString(&doc.caret, CStringW(pasted), nullptr));
        std::u16string inserted;
        for (int i = 0; i < at->GetEditParent()->GetChildCount(); ++i)
            inserted += at->GetEditParent()->GetEditChild(i)->TextView();
        EXPECT_NE(inserted.find(u"xy\U0001F600"), std::u16string::npos) << Utf16ToUtf8(inserted);
        EXPECT_TRUE(IsWorksheetText(inserted)) << Utf16ToUtf8(inserted);
    }
}

// ---------------------------------------------------------------- deletion

enum class Op { BackSpace, Delete };

TEST(EditingDelete, WhatIsRemovedFollowsTheContainer)
{
    struct Case {
        EditCase edit;
        Op op;
        bool changes;
        const char* expected; // the container afterwards
        const char* caretAfter;
    };
    const Case cases[] = {
        {{"joins two lines", [](CEditSentence& p) { return InParagraph(p, u"ab|cd|", "c"); }}, Op::BackSpace, true,
         "a b c d ^d", "c"},
        {{"start of a paragraph", [](CEditSentence& p) { return InParagraph(p, u"ab|", "a"); }}, Op::BackSpace,
         false, "a b ^b", "a"},
        {{"formula line start", [](CEditSentence& p) { return InFormula(p, u"pq|r|", "r"); }}, Op::BackSpace, false,
         "p q ^q r ^r", "r"},
        {{"formula character", [](CEditSentence& p) { return InFormula(p, u"pq|r|", "q"); }}, Op::BackSpace, true,
         "q ^q r ^r", "q"},
        {{"note line end", [](CEditSentence& p) { return InContainer(p, kKindEditCyukai, u"ab|c|", "c"); }},
         Op::BackSpace, false, "a b ^b c ^c", "c"},
        {{"okurigana second line",
          [](CEditSentence& p) {
              return InContainer(p, kKindEditOkurigana, u"a|b|", "b", kKindEditKanChar, kKindEditKanCR);
          }},
         Op::BackSpace, true, "a b ^b", "b"},
        {{"end of a paragraph", [](CEditSentence& p) { return InParagraph(p, u"ab|", "^b"); }}, Op::Delete, false,
         "a b ^b", "^b"},
        {{"forward", [](CEditSentence& p) { return InParagraph(p, u"ab|", "a"); }}, Op::Delete, true, "b ^b", "b"},
        {{"forward line end", [](CEditSentence& p) { return InParagraph(p, u"ab|cd|", "^b"); }}, Op::Delete, true,
         "a b c d ^d", "c"},
        {{"formula line end forward", [](CEditSentence& p) { return InFormula(p, u"pq|r|", "^q"); }}, Op::Delete,
         false, "p q ^q r ^r", "^q"},
        {{"note line end forward", [](CEditSentence& p) { return InContainer(p, kKindEditCyukai, u"ab|c|", "^b"); }},
         Op::Delete, false, "a b ^b c ^c", "^b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit.name);
        EditDocument doc;
        CEditNode* container = doc.Build(c.edit)->GetEditParent();
        const BOOL changed = doc.RunAndCheckUndo([&](CEditUndoRecord* step) {
            CEditNode* node = doc.caret.GetNode();
            return c.op == Op::BackSpace ? node->BackSpace(&doc.caret, step) : node->Delete(&doc.caret, step);
        });
        EXPECT_EQ(changed != FALSE, c.changes);
        EXPECT_EQ(Labels(*container), c.expected);
        EXPECT_EQ(Label(doc.caret.GetNode()), c.caretAfter);
    }
}

TEST(EditingDelete, WithoutAStepRemovedNodesAreDeleted)
{
    EditDocument doc;
    Fill(*doc.paragraph, u"ab|");
    auto* counted = new undo_test::CountedChar(u'c');
    doc.paragraph->InsertChildAt(0, counted);
    const int live = undo_test::CountedChar::live;
    doc.caret.PutBefore(Find(doc.paragraph, "a"));
    EXPECT_TRUE(doc.caret.GetNode()->BackSpace(&doc.caret, nullptr));
    EXPECT_EQ(undo_test::CountedChar::live, live - 1);
    EXPECT_EQ(Labels(*doc.paragraph), "a b ^b");
}

// A paragraph a [float: picture ^] b ^b, and a second paragraph with an
// empty floating block of its own.
class EmptiedFloat : public ::testing::Test {
protected:
    void SetUp() override
    {
        Fill(*doc.paragraph, u"a");
        block = AddContainer(*doc.paragraph, new TestFloat(2));
        picture = new CEditNode(kKindEditGraphic);
        block->AppendChild(picture);
        Fill(*block, u"|");
        Fill(*doc.paragraph, u"b|");
        CEditSentence* other = AddParagraph(doc.root, u"c");
        otherBlock = AddContainer(*other, new TestFloat(1), u"|");
        Fill(*other, u"|");
    }

    void Check(Op op, const char* caretAfter)
    {
        doc.RunAndCheckUndo([&](CEditUndoRecord* step) {
            CEditNode* node = doc.caret.GetNode();
            return op == Op::BackSpace ? node->BackSpace(&doc.caret, step) : node->Delete(&doc.caret, step);
        });
        EXPECT_EQ(Labels(*doc.paragraph), "a b ^b");
        EXPECT_EQ(Label(doc.caret.GetNode()), caretAfter);
        // Only the block that held the picture goes.
        EXPECT_EQ(otherBlock->GetEditParent(), doc.root.GetEditChild(1));
        ASSERT_EQ(doc.history.GetCount(), 1);
        EXPECT_EQ(doc.history.GetRecord(0)->GetCount(), 2) << "picture and block in one step";
    }

    EditDocument doc;
    CEditNode* block = nullptr;
    CEditNode* picture = nullptr;
    CEditNode* otherBlock = nullptr;
};

TEST_F(EmptiedFloat, BackSpaceAfterThePictureRemovesTheBlock)
{
    doc.caret.PutBefore(block->GetEditChild(1));
    Check(Op::BackSpace, "a");
}

TEST_F(EmptiedFloat, DeleteOfThePictureRemovesTheBlock)
{
    doc.caret.PutBefore(picture);
    Check(Op::Delete, "b");
}

TEST_F(EmptiedFloat, DeletingThePickedPictureRemovesTheBlock)
{
    doc.caret.PutBefore(picture);
    doc.caret.m_pAnchor = picture;
    Check(Op::BackSpace, "a");
}

// A floating block stands at the start of a line, where a print file holds
// it: a [float: picture ^] b ^b. Deleting or typing at the line end before
// it leaves the block there; a selection that takes the block takes that
// line end too.
TEST(EditingFloatLineStart, TheBlockKeepsTheStartOfItsLine)
{
    struct Case {
        const char* name;
        int anchor; // child index of the selection's anchor, -1 for none
        int caret;  // child index of the caret node
        std::function<BOOL(CEditCaret&, CEditUndoRecord*)> edit;
        const char* expected;
    };
    auto backSpace = [](CEditCaret& c, CEditUndoRecord* s) { return c.GetNode()->BackSpace(&c, s); };
    auto del = [](CEditCaret& c, CEditUndoRecord* s) { return c.GetNode()->Delete(&c, s); };
    auto type = [](CEditCaret& c, CEditUndoRecord* s) { return c.GetNode()->InsertChar(&c, CStringW(u"x"), s); };
    auto typeString = [](CEditCaret& c, CEditUndoRecord* s) {
        return c.GetNode()->InsertString(&c, CStringW(u"xy"), s);
    };
    const Case cases[] = {
        {"BackSpace at the block", -1, 2, backSpace, "a ^a F b ^b"},
        {"Delete of the line end", -1, 1, del, "a ^a F b ^b"},
        {"the line end selected, BackSpace", 1, 2, backSpace, "a ^a F b ^b"},
        {"the line end selected, Delete", 1, 2, del, "a ^a F b ^b"},
        {"a letter typed at the block", -1, 2, type, "a ^a F x b ^b"},
        {"a string typed at the block", -1, 2, typeString, "a ^a F x y b ^b"},
        {"the line end and the block selected", 1, 3, del, "a b ^b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditDocument doc;
        Fill(*doc.paragraph, u"a|");
        CEditNode* block = AddContainer(*doc.paragraph, new TestFloat(2));
        block->AppendChild(new CEditNode(kKindEditGraphic));
        Fill(*block, u"|");
        Fill(*doc.paragraph, u"b|");
        doc.caret.PutBefore(doc.paragraph->GetEditChild(c.caret));
        if (c.anchor >= 0)
            doc.caret.m_pAnchor = doc.paragraph->GetEditChild(c.anchor);
        doc.RunAndCheckUndo([&](CEditUndoRecord* step) { return c.edit(doc.caret, step); });
        std::string labels;
        for (int i = 0; i < doc.paragraph->GetChildCount(); ++i) {
            const CEditNode* node = doc.paragraph->GetEditChild(i);
            labels += (i ? " " : "") + (node == block ? std::string("F") : Label(node));
        }
        EXPECT_EQ(labels, c.expected);
    }
}

// ---------------------------------------------------------------- line breaks

TEST(EditingLineBreak, NewLineEndTakesTheFormatOfTheLineItBreaks)
{
    EditDocument doc;
    Fill(*doc.paragraph, u"ab|cd|");
    auto* closing = dynamic_cast<CEditCR*>(Find(doc.paragraph, "^d"));
    closing->m_nTextAlign = 1;
    closing->m_nLineSpacing = 90;
    closing->ChangeFormat()->m_logFont.lfHeight = -600;
    doc.caret.PutBefore(Find(doc.paragraph, "d"));
    doc.caret.m_pAnchor = Find(doc.paragraph, "c");
    doc.caret.m_bViewFlag1 = doc.caret.m_bViewFlag2 = TRUE;

    EXPECT_TRUE(doc.RunAndCheckUndo(
        [&](CEditUndoRecord* step) { return doc.caret.GetNode()->InsertLineBreak(&doc.caret, step); }));
    EXPECT_EQ(Labels(*doc.paragraph), "a b ^b c ^c d ^d");
    auto* made = dynamic_cast<CEditCR*>(Find(doc.paragraph, "^c"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_nTextAlign, 1);
    EXPECT_EQ(made->m_nLineSpacing, 90);
    EXPECT_EQ(made->Format().m_logFont.lfHeight, -600);
    EXPECT_EQ(Label(doc.caret.GetNode()), "d");
    EXPECT_FALSE(doc.caret.HasSelection());
    EXPECT_FALSE(doc.caret.m_bViewFlag1 || doc.caret.m_bViewFlag2);

    // At the closing line end the line end itself is the model.
    doc.caret.PutBefore(closing);
    EXPECT_TRUE(closing->InsertLineBreak(&doc.caret, nullptr));
    EXPECT_EQ(Labels(*doc.paragraph), "a b ^b c ^c d ^d ^^d");
}

TEST(EditingLineBreak, WhereLinesCannotBeBroken)
{
    struct Case {
        EditCase edit;
        bool breaks;
        DWORD madeKind;
    };
    const Case cases[] = {
        {{"formula", [](CEditSentence& p) { return InFormula(p, u"pq|", "q"); }}, false, 0},
        {{"note", [](CEditSentence& p) { return InContainer(p, kKindEditCyukai, u"ab|", "b"); }}, false, 0},
        {{"inside a note",
          [](CEditSentence& p) {
              auto* note = AddContainer(p, new KindContainer(kKindEditCyukai), u"a");
              auto* inner = AddContainer(*note, new KindContainer(kKindEditCell), u"bc|");
              Fill(*note, u"|");
              Fill(p, u"|");
              return Find(inner, "c");
          }},
         false, 0},
        {{"ruby base", [](CEditSentence& p) { return InContainer(p, kKindEditRubyBase, u"ab|", "b"); }}, false, 0},
        {{"ruby text", [](CEditSentence& p) { return InContainer(p, kKindEditRubyText, u"ab|", "b"); }}, false, 0},
        {{"kunten", [](CEditSentence& p) { return InKunten(p, 2, u"ab|", "b"); }}, false, 0},
        {{"okurigana of three lines",
          [](CEditSentence& p) {
              return InContainer(p, kKindEditOkurigana, u"a|b|c|", "c", kKindEditKanChar, kKindEditKanCR);
          }},
         false, 0},
        {{"okurigana of two lines",
          [](CEditSentence& p) {
              return InContainer(p, kKindEditOkurigana, u"a|bc|", "c", kKindEditKanChar, kKindEditKanCR);
          }},
         true, kKindEditKanCR},
        {{"before a formula", [](CEditSentence& p) { return InFormula(p, u"p|", "p")->GetEditParent(); }}, true,
         kKindEditCR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit.name);
        EditDocument doc;
        CEditNode* at = doc.Build(c.edit);
        const BOOL done =
            doc.RunAndCheckUndo([&](CEditUndoRecord* step) { return at->InsertLineBreak(&doc.caret, step); });
        EXPECT_EQ(done != FALSE, c.breaks);
        if (c.breaks) {
            auto* made = dynamic_cast<CEditNode*>(at->GetPrevSibling());
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->m_nKind, c.madeKind);
        }
    }
}

// ---------------------------------------------------------------- fonts

TEST(EditingFonts, DefaultFontsFollowTheCharacterAndSpareExternalCharacters)
{
    edit_test::InstalledFonts fonts;
    EditDocument doc;
    Fill(*doc.paragraph, u"a1\u3042g|");
    auto* formula = AddContainer(*doc.paragraph, new KindContainer(kKindEditMath), u"x+2|", kKindEditMathChar,
                                 kKindEditMathCR);
    Fill(*doc.paragraph, u"|");
    CEditNode* gaiji = Find(doc.paragraph, "g");
    for (CEditNode* node : {Find(doc.paragraph, "a"), Find(doc.paragraph, "1"), Find(doc.paragraph, "?"), gaiji,
                            Find(formula, "x"), Find(formula, "+"), Find(formula, "2")}) {
        node->SetFontFace("Arial", nullptr);
        node->ChangeFormat()->m_logFont.lfItalic = 1;
    }
    gaiji->SetFontFace("Korvane Gaiji", nullptr);

    CFontDefaults defaults;
    doc.RunAndCheckUndo([&](CEditUndoRecord* step) { return doc.paragraph->ApplyDefaultFonts(defaults, step); });

    struct Expect {
        CEditNode* node;
        CFontDefaults::Entry entry;
    };
    const Expect expects[] = {
        {Find(doc.paragraph, "a"), CFontDefaults::kAscii},       {Find(doc.paragraph, "1"), CFontDefaults::kDigit},
        {Find(doc.paragraph, "?"), CFontDefaults::kText},        {Find(formula, "x"), CFontDefaults::kMathLetter},
        {Find(formula, "+"), CFontDefaults::kMathSymbol},        {Find(formula, "2"), CFontDefaults::kMathDigit},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(Label(e.node));
        const FontDefaultEntry& entry = defaults.GetEntry(e.entry);
        EXPECT_STREQ(e.node->Format().m_logFont.lfFaceName, entry.logFont.lfFaceName);
        EXPECT_EQ(e.node->Format().m_logFont.lfItalic, entry.italic);
    }
    EXPECT_STREQ(gaiji->Format().m_logFont.lfFaceName, "Korvane Gaiji");
    EXPECT_EQ(gaiji->Format().m_logFont.lfItalic, 1);
}

TEST(EditingFonts, DefaultSizesGoToTextAndFormulasByKind)
{
    EditDocument doc;
    Fill(*doc.paragraph, u"ab|");
    auto* formula = AddContainer(*doc.paragraph, new KindContainer(kKindEditMath), u"x|", kKindEditMathChar,
                                 kKindEditMathCR);
    Fill(*doc.paragraph, u"|");
    CFontDefaults defaults;
    defaults.SetDefaultTextSize(500);
    defaults.SetDefaultMathLetterSize(400);

    doc.RunAndCheckUndo([&](CEditUndoRecord* step) { return doc.paragraph->ApplyDefaultSizes(defaults, step); });

    for (const CEditNode* node : {static_cast<CEditNode*>(doc.paragraph), Find(doc.paragraph, "a"),
                                  Find(doc.paragraph, "^b")})
        EXPECT_EQ(node->Format().m_logFont.lfHeight, -500) << Label(node);
    for (const CEditNode* node : {static_cast<CEditNode*>(formula), Find(formula, "x"), Find(formula, "^x")})
        EXPECT_EQ(node->Format().m_logFont.lfHeight, -400) << Label(node);
}

TEST(EditingFonts, SelectionFontIsRecordedWhenAStepIsGiven)
{
    EditDocument doc;
    Fill(*doc.paragraph, u"abc|");
    doc.caret.PutBefore(Find(doc.paragraph, "c"));
    doc.caret.m_pAnchor = Find(doc.paragraph, "a");
    LOGFONTA font = doc.caret.m_logFont;
    font.lfHeight = -777;
    std::strcpy(font.lfFaceName, "Arial");

    doc.RunAndCheckUndo([&](CEditUndoRecord* step) {
        doc.caret.ApplyFontToSelection(font, step);
        return TRUE;
    });
    EXPECT_EQ(Find(doc.paragraph, "a")->Format().m_logFont.lfHeight, -777);
    EXPECT_EQ(Find(doc.paragraph, "b")->Format().m_logFont.lfHeight, -777);
    EXPECT_NE(Find(doc.paragraph, "c")->Format().m_logFont.lfHeight, -777);

    // The node slot changes the same nodes without recording.
    font.lfHeight = -888;
    doc.caret.GetNode()->SetSelectionFont(&doc.caret, font);
    EXPECT_EQ(Find(doc.paragraph, "b")->Format().m_logFont.lfHeight, -888);
}

} // namespace
