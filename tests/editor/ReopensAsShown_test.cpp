// Worksheets opened from their files, edited in the editor's view, saved
// and opened again: what the editor shows after the reopening is what it
// showed before the save.
#include "OpenedWorksheets.h"
#include "ViewCommandFixture.h"

#include "editor/resources/DialogIds.h"
#include "editor/resources/ResourceIds.h"
#include "editor/ui/CPageSetupSheet.h"
#include "editor/ui/CSpacingDlg.h"
#include "elements/Units.h"
#include "formula/CEditKan.h"
#include "model/CEditChar.h"
#include "model/CEditQuestionNumber.h"
#include "model/EditKinds.h"
#include "model/CFontDefaults.h"
#include "platform/CodePage.h"
#include "platform/ui/CDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>
#include <functional>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

// The unity batch this file is compiled in holds other test files with
// helpers of the same names.
namespace reopens_as_shown_tests {

using namespace editor_test;

namespace {

class ReopensAsShown : public ViewCommands {
protected:
    void StartOnProjectFile(const char* relative)
    {
        StartOnFile(opened_worksheets::ProjectFile(relative));
    }

    // A key pressed and released at the view.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(View()->GetWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(View()->GetWidget(), &release);
    }

    // Saves the worksheet under name (Ctrl+S's save), opens the file in the
    // editor and lays it out: every node's place, every box and line must
    // be as the view showed them.
    void ExpectReopensAsShown(const std::string& name, const std::string& what)
    {
        View()->LayoutDocument();
        const std::vector<LONG> shown = LayoutNow();
        const std::string path = (m_home / name).string();
        ASSERT_TRUE(Document()->OnSaveDocument(path.c_str())) << what;
        ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr) << what;
        View()->LayoutDocument();
        const std::vector<LONG> read = LayoutNow();
        ASSERT_EQ(shown.size(), read.size()) << what << ": a different number of nodes";
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] != read[i]) {
                ADD_FAILURE() << what << ": layout value " << i << " was " << shown[i] << " on screen, "
                              << read[i] << " reopened";
                return;
            }
        }
    }
};

// A moved question takes its paragraphs' own spacing to the end of the
// worksheet; a spacing command changes the worksheet's spacing only (here
// to 4pt, which the file must hold to the tenth of a point). Either way the
// worksheet's spacing on screen is the one that must come back.
TEST_F(ReopensAsShown, WorksheetSpacingSurvivesMovesAndSpacingCommands)
{
    const struct {
        const char* what;
        std::function<void()> edit;
    } cases[] = {
        {"問題を後に", [this] {
             CaretAt(Paragraph(1, 0, 1), 2);
             Send(ID_MOVE_QUESTION_AFTER);
         }},
        {"文字間隔", [this] {
             vako::ui::CScriptedDialogs dialogs;
             dialogs.QueueStep([](CDialog& dialog) {
                 dynamic_cast<CSpacingDlg&>(dialog).m_nSpacing = 141;
                 dialog.EndDialog(IDOK);
             });
             Send(ID_CHAR_SPACING);
         }},
        {"行間隔", [this] {
             vako::ui::CScriptedDialogs dialogs;
             dialogs.QueueStep([](CDialog& dialog) {
                 dynamic_cast<CSpacingDlg&>(dialog).m_nSpacing = 282;
                 dialog.EndDialog(IDOK);
             });
             Send(ID_LINE_SPACING);
         }},
    };
    for (const auto& c : cases) {
        StartOnProjectFile("samples/prints/editor.qvp");
        c.edit();
        ASSERT_TRUE(Document()->IsModified()) << c.what;
        ExpectReopensAsShown("spacing.qvp", c.what);
    }
}

} // namespace

} // namespace reopens_as_shown_tests
namespace reopens_as_shown_tests {
namespace {
// The first node of the kind in document order, or null.
CEditNode* FirstOfKind(CEditNode& node, DWORD kind)
{
    if (node.m_nKind == kind)
        return &node;
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (CEditNode* child = node.GetEditChild(i))
            if (CEditNode* found = FirstOfKind(*child, kind))
                return found;
    }
    return nullptr;
}

// Furigana over a letter of an in-sentence answer of the main job's
// worksheet: the reading's line is half size on screen, and so it must come
// back, with no reading or with one typed.
TEST_F(ReopensAsShown, FuriganaInAnAnswerKeepsItsRowHeight)
{
    for (const QString& reading : {QString(), QString("x")}) {
        const std::string what = "ル, reading \"" + reading.toStdString() + "\"";
        StartOnProjectFile("tests/officeexport/wizard/course-worksheet.qvp");
        CEditNode* answer = FirstOfKind(Root(), kKindEditCyukai);
        ASSERT_NE(answer, nullptr);
        // "　　eight　　": the caret before the "e", one letter selected.
        CaretAt(answer, 2);
        Key(Qt::Key_Right, Qt::ShiftModifier);
        Send(ID_ADD_FURIGANA);
        CEditNode* ruby = FirstOfKind(Root(), kKindEditRuby);
        ASSERT_NE(ruby, nullptr) << what;
        if (!reading.isEmpty())
            Key(Qt::Key_X, Qt::NoModifier, reading);
        ASSERT_EQ(ruby->GetEditChild(1)->GetChildCount(), reading.size() + 1) << what;
        ExpectReopensAsShown("furigana.qvp", what);
    }
}

// The text of a line of parent from index first up to its line end: a
// character's text, a ruby as "{base|reading}", any other node as "#".
std::u16string LineText(CEditNode& parent, int first)
{
    std::u16string text;
    for (int i = first; i < parent.GetChildCount(); ++i) {
        CEditNode* child = parent.GetEditChild(i);
        if (child->m_nKind & kKindFlagLineEnd)
            break;
        if (child->m_nKind == kKindEditChar)
            text += child->TextView();
        else if (child->m_nKind == kKindEditRuby)
            text += u"{" + LineText(*child->GetEditChild(0), 0) + u"|" + LineText(*child->GetEditChild(1), 0) + u"}";
        else
            text += u"#";
    }
    return text;
}

// Furigana over the kanbun line of the vertical sample and a letter typed
// after it: a ruby base holds characters only, so the ruby takes the
// characters before the first kanbun block and everything else stays where
// it stood.
TEST_F(ReopensAsShown, FuriganaOverAKanbunLineKeepsTheTextOrder)
{
    StartOnProjectFile("samples/prints/vertical.qvp");
    CEditNode* block = FirstOfKind(Root(), kKindEditKan);
    ASSERT_NE(block, nullptr);
    CEditNode* paragraph = block->GetEditParent();
    // The line's start: just after the line end before the first block.
    int start = block->GetIndexInParent();
    while (start > 0 && !(paragraph->GetEditChild(start - 1)->m_nKind & kKindFlagLineEnd))
        --start;
    int end = block->GetIndexInParent();
    while (!(paragraph->GetEditChild(end)->m_nKind & kKindFlagLineEnd))
        ++end;
    CaretAt(paragraph, end);
    View()->PlaceCaret(TRUE);
    Key(Qt::Key_X, Qt::NoModifier, "X");
    const std::u16string typed = LineText(*paragraph, start);
    ASSERT_EQ(typed.back(), u'X');
    Key(Qt::Key_Home);
    Key(Qt::Key_End, Qt::ShiftModifier);
    Send(ID_ADD_FURIGANA);
    Key(Qt::Key_A, Qt::NoModifier, "よ");
    const std::u16string ruby = LineText(*paragraph, start);
    // The leading ideographic space takes the reading; the blocks and the X
    // stay in their order.
    EXPECT_EQ(ruby, u"{" + typed.substr(0, 1) + u"|よ}" + typed.substr(1)) << Utf16ToUtf8(ruby);
    ExpectReopensAsShown("kanbun.qvp", "ふりがな over the kanbun line");
}

// The sizes the file keeps of each ruby's reading, in document order: its
// characters' heights, or, for an empty reading, its line end's.
void CollectReadingHeights(CEditNode& node, std::vector<LONG>& heights)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        CEditNode* child = node.GetEditChild(i);
        if (!child)
            continue;
        if (child->m_nKind == kKindEditRubyText) {
            const int count = child->GetChildCount();
            for (int k = 0; k < count; ++k) {
                const CEditNode* part = child->GetEditChild(k);
                if (count == 1 || !(part->m_nKind & kKindFlagLineEnd))
                    heights.push_back(part->Format().m_logFont.lfHeight);
            }
        }
        CollectReadingHeights(*child, heights);
    }
}

