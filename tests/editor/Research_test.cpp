// Re-search through the test libraries of each version: the records and
// the information file the library receives, the temporary copy of the
// worksheet, the three merges, and the failures.
#include "EditorShellFixture.h"
#include "OpenedWorksheets.h"

#include "editor/CTovikView.h"
#include "editor/resources/DialogIds.h"
#include "editor/resources/ResourceIds.h"
#include "model/CEditChar.h"
#include "model/CEditGraphic.h"
#include "model/CEditHaiten.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoRecord.h"
#include "model/EditKinds.h"
#include "model/ProgramFlags.h"
#include "platform/CodePage.h"
#include "platform/ui/CDialog.h"
#include "tests/support/NonRegularFiles.h"

#include <fstream>
#include <map>
#include <sstream>

namespace editor_test {

class Research : public EditorShell {
protected:
    Research() { setenv("VAKO_RESEARCH_LOG", (m_home / "research.log").c_str(), 1); }
    ~Research() override
    {
        unsetenv("VAKO_RESEARCH_LOG");
        unsetenv("VAKO_RESEARCH_RESULT");
        unsetenv("VAKO_RESEARCH_RETURN");
        SetHasSearchProgId(FALSE);
        SetVerticalWriting(FALSE);
    }

    // The editor on a copy of editor.qvp made by the search program
    // "Ruko", bound to the test library of the version.
    // With a print file of the source tree instead: the editor on a copy
    // of it and its side files.
    void StartWith(int version, const std::string& file = "")
    {
        if (file.empty()) {
            m_input = CopyFixture("editor.qvp", "worksheet.qvp");
            for (const char* side : {"editor-01.png", "editor-02.bin"})
                CopyFixture(side, side);
        } else {
            m_input = CopyPrint(opened_worksheets::ProjectFile(file));
        }
        ASSERT_TRUE(Start({m_input}));
        const std::string library =
            std::string(VAKO_RESEARCH_TEST_DIR) + "/libresearch_test_" + std::to_string(version) + ".so";
        ASSERT_EQ(m_app->GetResearchLibrary().Load(library), CResearchLibrary::Status::Loaded);
        Root()->m_strSearchProgId = CStringW(u"Ruko");
        Root()->m_strSearchInfo = CStringW(u"info");
        SetHasSearchProgId(TRUE);
        m_boxes.Clear();
    }
    CEditPrint* Root() const { return Document()->GetPrint(); }
    CTovikView* View() const { return Document()->GetFirstView(); }

    // A result file: the worksheet with the question-text identities of
    // question 12/1 (or renamed) turned into 77/1.
    // Without points labels and with 12/1 kept when asked.
    std::string MakeResult(bool withoutPointsLabels = false, bool rename = true,
                           std::pair<LONG, LONG> renamed = {12, 1})
    {
        const std::string path = (m_home / "result.qvp").string();
        CTovikDoc other;
        EXPECT_TRUE(other.OnOpenDocument(m_input.c_str()));
        for (int i = 0; i < other.GetPrint()->GetChildCount(); ++i) {
            auto* paragraph = dynamic_cast<CEditSentence*>(other.GetPrint()->GetChildAt(i));
            if (rename && paragraph && paragraph->m_identity.m_nQuestionId == renamed.first &&
                paragraph->m_identity.m_nSubId == renamed.second)
                paragraph->m_identity.SetIds(77, 1, 0);
            for (int j = paragraph && withoutPointsLabels ? paragraph->GetChildCount() - 1 : -1; j >= 0; --j) {
                if (paragraph->GetChildAt(j)->m_nKind == kKindEditHaiten)
                    paragraph->GetChildAt(j)->DetachAndDelete();
            }
        }
        EXPECT_TRUE(other.WritePrintFile(path.c_str()));
        m_resultSideFiles.clear();
        for (const CString& side : other.GetPrint()->GetSavedSideFiles())
            m_resultSideFiles.push_back(AnsiToUtf8(side.str()));
        return path;
    }
    // The returned print is deleted with the side files it names.
    void ExpectResultDeleted(const std::string& path) const
    {
        EXPECT_FALSE(fs::exists(path));
        ASSERT_FALSE(m_resultSideFiles.empty());
        for (const std::string& side : m_resultSideFiles)
            EXPECT_FALSE(fs::exists(side)) << side;
    }
    void ReturnFile(const std::string& path) { setenv("VAKO_RESEARCH_RESULT", path.c_str(), 1); }

