// The shared text metrics of the nodes: one record per distinct value,
// whatever the padding after the last field holds, and a node given other
// metrics leaves the record the others share as it was.
#include "model/SharedTextMetric.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(SharedTextMetric, OneRecordPerValueAndAssignmentNeverChangesASharedRecord)
{
    TEXTMETRICA metric{};
    metric.tmHeight = 408;
    metric.tmAscent = 327;
    metric.tmCharSet = 128;
    TEXTMETRICA padded;
    std::memset(&padded, 0xA5, sizeof padded); // padding as a stack may leave it
    std::memcpy(&padded, &metric, offsetof(TEXTMETRICA, tmCharSet) + 1);

    SharedTextMetric a = metric;
    const SharedTextMetric b = padded;
    EXPECT_EQ(&a.Get(), &b.Get());
    EXPECT_EQ(b->tmAscent, 327);
    EXPECT_EQ(b->tmCharSet, 128);

    TEXTMETRICA other = metric;
    other.tmCharSet = 0; // the last field counts
    a = other;
    EXPECT_NE(&a.Get(), &b.Get());
    EXPECT_EQ(a->tmCharSet, 0);
    EXPECT_EQ(b->tmCharSet, 128);
    EXPECT_EQ(SharedTextMetric(metric)->tmCharSet, 128);

    // All zero, as a node starts.
    EXPECT_EQ(SharedTextMetric()->tmHeight, 0);
    EXPECT_TRUE(SharedTextMetric(TEXTMETRICA{}) == SharedTextMetric());
}