std::vector<LONG> ReadingHeights(CEditNode& root)
{
    std::vector<LONG> heights;
    CollectReadingHeights(root, heights);
    return heights;
}

// The first plain character of the tree outside rubies, or null.
CEditNode* FirstPlainCharacter(CEditNode& node)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        CEditNode* child = node.GetEditChild(i);
        if (!child || child->m_nKind == kKindEditRuby)
            continue;
        if (auto* character = dynamic_cast<CEditChar*>(child))
            if (child->m_nKind == kKindEditChar && character->m_nCharKind != 0)
                return child;
        if (CEditNode* found = FirstPlainCharacter(*child))
            return found;
    }
    return nullptr;
}

// ふりがな, with and without a reading typed, under default text sizes whose half is a
// whole point, a half point, or neither, in both writing directions: the
// reading is about half the size, and the reopened worksheet gives back the
// reading's sizes as the screen had them.
TEST_F(ReopensAsShown, FuriganaReadingKeepsItsSize)
{
    // The defaults are the program's: they go back as they were however the
    // test ends.
    struct RestoredDefaults {
        CFontDefaults saved = GetFontDefaults();
        ~RestoredDefaults() { GetFontDefaults() = saved; }
    } restored;
    const struct {
        int whole;
        int tenths;
    } sizes[] = {{10, 5}, {12, 0}, {9, 0}, {16, 0}, {11, 0}};
    // The default text size of both writing directions; a new node and so
    // a new reading start from it.
    auto setDefaultSize = [](int units) {
        for (BOOL vertical : {FALSE, TRUE}) {
            LOGFONTA font = GetDefaultTextFont(vertical);
            font.lfHeight = -units;
            GetFontDefaults().SetDefaultTextFont(font, vertical);
        }
        GetFontDefaults().SetDefaultTextSize(units);
    };
    auto check = [&](const char* worksheet, int units, bool typed, const std::string& what) {
        StartOnProjectFile(worksheet);
        setDefaultSize(units);
        CEditNode* character = FirstPlainCharacter(Root());
        ASSERT_NE(character, nullptr) << what;
        const int index = character->GetIndexInParent();
        Select(character->GetEditParent(), index, index + 1);
        Send(ID_ADD_FURIGANA);
        auto* reading = dynamic_cast<CEditNode*>(Caret().GetNode()->FindAncestorByKind(kKindEditRubyText, TRUE));
        ASSERT_NE(reading, nullptr) << what;
        if (typed)
            Key(Qt::Key_A, Qt::NoModifier, "よ");
        for (int k = 0; k < reading->GetChildCount(); ++k) {
            const LONG height = reading->GetEditChild(k)->Format().m_logFont.lfHeight;
            EXPECT_LE(std::abs(2 * std::abs(height) - units), 36) << what << ": reading height " << height;
        }
        const std::vector<LONG> shown = ReadingHeights(Root());

        const std::string path = (m_home / "reading.qvp").string();
        ASSERT_TRUE(Document()->OnSaveDocument(path.c_str())) << what;
        ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr) << what;
        EXPECT_EQ(ReadingHeights(Root()), shown) << what;
    };
    for (const char* worksheet : {"samples/prints/editor.qvp", "samples/prints/vertical.qvp"}) {
        for (const auto& size : sizes) {
            for (bool typed : {false, true}) {
                const std::string what = std::string(worksheet) + ", default size " + std::to_string(size.whole) +
                                         "." + std::to_string(size.tenths) + "pt" +
                                         (typed ? ", reading typed" : ", no reading");
                check(worksheet, PointsToUnits(size.whole, size.tenths), typed, what);
            }
        }
    }
}

