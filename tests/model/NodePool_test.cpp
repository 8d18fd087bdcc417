// The node pool behind the character nodes: storage given back serves the
// next node of its size, nodes of other sizes keep theirs, and the count of
// bytes held follows every node made and deleted.
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/NodePoolStats.h"

#include <gtest/gtest.h>

#include <memory>

TEST(NodePool, StorageGivenBackServesTheNextNodeOfItsSizeAndTheCountFollows)
{
    const size_t before = node_pool::BytesInUse();
    auto* first = new CEditChar(u'a');
    std::unique_ptr<CQVXMLNode> lineEnd(new CEditCR); // deleted through its base
    if (node_pool::BytesInUse() == before)
        GTEST_SKIP() << "with address checks the pool hands every node to the general heap";
    EXPECT_GE(node_pool::BytesInUse() - before, sizeof(CEditChar) + sizeof(CEditCR));

    void* const storage = first;
    delete first;
    auto* second = new CEditChar(u'b');
    EXPECT_EQ(static_cast<void*>(second), storage);
    EXPECT_NE(static_cast<void*>(second), static_cast<void*>(lineEnd.get()));
    EXPECT_EQ(second->GetText(), CStringW(u"b"));
    EXPECT_EQ(lineEnd->m_nKind, CEditCR().m_nKind);

    delete second;
    lineEnd.reset();
    EXPECT_EQ(node_pool::BytesInUse(), before);
}
