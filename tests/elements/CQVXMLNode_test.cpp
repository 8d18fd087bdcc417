#include "elements/CQVXMLNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace cqvxml_node_tests {

namespace {

constexpr DWORD kTextLineEnd = 0x11001002;

// root(1)
//  +- a(2): a1(0x21), a2(0x22)
//  +- b(3): b1(0x31)
//  +- c(4)
class NodeTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = std::make_unique<CQVXMLNode>(1);
        a = Add(root.get(), 2);
        a1 = Add(a, 0x21);
        a2 = Add(a, 0x22);
        b = Add(root.get(), 3);
        b1 = Add(b, 0x31);
        c = Add(root.get(), 4);
    }

    static CQVXMLNode* Add(CQVXMLNode* parent, DWORD kind)
    {
        auto* node = new CQVXMLNode(kind);
        parent->AppendChild(node);
        return node;
    }

    std::unique_ptr<CQVXMLNode> root;
    CQVXMLNode *a, *a1, *a2, *b, *b1, *c;
};

std::u16string Text(const CStringW& s)
{
    return std::u16string(s.View());
}

TEST(CQVXMLNodeTest, NewNodeHasItsDefaults)
{
    for (DWORD kind : {0u, 0xc22u, 0x11001002u}) {
        CQVXMLNode node(kind);
        EXPECT_EQ(node.m_nKind, kind);
        EXPECT_EQ(node.Reserved(), 1);
        EXPECT_EQ(node.m_bBlankText, 0);
        EXPECT_EQ(node.m_nIdPartType, 0);
        EXPECT_EQ(node.m_nPartType, 0);
        EXPECT_TRUE(node.GetText().IsEmpty());
        EXPECT_EQ(node.GetChildCount(), 0);
        EXPECT_EQ(node.GetParent(), nullptr);
        EXPECT_TRUE(node.Attributes().IsEmpty());
    }
    EXPECT_EQ(CQVXMLNode().m_nKind, 0u);
    EXPECT_EQ(CQVXMLNode().GetRuntimeClass(), RUNTIME_CLASS(CQVXMLNode));
}