// A save that fails says why after its message, in the box and on standard
// error: the file it could not write and, when one part of the worksheet
// could not be written, that part as the teacher sees it: the question by
// the numbers the worksheet shows and the part's label, the text box, the
// name box. A file the system would not write fails as a whole: no part.
TEST_F(ReopensAsShown, FailedSaveNamesTheFileAndThePart)
{
    const std::string saveFailed = Utf8ToAnsi("ファイルの保存に失敗しました。");
    const std::string unwritable = "/nonexistent-folder-" + std::to_string(::getpid()) + "/";
    const std::string editor = "samples/prints/editor.qvp";
    auto firstOfKind = [this](DWORD kind) -> CEditNode* {
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            if (Root().GetEditChild(i)->m_nKind == kind)
                return Root().GetEditChild(i);
        }
        return nullptr;
    };
    auto firstSubQuestion = [this]() -> CEditNode* {
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            auto* paragraph = dynamic_cast<CEditSentence*>(Root().GetEditChild(i));
            if (paragraph && paragraph->m_nKind == kKindEditSentence && paragraph->m_nSubQuestionNo > 0)
                return paragraph;
        }
        return nullptr;
    };
    const struct {
        const char* what;
        std::string file;
        std::function<CEditNode*()> container; // where a character XML cannot hold goes; null: none
        bool toUnwritablePlace;
        LONG mainNumberStyle; // -1: as the worksheet has it
        const char* part;     // null: no part named
    } cases[] = {
        {"a folder that does not exist", "tests/printfile/fixtures/minimal.qvp", [] { return nullptr; }, true, -1,
         nullptr},
        // The first side file is the picture of the first question text.
        {"a folder that does not exist, with pictures", editor, [] { return nullptr; }, true, -1, nullptr},
        {"an answer", editor, [this] { return Paragraph(1, 0, 3); }, false, -1, "大問 [1] の解答"},
        {"an answer, the main numbers circled", editor, [this] { return Paragraph(1, 0, 3); }, false,
         CEditQuestionNumber::kStyleCircled, "大問 ① の解答"},
        {"a sub-question", editor, firstSubQuestion, false, -1, "大問 [1] 小問 (1) の問題"},
        {"a text box", editor, [&] { return firstOfKind(kKindEditGai); }, false, -1, "1 番目のテキストボックス"},
        {"the name box", editor, [this] { return Root().GetNameBox().GetEditChild(0)->GetEditChild(0); }, false, -1,
         "記名欄"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartOnProjectFile(c.file.c_str());
        if (c.mainNumberStyle >= 0)
            CEditDmonno::SetStyleAll(Root(), c.mainNumberStyle);
        if (CEditNode* container = c.container()) {
            auto* control = new CEditChar(WCHAR(0x0001));
            control->CopyFormat(*container->GetEditChild(0));
            container->InsertChildAt(0, control);
        }
        const std::string folder = c.toUnwritablePlace ? unwritable : m_home.string() + "/";
        const std::string path = folder + "saved.qvp";
        Document()->SetModifiedFlag(TRUE);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Document()->OnSaveDocument(path.c_str()));
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::vector<std::string> shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind(saveFailed, 0), 0u) << "the box's own text comes first";
        const std::string named = c.toUnwritablePlace ? folder : path;
        EXPECT_NE(shown[0].find(named), std::string::npos) << "the box names " << named;
        EXPECT_NE(errors.find(named), std::string::npos) << "standard error names " << named;
        const std::string partLine = c.part ? std::string("\n部分: ") + c.part + "\n" : std::string("\n部分: ");
        EXPECT_EQ(AnsiToUtf8(shown[0]).find(partLine) != std::string::npos, c.part != nullptr) << AnsiToUtf8(shown[0]);
        EXPECT_EQ(errors.find(partLine) != std::string::npos, c.part != nullptr) << errors;
        EXPECT_NE(errors.find("ファイルの保存に失敗しました。"), std::string::npos);
        EXPECT_TRUE(Document()->IsModified());
    }
}

