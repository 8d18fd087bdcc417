#include "search/WizardDataStorage.h"

#include <gtest/gtest.h>

namespace {

WDS_DATA_SELECTINDEX_BASE Entry(std::initializer_list<int> levels)
{
    WDS_DATA_SELECTINDEX_BASE entry;
    int i = 0;
    for (int level : levels)
        entry.level[i++] = level;
    return entry;
}

WDS_DATA_SELECTQUESTION Question(int key, int sequence, int path = 1, int flag = 0)
{
    WDS_DATA_SELECTQUESTION q;
    q.key = key, q.sequence = sequence, q.path = path, q.flag = flag;
    q.level[0] = 12;
    return q;
}

TEST(IndexRecord, DepthAndTextForm)
{
    EXPECT_EQ(Entry({0, 3}).GetDepth(), -1);
    EXPECT_EQ(Entry({1, 2, 3, 4, 5, 6}).GetDepth(), 5);
    EXPECT_EQ(Entry({0x12, 1, 2, 3}).GetDepth(), 3);

    CString code;
    Entry({0x12, 1, 0xab, 3}).GetCode(code);
    EXPECT_EQ(code, "0012000100ab0003");
    Entry({0x12}).FormatCode(code, 0);
    EXPECT_EQ(code, "0012");
    Entry({0x12}).FormatCode(code, -1);
    EXPECT_EQ(code, "");

    WDS_DATA_SELECTINDEX_BASE read = Entry({9, 9, 9, 9, 9, 9});
    read.SetCode("0012");
    EXPECT_EQ(read.level[0], 0x12);
    EXPECT_EQ(read.level[1], 0);
    read.SetCode("00120001000");  // third group incomplete
    EXPECT_EQ(read.level[1], 1);
    EXPECT_EQ(read.level[2], 0);
    read.SetCode(CString("00ff000200030004"));
    EXPECT_EQ(read.level[0], 255);
    EXPECT_EQ(read.level[3], 4);

    // A group is read as far as its hexadecimal digits go; a sign is none,
    // so every level stays a 16-bit value (and writes back as four digits).
    struct Case {
        const char* text;
        int level0, level1;
    } cases[] = {{"-001", 0, 0}, {"0012-002", 0x12, 0}, {"FFFF+001", 0xffff, 0}, {"1 2 0x12", 1, 0}, {"0012002g", 0x12, 2}};
    for (const Case& c : cases) {
        read.SetCode(c.text);
        EXPECT_EQ(read.level[0], c.level0) << c.text;
        EXPECT_EQ(read.level[1], c.level1) << c.text;
    }
}

TEST(QuestionRecord, IdentityRules)
{
    WDS_DATA_SELECTQUESTION q = Question(1234, 3);
    EXPECT_EQ(q.ToText(), "0000123400003");
    EXPECT_DOUBLE_EQ(q.ToNumber(), 123400003.0);
    WDS_DATA_SELECTQUESTION back;
    back.FromNumber(123400003.0);
    EXPECT_EQ(back.key, 1234);
    EXPECT_EQ(back.sequence, 3);

    EXPECT_FALSE(Question(99980001, 1).IsInDatabase());
    EXPECT_FALSE(Question(1, 20001).IsInDatabase());
    EXPECT_TRUE(Question(99980000, 20000).IsInDatabase());
    EXPECT_TRUE(Question(5, 0, 1, 1).IsSelectable());
    EXPECT_FALSE(Question(5, 0, 1, 2).IsSelectable());
    EXPECT_TRUE(Question(5, 1, 1).IsSameQuestion(Question(5, 1, 9)));

    struct Case {
        int key, sequence, path;
        bool inKeyDatabase, onDisc;
    } cases[] = {
        {101, 3, 0, true, false}, {101, 3, 12, false, true}, {101, 10000, 4, true, false},
        {190001, 1, 4, true, false}, {180001, 1, 4, false, false},
    };
    for (const Case& c : cases) {
        WDS_DATA_SELECTQUESTION r = Question(c.key, c.sequence, c.path);
        EXPECT_EQ(r.IsPathZeroOrSpecial(), c.inKeyDatabase) << c.key << "/" << c.sequence;
        EXPECT_EQ(r.IsPathTenOrMore(), c.onDisc);
    }
}

TEST(ListStorage, CandidatesSurviveOnlyWhenChosen)
{
    CWDSSelectIndexBase storage;
    storage.AddCandidate(Entry({12, 1}));
    storage.AddCandidate(Entry({12, 2}));
    storage.AddCandidate(Entry({12, 3}));
    storage.SetCandidateFlag(0, 1);
    storage.SetCandidateFlag(2, 1);
    storage.SetCandidateFlag(7, 1);  // ignored
    EXPECT_EQ(storage.GetCandidate(3), nullptr);
    storage.Commit();
    ASSERT_EQ(storage.GetSelected().size(), 2u);
    EXPECT_TRUE(storage.GetCandidates().empty());
    EXPECT_NE(storage.FindSelected(Entry({12, 3})), nullptr);
    EXPECT_EQ(storage.FindSelected(Entry({12, 2})), nullptr);

    storage.AddCandidate(Entry({12, 3}));
    storage.Commit();  // nothing flagged
    EXPECT_TRUE(storage.GetSelected().empty());
}

TEST(ListStorage, OrderedSelectionKeepsTheUsersOrder)
{
    CWDSSelectDaimon storage;
    WDS_DATA_SELECTDAIMON a, b, c;
    a.code = 101, b.code = 202, c.code = 303;
    auto* pa = storage.AddCandidate(a);
    storage.AddCandidate(b);
    auto* pc = storage.AddCandidate(c);
    storage.MoveToOrdered(pc);
    storage.MoveToOrdered(pa);
    storage.Commit();
    ASSERT_EQ(storage.GetSelected().size(), 2u);
    EXPECT_EQ(static_cast<WDS_DATA_SELECTDAIMON*>(storage.GetSelected().front())->code, 303);
    EXPECT_TRUE(storage.GetCandidates().empty());
    storage.Commit();  // left twice without entering
    EXPECT_TRUE(storage.GetSelected().empty());
}

// Records that count how many of them are alive, made by storages of
// either ordered kind.
struct CountedFormat : WDS_DATA_SELECTDAIMON {
    static inline int alive = 0;
    CountedFormat() { ++alive; }
    CountedFormat(const CountedFormat& other) : WDS_DATA_SELECTDAIMON(other) { ++alive; }
    ~CountedFormat() override { --alive; }
};
struct CountedQuestion : WDS_DATA_SELECTQUESTION_BASE {
    static inline int alive = 0;
    CountedQuestion() { ++alive; }
    CountedQuestion(const CountedQuestion& other) : WDS_DATA_SELECTQUESTION_BASE(other) { ++alive; }
    ~CountedQuestion() override { --alive; }
};
struct CountingFormats : CWDSSelectDaimon {
    WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE&) override { return new CountedFormat; }
};
struct CountingQuestions : CWDSSelectQuestionBase {
    WDS_DATA_LISTTYPE_BASE* CloneRecord(const WDS_DATA_LISTTYPE_BASE&) override { return new CountedQuestion; }
};