    std::multimap<std::string, std::string> Log() const
    {
        std::multimap<std::string, std::string> entries;
        std::ifstream in(m_home / "research.log");
        std::string line;
        while (std::getline(in, line)) {
            const size_t equals = line.find('=');
            if (equals != std::string::npos)
                entries.emplace(line.substr(0, equals), line.substr(equals + 1));
        }
        return entries;
    }
    static std::string First(const std::multimap<std::string, std::string>& log, const std::string& key)
    {
        auto it = log.find(key);
        return it == log.end() ? std::string() : it->second;
    }
    static std::vector<std::string> All(const std::multimap<std::string, std::string>& log, const std::string& key)
    {
        std::vector<std::string> values;
        auto [from, to] = log.equal_range(key);
        for (auto it = from; it != to; ++it)
            values.push_back(it->second);
        return values;
    }
    // The (question id, sub id) of the root's question-text paragraphs.
    std::vector<std::pair<LONG, LONG>> QuestionTexts() const
    {
        std::vector<std::pair<LONG, LONG>> ids;
        for (int i = 0; i < Root()->GetChildCount(); ++i) {
            auto* paragraph = dynamic_cast<CEditSentence*>(Root()->GetChildAt(i));
            if (paragraph && paragraph->m_nPartKind == CEditSentence::kPartQuestion)
                ids.emplace_back(paragraph->m_identity.m_nQuestionId, paragraph->m_identity.m_nSubId);
        }
        return ids;
    }

    // The root's children themselves.
    std::vector<CQVXMLNode*> Children() const
    {
        std::vector<CQVXMLNode*> nodes;
        for (int i = 0; i < Root()->GetChildCount(); ++i)
            nodes.push_back(Root()->GetChildAt(i));
        return nodes;
    }
    // Whether a picture below node was read (its file may be gone since).
    static bool HasReadPicture(const CQVXMLNode* node)
    {
        auto* picture = dynamic_cast<const CEditGraphic*>(node);
        if (picture && picture->GetPixelWidth() > 0)
            return true;
        for (int i = 0; i < node->GetChildCount(); ++i) {
            if (HasReadPicture(node->GetChildAt(i)))
                return true;
        }
        return false;
    }
    CEditSentence* FindQuestionText(LONG questionId, LONG subId) const
    {
        for (int i = 0; i < Root()->GetChildCount(); ++i) {
            auto* paragraph = dynamic_cast<CEditSentence*>(Root()->GetChildAt(i));
            if (paragraph && paragraph->m_nPartKind == CEditSentence::kPartQuestion &&
                paragraph->m_identity.m_nQuestionId == questionId && paragraph->m_identity.m_nSubId == subId)
                return paragraph;
        }
        return nullptr;
    }