// A refused save's cause is a Japanese sentence that says what happened
// and what to try; the program's own words for it go to standard error
// only.
TEST_F(ReopensAsShown, RefusedSaveSaysItsCauseInJapanese)
{
    const std::string minimal = "tests/printfile/fixtures/minimal.qvp";
    const struct {
        const char* what;
        std::string folder;
        bool controlCharacter;
        rlim_t sizeLimit;  // RLIM_INFINITY: none
        const char* cause; // the start of the cause
        const char* detail; // the program's own words on standard error; null: none asked
    } cases[] = {
        {"a folder that does not exist", "/nonexistent-folder-" + std::to_string(::getpid()) + "/", false,
         RLIM_INFINITY, "保存先にファイルを書き込めませんでした。保存先のフォルダーが見つかりません。", nullptr},
        {"a character a file cannot hold", m_home.string() + "/", true, RLIM_INFINITY,
         "ファイルに書けない文字（制御文字など）が入っています。", "a character XML cannot hold"},
        {"a file larger than the system allows", m_home.string() + "/", false, 4096,
         "プリントファイルを書き込めませんでした。保存先のフォルダーに書き込めるか", "File too large"},
    };
    for (const auto& c : cases) {
        StartOnProjectFile(minimal.c_str());
        if (c.controlCharacter) {
            auto* container = dynamic_cast<CEditNode*>(Root().FindDescendantByKind(kKindEditSentence));
            ASSERT_NE(container, nullptr);
            auto* control = new CEditChar(WCHAR(0x0001));
            if (container->GetChildCount() > 0)
                control->CopyFormat(*container->GetEditChild(0));
            container->InsertChildAt(0, control);
        }
        Document()->SetModifiedFlag(TRUE);
        const std::string path = c.folder + "saved.qvp";
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        void (*signalBefore)(int) = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = before;
        limited.rlim_cur = std::min(c.sizeLimit, before.rlim_max);
        setrlimit(RLIMIT_FSIZE, &limited);
        testing::internal::CaptureStderr();
        const BOOL saved = Document()->OnSaveDocument(path.c_str());
        const std::string errors = testing::internal::GetCapturedStderr();
        setrlimit(RLIMIT_FSIZE, &before);
        signal(SIGXFSZ, signalBefore);
        EXPECT_FALSE(saved) << c.what;
        // The last box is the save's own (a file the system refused is
        // told first in the box of the XML library's error).
        const std::vector<std::string> shown = Messages();
        ASSERT_FALSE(shown.empty()) << c.what;
        const std::string box = AnsiToUtf8(shown.back());
        EXPECT_EQ(box.rfind("ファイルの保存に失敗しました。", 0), 0u) << box;
        const size_t at = box.find("原因: ");
        ASSERT_NE(at, std::string::npos) << box;
        const std::string cause = box.substr(at + std::string("原因: ").size());
        EXPECT_EQ(cause.rfind(c.cause, 0), 0u) << c.what << ": " << cause;
        EXPECT_EQ(cause.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos)
            << c.what << ": no word of the program's own in the box: " << cause;
        EXPECT_NE(cause.find("ください。"), std::string::npos) << c.what << ": what to try: " << cause;
        if (c.detail) {
            EXPECT_NE(errors.find(std::string("詳細: ")), std::string::npos) << c.what << ": " << errors;
            EXPECT_NE(errors.find(c.detail), std::string::npos) << c.what << ": " << errors;
        }
        m_boxes.Clear();
    }
}

} // namespace

} // namespace reopens_as_shown_tests
namespace reopens_as_shown_tests {
namespace {

// The heights of the characters inside kanbun blocks, in document order.
void CollectKanbunHeights(CEditNode& node, bool inBlock, std::vector<LONG>& heights)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        CEditNode* child = node.GetEditChild(i);
        if (!child)
            continue;
        if (inBlock && child->GetChildCount() == 0 && !(child->m_nKind & kKindFlagLineEnd))
            heights.push_back(child->Format().m_logFont.lfHeight);
        CollectKanbunHeights(*child, inBlock || child->m_nKind == kKindEditKan, heights);
    }
}

std::vector<LONG> KanbunHeights(CEditNode& root)
{
    std::vector<LONG> heights;
    CollectKanbunHeights(root, false, heights);
    return heights;
}

