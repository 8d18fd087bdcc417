// The node pool behind the character nodes: storage given back serves the
// next node of its size, nodes of other sizes keep theirs, and the count of
// bytes held follows every node made and deleted.
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/NodePoolStats.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

TEST(NodePool, StorageGivenBackServesTheNextNodeOfItsSizeAndTheCountFollows)
{
    const size_t before = node_pool::BytesInUse();
    auto* first = new CEditChar(u'a');
    std::unique_ptr<CQVXMLNode> lineEnd(new CEditCR); // deleted through its base
    if (node_pool::BytesInUse() == before) {
        delete first;
        GTEST_SKIP() << "with address checks the pool hands every node to the general heap";
    }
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

// The next block is prepared on a thread of the process that asked for it;
// a process forked just then has no such thread and must not wait for it.
TEST(NodePool, AProcessForkedWhileABlockIsPreparedMakesNodesPastIt)
{
    std::vector<std::unique_ptr<CEditChar>> nodes;
    nodes.push_back(std::make_unique<CEditChar>(u'a'));
    const auto stride = static_cast<std::ptrdiff_t>((sizeof(CEditChar) + 15) / 16 * 16);
    // Until a node lands outside its predecessor's block: the pool has just
    // begun a block and asked for the next one.
    for (int i = 0; i < 100000; ++i) {
        nodes.push_back(std::make_unique<CEditChar>(u'b'));
        const auto step = reinterpret_cast<const char*>(nodes.back().get()) -
            reinterpret_cast<const char*>(nodes[nodes.size() - 2].get());
        if (step != stride)
            break;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // More than two blocks' worth, made and freed.
        std::vector<std::unique_ptr<CEditChar>> more;
        for (int i = 0; i < 10000; ++i)
            more.push_back(std::make_unique<CEditChar>(u'c'));
        _exit(more.back()->GetText() == CStringW(u"c") ? 0 : 1);
    }
    int status = -1;
    for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; ++waited) {
        if (waited == 6000) { // 30 s of 5 ms waits
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            FAIL() << "the forked process made no nodes within 30 s";
        }
        usleep(5000);
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
