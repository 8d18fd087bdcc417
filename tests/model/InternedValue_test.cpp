// Records held by a 32-bit index: one record per distinct value, found again
// by any holder on any thread, and never moved while the table grows.
#include "model/InternedValue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

struct InternedPair {
    std::int32_t first = 0;
    std::int32_t second = 0;
};
using HeldPair = InternedValue<InternedPair>;

// Enough values for several of the growing chunks.
constexpr int kPairCount = 5000;

InternedPair PairOf(int i)
{
    return InternedPair{i, -3 * i};
}

} // namespace

TEST(InternedValue, EachValueKeepsOneRecordThatNeverMovesAsTheTableGrows)
{
    EXPECT_TRUE(HeldPair() == HeldPair(InternedPair{}));
    EXPECT_EQ(HeldPair()->first, 0);

    std::vector<HeldPair> held;
    std::vector<const InternedPair*> addresses;
    for (int i = 0; i < kPairCount; ++i) {
        held.emplace_back(PairOf(i));
        addresses.push_back(&held.back().Get());
    }
    for (int i = 0; i < kPairCount; ++i) {
        ASSERT_EQ(held[i]->first, i);
        ASSERT_EQ(held[i]->second, -3 * i);
        ASSERT_EQ(&held[i].Get(), addresses[i]) << i;
        ASSERT_TRUE(HeldPair(PairOf(i)) == held[i]) << i;
    }
    EXPECT_FALSE(held[1] == held[2]);
}

TEST(InternedValue, HoldersOnSeveralThreadsFindTheSameRecords)
{
    constexpr int kThreads = 4;
    std::vector<std::vector<const InternedPair*>> found(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &found] {
            // Each thread asks in its own order, so that they race on new values.
            for (int n = 0; n < kPairCount; ++n) {
                const int i = (n * (2 * t + 1) + t * 977) % kPairCount + kPairCount;
                found[t].push_back(&HeldPair(PairOf(i)).Get());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        for (int n = 0; n < kPairCount; ++n) {
            const int i = (n * (2 * t + 1) + t * 977) % kPairCount + kPairCount;
            ASSERT_EQ(found[t][n], &HeldPair(PairOf(i)).Get()) << t << " " << i;
            ASSERT_EQ(found[t][n]->first, i);
        }
    }
}