// A kanbun block of either type over a kanji of several sizes: its marks
// (the circle a third, the others half the kanji) come back from the file
// at the sizes shown.
TEST_F(ReopensAsShown, KanbunMarksKeepTheirSizes)
{
    const struct {
        int whole;
        int tenths;
    } sizes[] = {{10, 5}, {12, 0}, {9, 0}, {16, 0}, {14, 0}};
    for (bool typeB : {false, true}) {
        for (const auto& size : sizes) {
            const std::string what = std::string(typeB ? "type B" : "type A") + ", kanji " +
                                     std::to_string(size.whole) + "." + std::to_string(size.tenths) + "pt";
            StartOnProjectFile("samples/prints/vertical.qvp");
            auto* block = new CEditKan;
            LOGFONTA kanji = GetDefaultTextFont(TRUE);
            kanji.lfHeight = -PointsToUnits(size.whole, size.tenths);
            block->CreatePartsFromText(CStringW(u"漢"), typeB, &kanji);
            block->SetReturnMarkText(CStringW(typeB ? u"二" : u"レ"), nullptr);
            if (!typeB)
                block->SetPunctuationText(CStringW(u"○"), nullptr);
            block->LockParts(TRUE);
            Paragraph(1, 0, 1)->InsertChildAt(0, block);
            Document()->SetModifiedFlag(TRUE);
            const std::vector<LONG> shown = KanbunHeights(Root());

            const std::string path = (m_home / "kanbun-sizes.qvp").string();
            ASSERT_TRUE(Document()->OnSaveDocument(path.c_str())) << what;
            ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr) << what;
            EXPECT_EQ(KanbunHeights(Root()), shown) << what;
        }
    }
}

} // namespace
} // namespace reopens_as_shown_tests
namespace reopens_as_shown_tests {
namespace {

// The heights of the rows of the paragraph at index of the root, box after
// box.
std::vector<LONG> RowHeights(CEditPrint& root, int index)
{
    std::vector<LONG> heights;
    const CEditContainer* paragraph = CEditContainer::FromNode(root.GetEditChild(index));
    for (int b = 0; paragraph && b < paragraph->GetBoxCount(); ++b) {
        const CEditBox* box = paragraph->GetBox(b);
        for (int l = 0; l < box->GetLineCount(); ++l)
            heights.push_back(box->GetLine(l)->m_nHeight);
    }
    return heights;
}

// The first line of the vertical sample's first question typed over with a
// Latin letter (taller than the Mincho text, and than the hidden points
// label the line ended with), then broken after it: the empty line the
// break leaves is as high when the worksheet is opened again, though the
// file gives the question a new hidden label where the typing removed it.
TEST_F(ReopensAsShown, EmptyLineAfterTypingOverAQuestionsFirstLineKeepsItsRowHeight)
{
    StartOnProjectFile("samples/prints/vertical.qvp");
    CaretAt(Root().GetEditChild(0), 0);
    View()->PlaceCaret(TRUE);
    Key(Qt::Key_End, Qt::ShiftModifier);
    Key(Qt::Key_Z, Qt::NoModifier, "Z");
    Key(Qt::Key_Return, Qt::NoModifier, "\r");
    CEditNode* paragraph = Root().GetEditChild(0);
    ASSERT_GE(paragraph->GetChildCount(), 3);
    ASSERT_EQ(paragraph->GetEditChild(0)->TextView(), u"Z");
    ASSERT_TRUE(paragraph->GetEditChild(1)->m_nKind & kKindFlagLineEnd);
    ASSERT_TRUE(paragraph->GetEditChild(2)->m_nKind & kKindFlagLineEnd);

    View()->LayoutDocument();
    View()->PlaceDeferredNodes();
    const std::vector<LONG> shown = RowHeights(Root(), 0);
    const std::string path = (m_home / "typed-over.qvp").string();
    ASSERT_TRUE(Document()->OnSaveDocument(path.c_str()));
    ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr);
    View()->LayoutDocument();
    View()->PlaceDeferredNodes();
    EXPECT_EQ(RowHeights(Root(), 0), shown);
}

// The first points label of the tree, hidden or shown, in document order.
CEditNode* FirstPointsLabel(CEditNode& node, bool hidden)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        CEditNode* child = node.GetEditChild(i);
        if (!child)
            continue;
        if (child->m_nKind == kKindEditHaiten && bool(child->m_bHidden) == hidden)
            return child;
        if (CEditNode* found = FirstPointsLabel(*child, hidden))
            return found;
    }
    return nullptr;
}

class PointsLabelSelected : public ReopensAsShown {
protected:
    // Opens the sample and selects with Shift+→ from the character before
    // its first points label, hidden or shown, across the label (never
    // across its line end). The label and its paragraph, or nulls.
    std::pair<CEditNode*, CEditNode*> SelectAcrossLabel(bool hidden)
    {
        StartOnProjectFile("samples/prints/editor.qvp");
        CEditNode* label = FirstPointsLabel(Root(), hidden);
        CEditNode* paragraph = label ? label->GetEditParent() : nullptr;
        const int labelIndex = label ? label->GetIndexInParent() : 0;
        if (!paragraph || labelIndex == 0 || paragraph->GetEditChild(labelIndex - 1)->m_nKind != kKindEditChar) {
            ADD_FAILURE() << "no points label after a character";
            return {nullptr, nullptr};
        }
        CaretAt(paragraph, labelIndex - 1);
        View()->PlaceCaret(TRUE);
        int first = 0, last = 0;
        for (int press = 0; press < 3 && !(Caret().GetSelectionRange(first, last) && last >= labelIndex); ++press)
            Key(Qt::Key_Right, Qt::ShiftModifier);
        EXPECT_EQ(Caret().GetSelectionParent(), paragraph);
        EXPECT_TRUE(Caret().HasSelection() && Caret().GetSelectionRange(first, last));
        EXPECT_EQ(first, labelIndex - 1);
        EXPECT_EQ(last, labelIndex);
        return {label, paragraph};
    }

    // Saves, checks that one undo gives back the worksheet as opened, and
    // that the file read back is the tree the editor held.
    void ExpectSavedAsShownInOneStep(const std::vector<BYTE>& opened)
    {
        const std::string path = (m_home / "selected-label.qvp").string();
        ASSERT_TRUE(Document()->OnSaveDocument(path.c_str()));
        // Taken after the save, which marks the edited question changed.
        const std::string shown = Dump();
        Send(ID_EDIT_UNDO);
        EXPECT_EQ(Archive(), opened) << "one undo gives back the worksheet as opened";
        ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr);
        EXPECT_EQ(Dump(), shown);
    }

    static std::string KindText(DWORD kind)
    {
        char text[16];
        std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(kind));
        return text;
    }
};