// Six operations that move candidates and clear or drop the storage before
// a commit, on both ordered kinds: every record made is deleted once.
template <class Storage, class Counted>
void ExpectMovedRecordsAreDeleted()
{
    const WDS_DATA_SELECTDAIMON row;
    {
        Storage storage;
        storage.MoveToOrdered(storage.AddCandidate(row));
        storage.AddCandidate(row);
        storage.Clear();
        EXPECT_EQ(Counted::alive, 0) << "after Clear";
        storage.MoveToOrdered(storage.AddCandidate(row));
        storage.ClearOrdered();
        EXPECT_EQ(Counted::alive, 0) << "after ClearOrdered";
        storage.MoveToOrdered(storage.AddCandidate(row));  // then a page that throws
    }
    EXPECT_EQ(Counted::alive, 0) << "after the destructor";
    {
        // Moved twice, or handed a record it does not hold: kept once.
        Storage storage;
        auto* record = storage.AddCandidate(row);
        storage.MoveToOrdered(record);
        storage.MoveToOrdered(record);
        Counted stranger;
        storage.MoveToOrdered(&stranger);
        storage.Commit();
        ASSERT_EQ(storage.GetSelected().size(), 1u);
        EXPECT_EQ(stranger.selected, 0);
    }
    EXPECT_EQ(Counted::alive, 0) << "after the commit";
}