    std::string m_input;
    std::vector<std::string> m_resultSideFiles;  // of the last MakeResult
};

TEST_F(Research, EachVersionReceivesItsRecordsAndTheInformationFile)
{
    struct Case {
        int version;
        std::vector<std::string> nodes;
    };
    const Case cases[] = {
        {10, {"1200001,0", "1200002,1", "9998000100000,0"}},
        {11, {"1,2,3,4,5,6,12,1,0", "1,2,3,4,5,6,12,2,1", "999,0,0,0,0,0,99980001,0,0"}},
        {20, {"1,2,3,4,5,6,12,1,0", "1,2,3,4,5,6,12,2,1", "999,0,0,0,0,0,99980001,0,0"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.version);
        fs::remove(m_home / "research.log");
        StartWith(test.version);
        EXPECT_TRUE(Frame()->IsCommandEnabled(ID_RESEARCH));
        setenv("VAKO_RESEARCH_RETURN", "2", 1);  // neither success nor failure: nothing more
        View()->OnResearch();
        const auto log = Log();
        EXPECT_EQ(First(log, "version"), std::to_string(test.version));
        EXPECT_EQ(First(log, "id"), "Ruko");
        EXPECT_EQ(First(log, "info_exists"), "1");
        EXPECT_EQ(First(log, "info_bom"), "1");
        EXPECT_EQ(First(log, "info_units"), "0069 006e 0066 006f ");
        EXPECT_EQ(First(log, "output_clear"), "1");
        EXPECT_EQ(All(log, "node"), test.nodes);
        // Unregistered questions are numbered before they are sent.
        // The information file is private to the command.
        const std::string info = First(log, "info");
        EXPECT_EQ(info.find(m_home.string()), std::string::npos);
        EXPECT_NE(info.find("/QVS"), std::string::npos);
        if (test.version == 20) {
            EXPECT_EQ(First(log, "copy_exists"), "1");
            EXPECT_EQ(First(log, "copy_bom"), "1");
            EXPECT_FALSE(fs::exists(First(log, "copy")));
        }
        EXPECT_TRUE(Messages().empty());
        TearDownApp();
    }
}

TEST_F(Research, TheTemporaryCopyLeavesTheDocumentAsItWas)
{
    // Every protocol merges on a copy; only 2.0 hands it to the library.
    for (int version : {10, 11, 20}) {
        SCOPED_TRACE(version);
        StartWith(version);
        CTovikDoc* document = Document();
        const CString path = Root()->GetFilePath();
        const std::vector<CString> loaded = Root()->GetLoadedTempFiles();
        const std::vector<CString> saved = Root()->GetSavedSideFiles();
        CEditPrint* root = Root();
        for (BOOL modified : {FALSE, TRUE}) {
            document->SetModifiedFlag(modified);
            setenv("VAKO_RESEARCH_RETURN", "0", 1);
            View()->OnResearch();
            EXPECT_EQ(document->IsModified(), modified);
            EXPECT_EQ(Root(), root);
            EXPECT_EQ(Root()->GetFilePath(), path);
            EXPECT_EQ(Root()->GetLoadedTempFiles(), loaded);
            EXPECT_EQ(Root()->GetSavedSideFiles(), saved);
        }
        // A result of 0 is reported.
        ASSERT_EQ(Messages().size(), 2u);
        EXPECT_EQ(Messages()[0], "検索処理でエラーが発生しました。");
        TearDownApp();
    }
}

TEST_F(Research, VersionTwoTakesTheReturnedWorksheet)
{
    StartWith(20);
    const std::string result = CopyFixture("minimal.qvp", "returned.qvp");
    ReturnFile(result);
    CEditPrint* old = Root();
    View()->OnResearch();
    EXPECT_NE(Root(), old);
    EXPECT_EQ(QuestionTexts().size(), 1u);
    EXPECT_FALSE(fs::exists(result));
    EXPECT_TRUE(Document()->IsModified());
}

TEST_F(Research, VersionTwoMergeIsOneUndoStep)
{
    StartWith(20);
    // An edit before the re-search stays undoable after it.
    auto* edit = new CEditUndoRecord;
    edit->AddValueChange(UndoId::Color, Root()->GetEditChild(0), 0, 1);
    ASSERT_TRUE(Document()->GetUndoHistory().PushUndoRecord(edit));
    SetVerticalWriting(TRUE);
    ReturnFile(CopyFixture("minimal.qvp", "returned.qvp"));
    CEditPrint* old = Root();
    // The paragraphs themselves come back (the command numbers the
    // teacher's own questions before it sends them).
    const auto childrenBefore = Children();
    View()->OnResearch();
    CEditPrint* merged = Root();
    ASSERT_NE(merged, old);
    ASSERT_EQ(QuestionTexts().size(), 1u);
    EXPECT_FALSE(IsVerticalWriting());
    EXPECT_EQ(Document()->GetUndoHistory().GetCount(), 2);

    Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(Root(), old);
    EXPECT_EQ(Children(), childrenBefore);
    EXPECT_TRUE(IsVerticalWriting());
    EXPECT_TRUE(HasSearchProgId());
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_REDO, 0);
    EXPECT_EQ(Root(), merged);
    EXPECT_FALSE(IsVerticalWriting());
    // Back before the merge, and on to the edit before it.
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
    EXPECT_EQ(Root(), old);
    EXPECT_EQ(Document()->GetUndoHistory().GetUndoIndex(), 2);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(Research, VersionOneKeepsTheOldWorksheetAndAddsTheNewQuestions)
{
    StartWith(10);
    ReturnFile(MakeResult());
    View()->OnResearch();
    // 12/1 was unchanged and is not in the result: gone; 12/2 was changed:
    // kept; 77/1 is new: inserted before the first question found.
    const std::vector<std::pair<LONG, LONG>> expected = {{77, 1}, {12, 2}, {99980001, 0}};
    EXPECT_EQ(QuestionTexts(), expected);
    ExpectResultDeleted((m_home / "result.qvp").string());
    EXPECT_TRUE(Document()->IsModified());
}

TEST_F(Research, VersionTwoDeletesTheReturnedPrintWithItsSideFiles)
{
    StartWith(20);
    const std::string result = MakeResult();
    ReturnFile(result);
    CEditPrint* old = Root();
    View()->OnResearch();
    EXPECT_NE(Root(), old);
    ExpectResultDeleted(result);
    // The picture was read before its file went.
    EXPECT_TRUE(HasReadPicture(Root()));
}

// 問題と解答欄を表示, then a re-search that adds one question, which the
// library hands back with its answer shown and its explanation hidden, the
// questions kept as the worksheet showed them: the question added shows
// as the display says, like every other (the preset given again changes
// nothing).
TEST_F(Research, AQuestionAddedShowsAsTheDisplaySays)
{
    StartWith(20);
    vako::ui::CScriptedDialogs dialogs;
    const auto fieldsPreset = [&] {
        dialogs.QueueStep([](CDialog& shown) {
            vako::ui::ClickDlgItem(shown, IDC_PRESET_FIELDS);
            vako::ui::ClickDlgItem(shown, IDOK);
        });
        Frame()->SendMessage(WM_COMMAND, ID_ANSWER_VISIBILITY, 0);
    };
    fieldsPreset();
    // The worksheet as the library returns it: main question 2 replaced
    // by a new one (another identity) with the bank's display.
    const std::string shown = (m_home / "shown.qvp").string();
    const std::string result = (m_home / "result.qvp").string();
    ASSERT_TRUE(Document()->WritePrintFile(shown.c_str()));
    {
        CTovikDoc returned;
        ASSERT_TRUE(returned.OnOpenDocument(shown.c_str()));
        CEditPrint& root = *returned.GetPrint();
        // A question of the bank: registered, as [1] is.
        CMondaiInfo bank;
        bank.CopyFrom(root.FindMainPart(1, CEditSentence::kPartQuestion)->m_identity);
        bank.SetIds(77, 1, 0);
        for (int i = 0; i < root.GetChildCount(); ++i) {
            auto* paragraph = dynamic_cast<CEditSentence*>(root.GetChildAt(i));
            if (!paragraph || paragraph->m_nKind != kKindEditSentence || paragraph->m_nMainQuestionNo != 2)
                continue;
            paragraph->m_identity.CopyFrom(bank);
            paragraph->m_bHidden = paragraph->m_nPartKind == CEditSentence::kPartExplanation ? 2 : 0;
        }
        ASSERT_TRUE(returned.WritePrintFile(result.c_str()));
    }
    ReturnFile(result);
    View()->OnResearch();
    ASSERT_NE(FindQuestionText(77, 1), nullptr);
    const LONG added = FindQuestionText(77, 1)->m_nMainQuestionNo;
    EXPECT_EQ(Root()->FindMainPart(added, CEditSentence::kPartAnswerField)->m_bHidden, 0);
    EXPECT_EQ(Root()->FindMainPart(added, CEditSentence::kPartAnswer)->m_bHidden, 2);
    EXPECT_EQ(Root()->FindMainPart(added, CEditSentence::kPartExplanation)->m_bHidden, 2);
    const auto hiddenRows = [this] {
        std::string rows;
        for (int i = 0; i < Root()->GetChildCount(); ++i)
            rows += Root()->GetEditChild(i)->m_bHidden ? 'h' : '-';
        return rows;
    };
    const std::string hidden = hiddenRows();
    fieldsPreset();
    EXPECT_EQ(hiddenRows(), hidden) << "the preset given again shows other parts";
}

TEST_F(Research, VersionOneOneKeepsTheUsersQuestionsAtTheLibrarysPlaces)
{
    StartWith(11);
    ReturnFile(MakeResult());
    // The teacher's edit of the changed question 12/2: a character gone,
    // which the library's 12/2 still has.
    CEditSentence* edited = FindQuestionText(12, 2);
    ASSERT_NE(edited, nullptr);
    int character = -1;
    for (int i = 0; i < edited->GetChildCount() && character < 0; ++i) {
        if (dynamic_cast<CEditChar*>(edited->GetChildAt(i)))
            character = i;
    }
    ASSERT_GE(character, 0);
    edited->GetChildAt(character)->DetachAndDelete();
    const int editedLength = edited->GetChildCount();
    CEditPrint* old = Root();
    View()->OnResearch();
    EXPECT_NE(Root(), old);
    const std::vector<std::pair<LONG, LONG>> expected = {{77, 1}, {12, 2}, {99980001, 0}};
    EXPECT_EQ(QuestionTexts(), expected);
    // The teacher's version stands in the new worksheet.
    ASSERT_NE(FindQuestionText(12, 2), nullptr);
    EXPECT_EQ(FindQuestionText(12, 2)->GetChildCount(), editedLength);
}

// The older protocols merge into the worksheet read back from a copy: the
// worksheet itself stays whole, and one undo gives it back.
TEST_F(Research, OlderProtocolsMergeIsOneUndoStep)
{
    for (int version : {10, 11}) {
        SCOPED_TRACE(version);
        StartWith(version);
        // An edit before the re-search stays undoable after it.
        auto* edit = new CEditUndoRecord;
        edit->AddValueChange(UndoId::Color, Root()->GetEditChild(0), 0, 1);
        ASSERT_TRUE(Document()->GetUndoHistory().PushUndoRecord(edit));
        ReturnFile(MakeResult());
        m_boxes.Clear(); // the result's open named the fixture's missing picture
        CEditPrint* old = Root();
        const auto childrenBefore = Children();
        const auto questionsBefore = QuestionTexts();
        View()->OnResearch();
        CEditPrint* merged = Root();
        const auto questionsMerged = QuestionTexts();
        ASSERT_NE(questionsMerged, questionsBefore);
        EXPECT_TRUE(HasReadPicture(merged));
        EXPECT_EQ(Document()->GetUndoHistory().GetCount(), 2);

        Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
        EXPECT_EQ(Root(), old);
        // The paragraphs themselves (the command numbered the teacher's
        // own questions before it sent them).
        EXPECT_EQ(Children(), childrenBefore);
        Frame()->SendMessage(WM_COMMAND, ID_EDIT_REDO, 0);
        EXPECT_EQ(Root(), merged);
        EXPECT_EQ(QuestionTexts(), questionsMerged);
        // Back before the merge, and on to the edit before it.
        Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
        Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
        EXPECT_EQ(Root(), old);
        EXPECT_EQ(Document()->GetUndoHistory().GetUndoIndex(), 2);
        EXPECT_TRUE(Messages().empty());
        TearDownApp();
    }
}

// The merge keeps the questions the teacher changed. On the main job's
// worksheet (every question from the bank, none changed) question (2) cut
// and the cut undone, or moved before (1): the library's result no longer
// holds (3), which the teacher never touched, and the merge drops it; a
// question moved is kept.
TEST_F(Research, TheMergeAfterACutOrAMoveKeepsOnlyTheQuestionsChanged)
{
    const char* const worksheet = "tests/officeexport/wizard/course-worksheet.qvp";
    const std::pair<LONG, LONG> third{5012, 12}, second{5012, 9};
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "cut and undone");
        StartWith(10, worksheet);
        ReturnFile(MakeResult(false, true, moved ? second : third));
        // The rows of (2), as a drag in the margin over its question text
        // and answer field selects them.
        CEditSentence* text = FindQuestionText(second.first, second.second);
        ASSERT_NE(text, nullptr);
        CEditCaret& caret = View()->GetCaret();
        caret.m_pAnchor = text;
        caret.m_pNode = Root()->GetEditChild(Root()->IndexOfChild(text) + 2);
        Frame()->SendMessage(WM_COMMAND, ID_EDIT_CUT, 0);
        if (moved) {
            caret.ClearSelection();
            caret.PutBefore(FindQuestionText(5012, 11)->FirstCaretLeaf());
            Frame()->SendMessage(WM_COMMAND, ID_EDIT_PASTE, 0);
        } else {
            Frame()->SendMessage(WM_COMMAND, ID_EDIT_UNDO, 0);
        }
        View()->OnResearch();
        EXPECT_EQ(FindQuestionText(third.first, third.second) != nullptr, moved);
        EXPECT_NE(FindQuestionText(second.first, second.second), nullptr);
        EXPECT_NE(FindQuestionText(77, 1), nullptr);
        TearDownApp();
    }
}