// （）変換 over the end of a question's first line of the sample, where the
// question's points label stands: one without points that the reader put
// there hidden, and one with points from the file. The selection, made
// with the keys, runs from the line's last character across the label.
// The label stays in the question as it was, behind the brackets; the
// answer holds the character alone; the file read back is the tree the
// editor holds; and one undo gives back the worksheet as opened.
TEST_F(PointsLabelSelected, WrapAnswerLeavesTheLabelInTheQuestion)
{
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "a hidden label without points" : "a label with points");
        const auto [label, paragraph] = SelectAcrossLabel(hidden);
        ASSERT_NE(label, nullptr);
        const int labelIndex = label->GetIndexInParent();
        const std::string text = edit_tree_dump::Utf8(paragraph->GetEditChild(labelIndex - 1)->GetText());
        const std::vector<BYTE> opened = Archive();
        ASSERT_TRUE(Update(ID_WRAP_ANSWER).IsEnabled());
        Send(ID_WRAP_ANSWER);

        const std::vector<std::string> children = Children(*paragraph);
        ASSERT_GE(children.size(), size_t(labelIndex + 4));
        const std::vector<std::string> line(children.begin() + labelIndex - 1, children.begin() + labelIndex + 4);
        EXPECT_EQ(line, (std::vector<std::string>{"(", KindText(kKindEditCyukai), ")", KindText(kKindEditHaiten), "|"}));
        CEditNode* answer = paragraph->GetEditChild(labelIndex);
        ASSERT_EQ(answer->m_nKind, kKindEditCyukai);
        EXPECT_EQ(Children(*answer), (std::vector<std::string>{text, "|"}));
        EXPECT_EQ(label->GetEditParent(), paragraph);
        EXPECT_EQ(bool(label->m_bHidden), hidden);
        ExpectSavedAsShownInOneStep(opened);
    }
}

// The same selection copied and pasted before the selected character: the
// character comes again, the label does not (a question has its own, and the
// copy would show points no file keeps); the paste is one step and the
// file read back is the tree the editor holds.
TEST_F(PointsLabelSelected, PasteLeavesTheLabelOut)
{
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "a hidden label without points" : "a label with points");
        const auto [label, paragraph] = SelectAcrossLabel(hidden);
        ASSERT_NE(label, nullptr);
        const std::vector<BYTE> opened = Archive();
        const std::vector<std::string> before = Children(*paragraph);
        const int labelIndex = label->GetIndexInParent();
        Send(ID_EDIT_COPY);
        CaretAt(paragraph, labelIndex - 1);
        View()->PlaceCaret(TRUE);
        Send(ID_EDIT_PASTE);

        std::vector<std::string> expected = before;
        expected.insert(expected.begin() + labelIndex - 1, before[size_t(labelIndex - 1)]);
        EXPECT_EQ(Children(*paragraph), expected);
        ExpectSavedAsShownInOneStep(opened);
    }
}

} // namespace
} // namespace reopens_as_shown_tests
namespace reopens_as_shown_tests {
namespace {

// A field in which the user sets the worksheet's spacing: its command and
// its edit, in a dialog of its own or on the page setup sheet's paper page.
struct SpacingField {
    const char* what;
    UINT command;
    UINT edit;
    bool onPageSetup;
};

const SpacingField kSpacingFields[] = {
    {"行間隔", ID_LINE_SPACING, IDC_LINE_SPACING, false},
    {"文字間隔", ID_CHAR_SPACING, IDC_CHAR_SPACING, false},
    {"ページ設定 行間", ID_FILE_PAGE_SETUP_CMD, IDC_LINE_SPACING, true},
    {"ページ設定 文字間", ID_FILE_PAGE_SETUP_CMD, IDC_CHAR_SPACING, true},
};

class SpacingFields : public ReopensAsShown {
protected:
    // Runs the field's command: returns the text the field shows as its
    // dialog opens; with typed, types it over the field and presses OK,
    // else presses Cancel.
    std::string UseField(const SpacingField& field, const char* typed)
    {
        std::string shown;
        vako::ui::CScriptedDialogs dialogs;
        dialogs.QueueStep([&](CDialog& dialog) {
            CDialog& page = field.onPageSetup ? static_cast<CPageSetupSheet&>(dialog).m_sizePage : dialog;
            CString text;
            page.GetDlgItemText(int(field.edit), text);
            shown = text.str();
            if (typed)
                vako::ui::TypeDlgItemText(page, field.edit, typed);
            vako::ui::ClickDlgItem(dialog, typed ? IDOK : IDCANCEL);
        });
        Send(field.command);
        return shown;
    }

