// The node pool behind the character nodes: storage given back serves the
// next node of its size, nodes of other sizes keep theirs, and the count of
// bytes held follows every node made and deleted.
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/NodePoolStats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <signal.h>
#include <sys/mman.h>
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

// At the end of a file's open the pool gives back the room no node uses yet:
// the pages past the next node of the current block leave memory, and the
// nodes made after are sound, on into new blocks.
TEST(NodePool, SpareRoomGivenBackLeavesMemoryAndTheNextNodesComeOnAsBefore)
{
    std::vector<std::unique_ptr<CEditChar>> nodes;
    nodes.push_back(std::make_unique<CEditChar>(u'a'));
    if (node_pool::BytesInUse() == 0)
        GTEST_SKIP() << "with address checks the pool hands every node to the general heap";
    const auto stride = static_cast<std::ptrdiff_t>((sizeof(CEditChar) + 15) / 16 * 16);
    // Until a node begins a block (blocks are 2 MiB aligned) and the next
    // ones follow it (no slot freed by an earlier test), twice, with time
    // between for the block asked for at the first to be touched ahead: the
    // second is that block, in memory, and most of it lies past the node.
    constexpr std::uintptr_t kBlock = std::uintptr_t(2) << 20;
    std::size_t runStart = 0;
    for (int blocks = 0; blocks < 2 && nodes.size() < 300000;) {
        nodes.push_back(std::make_unique<CEditChar>(u'b'));
        const std::size_t at = nodes.size() - 1;
        const auto step = reinterpret_cast<const char*>(nodes[at].get()) -
            reinterpret_cast<const char*>(nodes[at - 1].get());
        if (step != stride)
            runStart = at;
        if (at - runStart == 63 && reinterpret_cast<std::uintptr_t>(nodes[runStart].get()) % kBlock == 0) {
            if (++blocks == 1)
                usleep(300000);
        }
    }
    ASSERT_EQ(nodes.size() - 1 - runStart, 63u) << "no block begun in 300,000 nodes";
    const char* last = reinterpret_cast<const char*>(nodes.back().get());
    node_pool::ReleaseSpareRoom();

    constexpr std::uintptr_t kPage = 4096;
    const auto ahead = (reinterpret_cast<std::uintptr_t>(last) + 16 * kPage) & ~(kPage - 1);
    unsigned char resident = 1;
    ASSERT_EQ(mincore(reinterpret_cast<void*>(ahead), kPage, &resident), 0);
    EXPECT_EQ(resident & 1, 0) << "a page 64 KiB past the last node stayed in memory";

    auto next = std::make_unique<CEditChar>(u'c');
    std::vector<std::unique_ptr<CEditChar>> more;
    for (int i = 0; i < 50000; ++i) // more than a block's worth
        more.push_back(std::make_unique<CEditChar>(static_cast<WCHAR>(u'A' + i % 26)));
    for (int i = 0; i < 50000; ++i) {
        const char16_t expected = static_cast<char16_t>(u'A' + i % 26);
        ASSERT_EQ(more[static_cast<size_t>(i)]->TextView(), std::u16string_view(&expected, 1)) << i;
    }
    EXPECT_EQ(next->GetText(), CStringW(u"c"));
}