TEST_F(Research, RefusedResultKeepsTheWorksheetItsHistoryAndItsFlags)
{
    StartWith(20);
    // One undo step in the history.
    auto* step = new CEditUndoRecord;
    step->AddValueChange(UndoId::Color, Root()->GetEditChild(0), 0, 1);
    ASSERT_TRUE(Document()->GetUndoHistory().PushUndoRecord(step));
    SetVerticalWriting(TRUE);
    ReturnFile(CopyFixture("broken-no-stylesheet.qvp", "refused.qvp"));
    CEditPrint* root = Root();
    View()->OnResearch();
    EXPECT_EQ(Root(), root);
    EXPECT_EQ(Document()->GetUndoHistory().GetCount(), 1);
    EXPECT_TRUE(HasSearchProgId());
    EXPECT_TRUE(IsVerticalWriting());
}

TEST_F(Research, CommandFollowsTheSearchProgramAndTheBoundEntryPoint)
{
    StartWith(20);
    SetHasSearchProgId(FALSE);
    EXPECT_FALSE(Frame()->IsCommandEnabled(ID_RESEARCH));
    SetHasSearchProgId(TRUE);
    // Without an entry point the command does nothing.
    m_app->GetResearchLibrary().Free();
    fs::remove(m_home / "research.log");
    View()->OnResearch();
    EXPECT_FALSE(fs::exists(m_home / "research.log"));
    // Registration is not offered by this edition and does nothing.
    Frame()->SendMessage(WM_COMMAND, ID_REGISTER_QUESTION, 0);
    EXPECT_TRUE(Messages().empty());
}

} // namespace editor_test