TEST(CQVXMLNodeTest, TextSettersComputeTheBlankFlag)
{
    struct Case {
        const char16_t* text;
        LONG blank;
    };
    const Case cases[] = {
        {u"   ", 1}, {u"", 1}, {u" ", 1}, {u" a ", 0}, {u"\t", 0}, {u"\u3000", 0}, {u"x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.text).size());
        CQVXMLNode byString, byWide;
        byString.SetText(CStringW(c.text));
        EXPECT_EQ(byString.m_bBlankText, c.blank);
        EXPECT_EQ(byWide.SetTextW(c.text), c.blank);
        EXPECT_EQ(byWide.m_bBlankText, c.blank);
        EXPECT_EQ(Text(byWide.GetText()), c.text);
    }

    CQVXMLNode node;
    node.SetTextW(nullptr);
    EXPECT_TRUE(node.GetText().IsEmpty());
    EXPECT_EQ(node.m_bBlankText, 1);
    node.SetTextChar(u'x');
    EXPECT_EQ(Text(node.GetText()), u"x");
    EXPECT_EQ(node.m_bBlankText, 0);
    node.SetTextChar(u' ');
    EXPECT_EQ(node.m_bBlankText, 1);

    // Setting a node's own text again keeps it.
    node.SetTextW(u"some longer text");
    node.SetText(node.GetText());
    EXPECT_EQ(Text(node.GetText()), u"some longer text");
    EXPECT_EQ(node.SetTextW(node.GetText()), 0);
    EXPECT_EQ(Text(node.GetText()), u"some longer text");
}

TEST(CQVXMLNodeTest, AttributesGoWithTheirNode)
{
    // Nodes made one after the other mostly take the place of the one
    // freed before: none may find the attributes of another.
    for (int round = 0; round < 8; ++round) {
        auto node = std::make_unique<CQVXMLNode>(1);
        EXPECT_TRUE(node->Attributes().IsEmpty());
        node->SetAttribute(u"id", u"gai0011");
        node->SetAttribute(round % 2 ? u"space" : u"id", u"preserve");
        CStringW value;
        ASSERT_TRUE(node->Attributes().Lookup(u"id", value));
        EXPECT_EQ(Text(value), round % 2 ? u"gai0011" : u"preserve");
        EXPECT_EQ(node->Attributes().GetCount(), round % 2 ? 2 : 1);
    }
}

TEST(CQVXMLNodeTest, NullReceiversGiveTheDocumentedResults)
{
    CQVXMLNode* none = nullptr;
    CQVXMLNode child(7);

    EXPECT_EQ(CQVXMLNode::AppendChild(none, &child), -1);
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_EQ(CQVXMLNode::SetTextW(none, u"x"), 0);
    EXPECT_EQ(CQVXMLNode::GetIndexInParent(none), -1);
    EXPECT_EQ(CQVXMLNode::GetRoot(none), nullptr);
    EXPECT_EQ(CQVXMLNode::FindAncestorByKind(none, 7, TRUE), nullptr);
    EXPECT_EQ(CQVXMLNode::FindAncestorByMask(none, 7, TRUE), nullptr);
    EXPECT_EQ(CQVXMLNode::HasChild(none, &child), 0);
    EXPECT_EQ(CQVXMLNode::IsAncestorOf(none, &child), 0);
    // The ones without a result do nothing.
    CQVXMLNode::SetText(none, CStringW(u"x"));
    CQVXMLNode::SetTextChar(none, u'x');
    CQVXMLNode::InsertChildAt(none, 0, &child);
    CQVXMLNode::RemoveChildrenAt(none, 0, 1);
    CQVXMLNode::RemoveChild(none, &child);
    CQVXMLNode::RemoveAllChildren(none);
    CQVXMLNode::Detach(none);
    CQVXMLNode::DetachAndDelete(none);
    EXPECT_EQ(child.GetParent(), nullptr);
}

TEST_F(NodeTree, StaticFormsActOnARealNode)
{
    EXPECT_EQ(CQVXMLNode::GetIndexInParent(b), 1);
    EXPECT_EQ(CQVXMLNode::GetRoot(b1), root.get());
    EXPECT_EQ(CQVXMLNode::HasChild(root.get(), c), 1);
    EXPECT_EQ(CQVXMLNode::AppendChild(c, new CQVXMLNode(0x41)), 0);
    EXPECT_EQ(c->GetChildCount(), 1);
}

TEST_F(NodeTree, AppendChildReturnsTheFormerCountAndSetsTheParent)
{
    auto* d = new CQVXMLNode(5);
    EXPECT_EQ(root->AppendChild(d), 3);
    EXPECT_EQ(d->GetParent(), root.get());
    EXPECT_EQ(root->GetLastChild(), d);
    EXPECT_EQ(d->GetIndexInParent(), 3);
    EXPECT_EQ(root->GetIndexInParent(), 0);
}

TEST_F(NodeTree, AppendChildRefusesNullSelfAndAncestors)
{
    EXPECT_EQ(a->AppendChild(nullptr), -1);
    EXPECT_EQ(a->AppendChild(a), -1);
    EXPECT_EQ(a1->AppendChild(root.get()), -1);
    EXPECT_EQ(a1->AppendChild(a), -1);
    EXPECT_EQ(a->GetChildCount(), 2);
    EXPECT_EQ(a->GetParent(), root.get());
    EXPECT_EQ(root->GetParent(), nullptr);
}

TEST_F(NodeTree, AppendingANodeOfAnotherParentMovesIt)
{
    EXPECT_EQ(c->AppendChild(a1), 0);
    EXPECT_EQ(a1->GetParent(), c);
    EXPECT_EQ(a->GetChildCount(), 1);
    EXPECT_EQ(a->GetFirstChild(), a2);
    // Within the same parent: moved to the end.
    EXPECT_EQ(root->AppendChild(a), 2);
    EXPECT_EQ(root->GetChildAt(0), b);
    EXPECT_EQ(root->GetLastChild(), a);
}

TEST_F(NodeTree, InsertChildAtAndInsertBefore)
{
    auto* x = new CQVXMLNode(0x50);
    root->InsertChildAt(1, x);
    EXPECT_EQ(root->GetChildAt(1), x);
    EXPECT_EQ(x->GetParent(), root.get());

    // Indexes outside the array are clamped to its ends.
    auto* first = new CQVXMLNode(0x51);
    auto* last = new CQVXMLNode(0x52);
    root->InsertChildAt(-5, first);
    root->InsertChildAt(99, last);
    EXPECT_EQ(root->GetFirstChild(), first);
    EXPECT_EQ(root->GetLastChild(), last);

    auto* y = new CQVXMLNode(0x53);
    b1->InsertBefore(y);
    EXPECT_EQ(b->GetChildAt(0), y);
    EXPECT_EQ(b->GetChildAt(1), b1);

    // A sibling moved before this node lands just before it.
    c->InsertBefore(a);
    EXPECT_EQ(a->GetNextSibling(), c);

    // Without a parent nothing happens; the caller keeps the node.
    CQVXMLNode orphan;
    CQVXMLNode kept;
    orphan.InsertBefore(&kept);
    EXPECT_EQ(kept.GetParent(), nullptr);
}

TEST_F(NodeTree, RemovalKeepsChildrenAliveWithoutParents)
{
    std::unique_ptr<CQVXMLNode> removed(b);
    root->RemoveChild(b);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(root->IndexOfChild(b), -1);
    EXPECT_EQ(b->GetChildCount(), 1); // its own subtree stays

    root->RemoveChild(b); // no longer a child: nothing
    EXPECT_EQ(root->GetChildCount(), 2);

    std::unique_ptr<CQVXMLNode> ownedA(a), ownedC(c);
    root->RemoveAllChildren();
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(c->GetParent(), nullptr);
}

TEST_F(NodeTree, RemoveChildrenAtTakesOnlyWholeRangesInside)
{
    struct Case {
        int index, count;
        int remaining;
    };
    const Case cases[] = {
        {3, 1, 3}, {-1, 1, 3}, {2, 2, 3}, {0, 0, 3}, {0, -1, 3}, {1, 2, 1},
    };
    for (const Case& cs : cases) {
        SetUp();
        SCOPED_TRACE(cs.index * 10 + cs.count);
        std::vector<CQVXMLNode*> before{a, b, c};
        root->RemoveChildrenAt(cs.index, cs.count);
        EXPECT_EQ(root->GetChildCount(), cs.remaining);
        for (CQVXMLNode* child : before) {
            if (child->GetParent() == nullptr)
                delete child;
        }
    }
}

TEST_F(NodeTree, DeletingChildren)
{
    root->DeleteChildAt(1);
    EXPECT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(root->GetChildAt(1), c);
    root->DeleteChildAt(5); // outside: nothing
    root->DeleteChildAt(-1);
    EXPECT_EQ(root->GetChildCount(), 2);

    a1->DetachAndDelete();
    EXPECT_EQ(a->GetChildCount(), 1);
    EXPECT_EQ(a->GetFirstChild(), a2);

    root->DeleteAllChildren();
    EXPECT_EQ(root->GetChildCount(), 0);
}

TEST_F(NodeTree, DeletingANodeStillInATreeTakesItOutFirst)
{
    delete a2;
    EXPECT_EQ(a->GetChildCount(), 1);
    EXPECT_EQ(a->GetLastChild(), a1);
}

TEST_F(NodeTree, DetachHandsTheSubtreeToTheCaller)
{
    a->Detach();
    std::unique_ptr<CQVXMLNode> owned(a);
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(root->GetFirstChild(), b);
    EXPECT_EQ(a1->GetRoot(), a);
    a->Detach(); // no parent: nothing
    EXPECT_EQ(a->GetChildCount(), 2);
}

TEST_F(NodeTree, SiblingsAndDocumentOrderSteps)
{
    struct Case {
        const char* name;
        CQVXMLNode* node;
        CQVXMLNode* next;
        CQVXMLNode* prev;
        CQVXMLNode* nextInOrder;
        CQVXMLNode* prevInOrder;
    };
    const Case cases[] = {
        {"root", root.get(), nullptr, nullptr, nullptr, nullptr},
        {"a", a, b, nullptr, b, nullptr},
        {"a1", a1, a2, nullptr, a2, nullptr},
        // The last child of a: the first child of a's next sibling.
        {"a2", a2, nullptr, a1, b1, a1},
        // The first child of b: the last child of b's previous sibling.
        {"b1", b1, nullptr, nullptr, nullptr, a2},
        {"c", c, nullptr, b, nullptr, b},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        EXPECT_EQ(cs.node->GetNextSibling(), cs.next);
        EXPECT_EQ(cs.node->GetPrevSibling(), cs.prev);
        EXPECT_EQ(cs.node->GetNextInOrder(), cs.nextInOrder);
        EXPECT_EQ(cs.node->GetPrevInOrder(), cs.prevInOrder);
    }
}

TEST_F(NodeTree, SearchesUpAndDown)
{
    EXPECT_EQ(a1->FindAncestorByKind(2, FALSE), a);
    EXPECT_EQ(a1->FindAncestorByKind(0x21, FALSE), nullptr);
    EXPECT_EQ(a1->FindAncestorByKind(0x21, TRUE), a1);
    EXPECT_EQ(root->FindAncestorByKind(1, FALSE), nullptr);
    EXPECT_EQ(b1->FindAncestorByMask(0x1, FALSE), b); // 3 has bit 1
    EXPECT_EQ(b1->FindAncestorByMask(0x10, TRUE), b1);
    EXPECT_EQ(b1->FindAncestorByMask(0x8, TRUE), nullptr);

    EXPECT_EQ(root->FindDescendantByKind(1), root.get());
    EXPECT_EQ(root->FindDescendantByKind(0x31), b1);
    EXPECT_EQ(root->FindDescendantByKind(0x99), nullptr);
    // Pre-order: a's children come before b.
    EXPECT_EQ(root->FindDescendantByMask(0x20), a1);
    EXPECT_EQ(a->FindDescendantByMask(0x30), a1);

    EXPECT_TRUE(root->IsAncestorOf(b1));
    EXPECT_TRUE(a->IsAncestorOf(a2));
    EXPECT_FALSE(a->IsAncestorOf(b1));
    EXPECT_FALSE(a->IsAncestorOf(a));
    EXPECT_FALSE(a->IsAncestorOf(nullptr));
    EXPECT_TRUE(root->HasChild(c));
    EXPECT_FALSE(root->HasChild(a1));
    EXPECT_FALSE(root->HasChild(nullptr));
}

TEST_F(NodeTree, SetPartTypeRecursiveReachesEveryDescendant)
{
    a->m_nPartType = 2;
    a->SetPartTypeRecursive();
    EXPECT_EQ(a1->m_nPartType, 2);
    EXPECT_EQ(a2->m_nPartType, 2);
    EXPECT_EQ(b1->m_nPartType, 0);
    root->m_nPartType = 9;
    root->SetPartTypeRecursive();
    for (CQVXMLNode* node : {a, a1, a2, b, b1, c})
        EXPECT_EQ(node->m_nPartType, 9);
}

TEST(CQVXMLNodeTest, SubtreeTextTurnsOnlyTextLineEndsIntoCrLf)
{
    CQVXMLNode paragraph(0x20001002);
    for (const char16_t* t : {u"a", u"b"}) {
        auto* ch = new CQVXMLNode(0x01001001);
        ch->SetTextW(t);
        paragraph.AppendChild(ch);
    }
    auto* lineEnd = new CQVXMLNode(kTextLineEnd);
    lineEnd->SetTextW(u"ignored");
    paragraph.AppendChild(lineEnd);
    auto* nested = new CQVXMLNode(0x20001003);
    nested->SetTextW(u"c");
    auto* inner = new CQVXMLNode(0x01001001);
    inner->SetTextW(u"d");
    nested->AppendChild(inner);
    // A formula line end contributes its own (here empty) text.
    nested->AppendChild(new CQVXMLNode(0x13001021));
    paragraph.AppendChild(nested);

    CStringW out(u"old");
    paragraph.GetSubtreeText(out);
    EXPECT_EQ(Text(out), u"ab\r\ncd");

    lineEnd->GetSubtreeText(out);
    EXPECT_EQ(Text(out), u"\r\n");
}

} // namespace

TEST(CQVXMLNodeTest, AttributeMapCopiesAreIndependentAndEmptyAfterRemoveAll)
{
    CAttributeMap empty;
    CAttributeMap emptyCopy(empty);
    EXPECT_TRUE(emptyCopy.IsEmpty());
    CStringW value;
    EXPECT_FALSE(emptyCopy.Lookup(u"id", value));

    CAttributeMap map;
    map.SetAt(u"id", u"gai0011");
    map.SetAt(u"id", u"gai0012"); // a later value replaces the earlier
    CAttributeMap copy(map);
    CAttributeMap assigned;
    assigned = map;
    map.SetAt(u"id", u"changed");
    map.SetAt(u"class", u"x");
    for (const CAttributeMap* m : {&copy, &assigned}) {
        EXPECT_EQ(m->GetCount(), 1);
        ASSERT_TRUE(m->Lookup(u"id", value));
        EXPECT_TRUE(value == u"gai0012");
    }
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_FALSE(map.Lookup(u"id", value));
    map.SetAt(u"id", u"again");
    EXPECT_EQ(map.GetCount(), 1);
    assigned = empty;
    EXPECT_TRUE(assigned.IsEmpty());
}

} // namespace cqvxml_node_tests