TEST(OrderedStorage, MovedRecordsBelongToTheOrderedListUntilTheCommit)
{
    ExpectMovedRecordsAreDeleted<CountingFormats, CountedFormat>();
    ExpectMovedRecordsAreDeleted<CountingQuestions, CountedQuestion>();
}

TEST(ConditionsStorage, ClampsRangesAndSettings)
{
    CWDSSelectJoken joken;
    EXPECT_FALSE(joken.HasSettings());
    EXPECT_EQ(joken.SetPageTo(70000), 65535u);
    EXPECT_EQ(joken.SetLineFrom(0), 1u);
    EXPECT_EQ(joken.SetLineTo(100), 99u);
    joken.SetPageFrom(12);
    joken.SetLineFrom(5);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", joken.GetRangeStart());
    EXPECT_STREQ(text, "12.05");
    joken.SetTargetMask(1);
    EXPECT_FALSE(joken.HasSettings());
    joken.SetLevel(0, false);
    EXPECT_TRUE(joken.HasSettings());
    EXPECT_FALSE(joken.AreAllLevelsOn());
    joken.Clear();
    EXPECT_FALSE(joken.HasSettings());
    EXPECT_TRUE(joken.AreAllLevelsOn());
    EXPECT_TRUE(joken.AreAllTargetsOn());
    EXPECT_EQ(joken.GetPageTo(), 1u);
    joken.Commit();
    EXPECT_TRUE(joken.HasSettings());
}

TEST(AutoStorage, PatternCount)
{
    CWDSSelectShomonAuto storage;
    EXPECT_EQ(storage.GetPatternCount(), 1);
    storage.SetPatternCount(0);
    EXPECT_EQ(storage.GetPatternCount(), 1);
    storage.SetPatternCount(7);
    EXPECT_EQ(storage.GetPatternCount(), 7);
    storage.SetPatternCount(11);
    EXPECT_EQ(storage.GetPatternCount(), 10);
    WDS_DATA_SELECTSHOMONAUTO record;
    record.code = 101;
    storage.AddCandidate(record);
    storage.SetCandidateCount(0, 5);
    storage.SetCandidateFlag(0, 1);
    storage.Clear();
    EXPECT_EQ(storage.GetPatternCount(), 10);
}

TEST(ManualStorage, ContainerCollectsMainQuestionsThenTheirSubQuestions)
{
    CWDSSelectShomonManualSub first, second;
    WDS_DATA_SELECTQUESTION main1 = Question(101, 0), main2 = Question(202, 0);
    first.SetMainQuestion(main1);
    second.SetMainQuestion(main2);
    auto* q1 = first.AddCandidate(Question(101, 1));
    auto* q2 = first.AddCandidate(Question(101, 2));
    first.MoveToOrdered(q2);
    first.MoveToOrdered(q1);
    first.Commit();
    second.Commit();  // nothing chosen: the main question alone

    CWDSSelectShomonManual container;
    container.AddChild(&first);
    container.AddChild(nullptr);
    container.AddChild(&second);
    container.Collect();
    std::vector<int> order;
    for (auto* record : container.GetSelected()) {
        auto* q = dynamic_cast<WDS_DATA_SELECTQUESTION*>(record);
        ASSERT_NE(q, nullptr);
        order.push_back(q->key * 10 + q->sequence);
    }
    EXPECT_EQ(order, (std::vector<int>{1010, 1012, 1011, 2020}));
    EXPECT_NE(container.FindSelected(Question(101, 2)), nullptr);
    EXPECT_EQ(container.FindSelected(Question(101, 2, 5)), nullptr);  // another path

    int levels[6] = {12, 0, 0, 0, 0, 0};
    EXPECT_TRUE(first.HasSelectedUnder(levels, 0));
    levels[0] = 13;
    EXPECT_FALSE(first.HasSelectedUnder(levels, 0));
    EXPECT_TRUE(first.HasSelectedUnder(levels, -1));

    EXPECT_FALSE(container.SwapChildren(1, 1));
    EXPECT_FALSE(container.SwapChildren(0, container.GetChildCount()));
    EXPECT_TRUE(container.SwapChildren(0, 1));
    EXPECT_EQ(container.GetChild(1), &first);
    container.Clear();
    EXPECT_EQ(container.GetChildCount(), 0);
    EXPECT_TRUE(container.GetSelected().empty());
}

} // namespace