namespace editor_test {

TEST_F(Research, VersionOneOneBringsBackThePointsLabels)
{
    StartWith(11);
    // The first points label of the worksheet, with a value of its own.
    CEditSentence* labelled = nullptr;
    int index = -1;
    for (int i = 0; i < Root()->GetChildCount() && !labelled; ++i) {
        auto* paragraph = dynamic_cast<CEditSentence*>(Root()->GetChildAt(i));
        // An unchanged question from the bank: the library's copy stays.
        if (!paragraph || paragraph->m_identity.m_nChanged || paragraph->m_identity.IsUnregistered())
            continue;
        for (int j = 0; j < paragraph->GetChildCount(); ++j) {
            if (paragraph->GetChildAt(j)->m_nKind == kKindEditHaiten) {
                labelled = paragraph;
                index = j;
                break;
            }
        }
    }
    if (!labelled)
        GTEST_SKIP() << "the fixture has no points label";
    auto* label = static_cast<CEditHaiten*>(labelled->GetChildAt(index));
    label->m_nHaiP1 = 42;
    const CMondaiInfo identity = labelled->m_identity;
    const LONG partKind = labelled->m_nPartKind;
    ReturnFile(MakeResult(true, false));
    View()->OnResearch();
    CEditSentence* restored = Root()->FindPartByQuestionId(identity, partKind);
    ASSERT_NE(restored, nullptr);
    ASSERT_LT(index, restored->GetChildCount());
    auto* back = dynamic_cast<CEditHaiten*>(restored->GetChildAt(index));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_nHaiP1, 42);
    EXPECT_EQ(restored->PointsRecord().m_nHaiP1, 42);
}

} // namespace editor_test

// Only a regular file is loaded as the re-search library: a FIFO in its
// place held the editor's start-up in the loader's open for ever. The
// alarm ends a hang.
TEST(ResearchLibraryFile, OneThatIsNoRegularFileIsNotLoaded)
{
    char pattern[] = "/tmp/vako-research-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/" + CResearchLibrary::FileName();
    for (const NonRegularFile& c : NonRegularFiles()) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(path);
        c.make(path);
        CResearchLibrary library;
        alarm(30);
        EXPECT_EQ(library.Load(path), CResearchLibrary::Status::NotLoaded);
        alarm(0);
    }
    std::filesystem::remove_all(pattern);
}
