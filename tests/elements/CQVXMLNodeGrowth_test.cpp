// How a node's child list grows: appending children one at a time must not
// copy the whole list each time (a print file with one long run appends one
// character node per character). The global allocation functions of this
// test program count the allocations made while the appends run.
#include "elements/CQVXMLNode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<size_t> g_allocations{0};

void* Allocate(size_t size)
{
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }

namespace {

// Allocations made while `append` puts `count` made-beforehand children
// under one parent.
template <typename Append>
size_t AllocationsForAppending(int count, Append append)
{
    CQVXMLNode parent(1);
    std::vector<CQVXMLNode*> children;
    for (int i = 0; i < count; ++i)
        children.push_back(new CQVXMLNode(2));
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < count; ++i)
        append(parent, children[static_cast<size_t>(i)], i);
    g_counting = false;
    EXPECT_EQ(parent.GetChildCount(), count);
    return g_allocations;
}

TEST(CQVXMLNodeGrowth, ChildListsGrowGeometrically)
{
    constexpr int kChildren = 20000;
    struct Case {
        const char* name;
        void (*append)(CQVXMLNode&, CQVXMLNode*, int);
    };
    const Case cases[] = {
        {"AppendChild", [](CQVXMLNode& parent, CQVXMLNode* child, int) { parent.AppendChild(child); }},
        {"InsertChildAt the end", [](CQVXMLNode& parent, CQVXMLNode* child, int i) { parent.InsertChildAt(i, child); }},
        {"InsertChildAt the front", [](CQVXMLNode& parent, CQVXMLNode* child, int) { parent.InsertChildAt(0, child); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A list doubling its room reallocates about log2(20000) = 15 times.
        EXPECT_LT(AllocationsForAppending(kChildren, c.append), 64u);
    }
}

} // namespace
