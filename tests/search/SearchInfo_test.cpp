#include "search/SearchInfo.h"
#include "search/UnRegManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

static_assert(sizeof(MONDAI_ID_NODE) == 24 && sizeof(MONDAI_ID_NODE2) == 48);
static_assert(offsetof(MONDAI_ID_NODE2, key) == 24 && offsetof(MONDAI_ID_NODE2, next) == 40);
static_assert(offsetof(SEARCH_PROC_INPUT20, list) == 24);

template <class Node>
void FreeList(Node* node)
{
    while (node) {
        Node* next = node->next;
        std::free(node);
        node = next;
    }
}

TEST(SearchInfo10, IdsRoundTripWithTheCallersFlags)
{
    MONDAI_ID_NODE n4{NAN, 1, nullptr};
    MONDAI_ID_NODE n3{1.0, 1, &n4};
    MONDAI_ID_NODE n2{1234500012.0, 7, &n3};
    MONDAI_ID_NODE n1{10100003.0, 0, &n2};
    SEARCH_PROC_INPUT input{"caller", "/tmp/info.txt", &n1};
    SEARCH_PROC_OUTPUT output{nullptr, nullptr};
    SearchInfoWrapper info;
    info.Init(&input, &output, 1);
    EXPECT_TRUE(info.IsResearch());
    EXPECT_EQ(info.GetText2(), "/tmp/info.txt");
    EXPECT_EQ(info.GetText3(), "");
    ASSERT_EQ(info.GetIdCount(), 2);
    EXPECT_EQ(info.GetIdRecord(1), (SearchIdRecord{998, 0, 0, 0, 0, 0, 12345, 12, 7, 0}));

    int codes[6] = {};
    EXPECT_EQ(info.FormatIdLine(codes, 12345, 12, 2), "0001234500012,1");
    EXPECT_EQ(info.FormatIdLine(codes, 101, 3, 2), "0000010100003,0");

    int r1[10] = {0, 0, 0, 0, 0, 0, 12345, 12, 0, 0};
    int r2[10] = {0, 0, 0, 0, 0, 0, 555, 1, 9, 0};
    info.AddResult(r1);
    info.AddResult(r2);
    info.BuildResultList();
    info.SetResultPath("/tmp/out.qvp");
    auto* node = static_cast<MONDAI_ID_NODE*>(output.resultList);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->id, 1234500012.0);
    EXPECT_EQ(node->flag, 7);
    ASSERT_NE(node->next, nullptr);
    EXPECT_EQ(node->next->id, 55500001.0);
    EXPECT_EQ(node->next->flag, 0);  // not in the caller's list
    EXPECT_EQ(node->next->next, nullptr);
    EXPECT_STREQ(output.resultPath, "/tmp/out.qvp");
    FreeList(node);
    std::free(output.resultPath);
}

TEST(SearchInfo20, NodesAndLongLines)
{
    MONDAI_ID_NODE2 second{{12, 3, 2, 0, 0, 0}, 101, 4, 1, nullptr};
    MONDAI_ID_NODE2 first{{12, 1, 0, 0, 0, 0}, 202, 1, 0, &second};
    SEARCH_PROC_INPUT20 input{"c", "/i", "/prev.qvp", &first};
    SEARCH_PROC_OUTPUT output{nullptr, nullptr};
    SearchInfoWrapper info;
    info.Init(&input, &output, 3);
    EXPECT_EQ(info.GetText3(), "/prev.qvp");
    ASSERT_EQ(info.GetIdCount(), 2);
    EXPECT_EQ(info.GetIdKey(1), 101);
    EXPECT_EQ(info.GetIdFlag(1), 1);
    const int codes[6] = {12, 3, 2, 0, 0, 0};
    EXPECT_EQ(info.FormatIdLine(codes, 101, 4, 2), "12,3,2,0,0,0,101,4,1");
    EXPECT_EQ(info.FormatIdLine(codes, 101, 4, 1), "0000010100004,1");

    int record[10] = {12, 3, 2, 0, 0, 0, 101, 4, 0, 0};
    info.AddResult(record);
    info.BuildResultList();
    auto* node = static_cast<MONDAI_ID_NODE2*>(output.resultList);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->code[1], 3);
    EXPECT_EQ(node->flag, 1);
    EXPECT_EQ(node->next, nullptr);
    FreeList(node);

    // A second wrapper (the next call) takes its blocks again.
    SearchInfoWrapper next;
    SEARCH_PROC_INPUT20 other{"c", "/j", "", nullptr};
    next.Init(&other, &output, 3);
    EXPECT_EQ(next.GetText2(), "/j");
}

TEST(SearchInfo, NullBlocks)
{
    SearchInfoWrapper fresh;
    fresh.Init(nullptr, nullptr, 2);
    EXPECT_EQ(fresh.GetMode(), 0);
    EXPECT_FALSE(fresh.IsResearch());
    fresh.SetResultPath("/x");
    int record[10] = {};
    fresh.AddResult(record);
    fresh.BuildResultList();  // nothing to write into, nothing written
    EXPECT_EQ(fresh.GetIdCount(), 0);

    MONDAI_ID_NODE2 node{{}, 1, 1, 1, nullptr};
    SEARCH_PROC_INPUT2 input{"a", "b", &node};
    SearchInfoWrapper half;
    half.Init(&input, nullptr, 2);
    EXPECT_EQ(half.GetMode(), 2);
    EXPECT_EQ(half.GetIdCount(), 0);
    EXPECT_EQ(half.GetText2(), "");
    half.SetResultPath("/x");
    half.BuildResultList();
}

TEST(UnregisteredQuestions, EntriesNamesAndCounts)
{
    MONDAI_ID_NODE2 n5{{}, 99980000, 20000, 0, nullptr};
    MONDAI_ID_NODE2 n4{{}, 12345, 20001, 0, &n5};
    MONDAI_ID_NODE2 n3{{}, 99980001, 2, 0, &n4};
    MONDAI_ID_NODE2 n2{{}, 99980001, 1, 0, &n3};
    MONDAI_ID_NODE2 n1{{}, 99980001, 0, 0, &n2};
    SEARCH_PROC_INPUT2 input{"a", "b", &n1};
    SEARCH_PROC_OUTPUT output{nullptr, nullptr};
    SearchInfoWrapper info;
    info.Init(&input, &output, 2);

    for (int call = 0; call < 2; ++call) {  // the second call numbers from 1 again
        UnRegManager* reg = UnRegManager::GetInstance(&info);
        reg->Init();
        ASSERT_EQ(reg->GetMainCount(), 1);
        UnRegEntry main;
        reg->GetMainEntries(&main);
        EXPECT_EQ(main.name, "未登録大問 1");
        EXPECT_EQ(main.count, 2);
        ASSERT_EQ(reg->GetSubCount(99980001), 2);
        UnRegEntry subs[2];
        reg->GetSubEntries(99980001, subs);
        EXPECT_EQ(subs[0].name, "DB未登録問題 1");
        EXPECT_EQ(subs[1].second, 2);
        ASSERT_EQ(reg->GetSubCount(12345), 1);
        reg->GetSubEntries(12345, subs);
        EXPECT_EQ(subs[0].name, "DB未登録問題 3");
        EXPECT_EQ(reg->GetSubCount(99980000), 0);
        UnRegEntry none = reg->FindMainEntry(12345);
        EXPECT_EQ(none.key, 0);
        EXPECT_EQ(none.name, "");
        UnRegManager::Release();
    }
}

} // namespace