    std::pair<LONG, LONG> Spacing() { return {Root().m_nLineSpacing, Root().Format().m_nLetterSpacing}; }
};

// Spacing typed in each of its fields, saved and reopened, in both writing
// directions: the field shows what it showed before the save (a tenth it
// cannot show as its half point), the worksheet holds the same units and
// every line, and so every page break, stays where it was. The line
// spacing fields halve what is typed, which a tenth of a point seldom holds.
TEST_F(SpacingFields, TypedSpacingShowsTheSameAndKeepsThePageBreaks)
{
    const struct {
        const char* typed;
        const char* shown;
    } values[] = {{"0.5", "0.5"}, {"1", "1"}, {"2.5", "2.5"}, {"3.3", "3"}, {"4", "4"}, {"7.7", "8"}};
    for (const char* worksheet : {"samples/prints/editor.qvp", "samples/prints/vertical.qvp"}) {
        for (const SpacingField& field : kSpacingFields) {
            for (const auto& value : values) {
                const std::string what = std::string(worksheet) + ", " + field.what + " " + value.typed;
                StartOnProjectFile(worksheet);
                UseField(field, value.typed);
                EXPECT_EQ(UseField(field, nullptr), value.shown) << what << ", before the save";
                const std::pair<LONG, LONG> held = Spacing();
                ExpectReopensAsShown("typed-spacing.qvp", what);
                EXPECT_EQ(Spacing(), held) << what;
                EXPECT_EQ(UseField(field, nullptr), value.shown) << what << ", reopened";
            }
        }
    }
}

// The bytes of an ASCII text in the worksheet files' UTF-16.
std::string Utf16Bytes(std::string_view ascii)
{
    std::string bytes;
    for (char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A worksheet written before, whose spacing a tenth of a point holds (the
// 1.2pt that 2.5 in the line spacing field came back as): it opens with the
// spacing it always had, and a save writes the same texts again.
TEST_F(SpacingFields, WorksheetWrittenBeforeKeepsItsSpacing)
{
    // The sample with its side files, its spacing texts replaced.
    const std::string written = CopyPrint(opened_worksheets::ProjectFile("samples/prints/editor.qvp"));
    std::string bytes;
    {
        std::ifstream sample(written, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(sample), std::istreambuf_iterator<char>());
    }
    const std::string line = Utf16Bytes("line-height.optimum=\"1.2pt\"");
    const std::string letter = Utf16Bytes("letter-spacing.optimum=\"3.3pt\"");
    for (const char* text : {"line-height.optimum=\"2pt\"", "line-height.optimum=\"3pt\""})
        ReplaceAll(bytes, Utf16Bytes(text), line);
    ReplaceAll(bytes, Utf16Bytes("letter-spacing.optimum=\"2pt\""), letter);
    std::ofstream(written, std::ios::binary | std::ios::trunc) << bytes;

    StartOnCopy(written);
    EXPECT_EQ(Spacing(), std::make_pair(LONG(PointsToUnits(1, 2)), LONG(PointsToUnits(3, 3))));
    EXPECT_EQ(UseField(kSpacingFields[0], nullptr), "2");
    EXPECT_EQ(UseField(kSpacingFields[1], nullptr), "3");
    const std::string saved = (m_home / "saved-again.qvp").string();
    Document()->SetModifiedFlag(TRUE);
    ASSERT_TRUE(Document()->OnSaveDocument(saved.c_str()));
    std::ifstream savedFile(saved, std::ios::binary);
    const std::string savedBytes((std::istreambuf_iterator<char>(savedFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(savedBytes.find(line), std::string::npos);
    EXPECT_NE(savedBytes.find(letter), std::string::npos);
    EXPECT_EQ(savedBytes.find(Utf16Bytes("1.25pt")), std::string::npos);
}

} // namespace
} // namespace reopens_as_shown_tests
namespace reopens_as_shown_tests {
namespace {

// The texts of the plain characters of parent, in order.
std::vector<std::u16string> CharacterTexts(const CEditNode& parent)
{
    std::vector<std::u16string> texts;
    for (int i = 0; i < parent.GetChildCount(); ++i) {
        const CEditNode* child = parent.GetEditChild(i);
        if (child->m_nKind == kKindEditChar)
            texts.emplace_back(child->TextView());
    }
    return texts;
}

// Where the characters stand in order among the plain characters of
// parent, or -1.
long FindCharacters(const CEditNode& parent, const std::vector<std::u16string>& characters)
{
    const std::vector<std::u16string> texts = CharacterTexts(parent);
    const auto at = std::search(texts.begin(), texts.end(), characters.begin(), characters.end());
    return at == texts.end() ? -1 : long(at - texts.begin());
}

// Text from another program with characters outside the basic plane (𠮷,
// common in Japanese names, and an emoji) pasted into a question's first
// line, in both writing directions: each is one character, as pasted
// and as read back; the worksheet reopens laid out as the screen showed it;
// and Backspace after the emoji read back takes it whole.
TEST_F(ReopensAsShown, CharacterOutsideTheBasicPlaneIsOneCharacterReadBack)
{
    const std::vector<std::u16string> pasted = {u"\U00020BB7", u"野", u"家", u"\U0001F600"};
    for (const char* worksheet : {"samples/prints/editor.qvp", "samples/prints/vertical.qvp"}) {
        StartOnProjectFile(worksheet);
        CEditContainer* paragraph = CEditContainer::FromNode(Root().GetEditChild(0));
        ASSERT_NE(paragraph, nullptr) << worksheet;
        // Before the line's last character: a points label may stand
        // after it.
        CEditNode* last = paragraph->FirstLineEnd();
        while (last && last->m_nKind != kKindEditChar)
            last = last->GetPrevSibling() ? last->GetPrevSibling()->AsEditNode() : nullptr;
        ASSERT_NE(last, nullptr) << worksheet;
        CaretAt(paragraph, last->GetIndexInParent());
        View()->PlaceCaret(TRUE);
        QGuiApplication::clipboard()->setText(QString::fromStdU16String(u"\U00020BB7野家\U0001F600"));
        Send(ID_EDIT_PASTE);
        ASSERT_GE(FindCharacters(*paragraph, pasted), 0) << worksheet << ": as pasted";
        ExpectReopensAsShown("outside-the-basic-plane.qvp", worksheet);

        paragraph = CEditContainer::FromNode(Root().GetEditChild(0));
        ASSERT_GE(FindCharacters(*paragraph, pasted), 0) << worksheet << ": read back";
        CEditNode* emoji = paragraph->FirstLineEnd();
        while (emoji && emoji->TextView() != std::u16string_view(u"\U0001F600"))
            emoji = emoji->GetPrevSibling() ? emoji->GetPrevSibling()->AsEditNode() : nullptr;
        ASSERT_NE(emoji, nullptr) << worksheet;
        const size_t count = CharacterTexts(*paragraph).size();
        CaretAt(paragraph, emoji->GetIndexInParent() + 1);
        View()->PlaceCaret(TRUE);
        Key(Qt::Key_Backspace, Qt::NoModifier, "\b");
        EXPECT_EQ(CharacterTexts(*paragraph).size(), count - 1) << worksheet;
        EXPECT_GE(FindCharacters(*paragraph, {pasted.begin(), pasted.end() - 1}), 0) << worksheet;
    }
}

} // namespace
} // namespace reopens_as_shown_tests
namespace reopens_as_shown_tests {
namespace {

// What a reader sees of each paragraph under the root: every box (its page
// and rectangle) and every line of it (its rectangle and the texts shown on
// it). A hidden points label is left out: no file keeps one without points,
// and opening a file puts it where it likes.
std::vector<std::string> PagedParagraphs(CEditPrint& root)
{
    std::vector<std::string> shown;
    for (int p = 0; p < root.GetChildCount(); ++p) {
        const CEditContainer* paragraph = CEditContainer::FromNode(root.GetEditChild(p));
        if (!paragraph || !paragraph->IsVisible())
            continue;
        for (int b = 0; b < paragraph->GetBoxCount(); ++b) {
            const CEditBox& box = *paragraph->GetBox(b);
            const RECT r = box.BoxRect();
            std::string text = "paragraph " + std::to_string(p) + " box " + std::to_string(b) + " page " +
                               std::to_string(box.m_nPage) + " (" + std::to_string(r.left) + "," +
                               std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
                               std::to_string(r.bottom) + ")";
            for (int l = 0; l < box.GetLineCount(); ++l) {
                const CEditLine& line = *box.GetLine(l);
                text += "\n  line " + std::to_string(line.BoxRect().top) + " " + std::to_string(line.m_nHeight) + ": ";
                for (int k = line.m_nFirstChild; k >= 0 && k < line.m_nFirstChild + line.m_nChildCount; ++k) {
                    const CEditNode* child = paragraph->GetEditChild(k);
                    if (child && !child->m_bHidden)
                        text += HasKindFlag(child->m_nKind, kKindFlagTextLeaf) ? Utf16ToUtf8(std::u16string(child->TextView())) : "#";
                }
            }
            shown.push_back(text);
        }
    }
    return shown;
}

// The boxes of the root's paragraphs that reach below their page's body.
std::vector<std::string> BoxesBelowTheBody(CEditPrint& root)
{
    std::vector<std::string> below;
    const LONG bottomMargin = root.GetMargins().bottom;
    for (int p = 0; p < root.GetChildCount(); ++p) {
        const CEditContainer* paragraph = CEditContainer::FromNode(root.GetEditChild(p));
        for (int b = 0; paragraph && paragraph->IsVisible() && b < paragraph->GetBoxCount(); ++b) {
            const CEditBox& box = *paragraph->GetBox(b);
            const LONG bodyBottom = root.GetPageRect(box.m_nPage).bottom - bottomMargin;
            if (box.BoxRect().bottom > bodyBottom)
                below.push_back("paragraph " + std::to_string(p) + " box " + std::to_string(b) + " on page " +
                                std::to_string(box.m_nPage) + " reaches " + std::to_string(box.BoxRect().bottom) +
                                ", the body ends at " + std::to_string(bodyBottom));
        }
    }
    return below;
}

// One line of 5,000 letters pasted at the end of two questions' text (the
// later first) of the main job's worksheet, under its name box, and three
// times at the end of the vertical sample's first question: the paragraphs
// run on over columns and pages, every box stays in its page's body, and
// the worksheet reopens paged as the screen showed it, box by box and line
// by line.
TEST_F(ReopensAsShown, LongPastedParagraphIsPagedAsShownWhenReopened)
{
    std::u16string letters;
    for (int i = 0; i < 500; ++i)
        letters += u"ABCDEFGHIJ";
    const struct {
        const char* worksheet;
        std::vector<std::pair<LONG, LONG>> questions; // main and sub numbers, in order of pasting
    } cases[] = {
        {"tests/officeexport/wizard/course-worksheet.qvp", {{1, 4}, {1, 3}}},
        {"samples/prints/vertical.qvp", {{1, 0}, {1, 0}, {1, 0}}},
    };
    for (const auto& c : cases) {
        StartOnProjectFile(c.worksheet);
        for (const auto& [mainNo, subNo] : c.questions) {
            CEditSentence* paragraph = Paragraph(mainNo, subNo, CEditSentence::kPartQuestion);
            ASSERT_NE(paragraph, nullptr) << c.worksheet << " [" << mainNo << "](" << subNo << ")";
            Caret().ClearSelection();
            Caret().PutBefore(paragraph->FirstLineEnd());
            View()->PlaceCaret(TRUE);
            QGuiApplication::clipboard()->setText(QString::fromStdU16String(letters));
            Send(ID_EDIT_PASTE);
        }
        View()->LayoutDocument();
        View()->PlaceDeferredNodes();
        const auto [mainNo, subNo] = c.questions.back();
        ASSERT_GT(Paragraph(mainNo, subNo, CEditSentence::kPartQuestion)->GetBoxCount(), 1)
            << c.worksheet << ": the paragraph runs on over a column";
        EXPECT_EQ(BoxesBelowTheBody(Root()), std::vector<std::string>()) << c.worksheet << ": as pasted";
        const std::vector<std::string> shown = PagedParagraphs(Root());

        const std::string path = (m_home / "long-paragraph.qvp").string();
        ASSERT_TRUE(Document()->OnSaveDocument(path.c_str())) << c.worksheet;
        ASSERT_NE(m_app->OpenDocumentFile(path.c_str()), nullptr) << c.worksheet;
        View()->LayoutDocument();
        View()->PlaceDeferredNodes();
        EXPECT_EQ(BoxesBelowTheBody(Root()), std::vector<std::string>()) << c.worksheet << ": reopened";
        const std::vector<std::string> read = PagedParagraphs(Root());
        ASSERT_EQ(read.size(), shown.size()) << c.worksheet << ": a different number of boxes";
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(read[i], shown[i]) << c.worksheet;
    }
}

} // namespace
} // namespace reopens_as_shown_tests
