#include "elements/CFoNode.h"
#include "elements/CQVXMLNode.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace cqvxml_node_archive_tests {

namespace {

using Bytes = std::vector<BYTE>;

// A node class whose archive form has one more integer after the node's
// own, to copy between classes whose forms differ.
class CExtraFieldNode : public CQVXMLNode {
    DECLARE_SERIAL(CExtraFieldNode)
public:
    void Serialize(CArchive& ar) override
    {
        CQVXMLNode::Serialize(ar);
        if (ar.IsStoring())
            ar << m_nExtra;
        else
            ar >> m_nExtra;
    }
    LONG m_nExtra = 0;
};

IMPLEMENT_SERIAL(CExtraFieldNode, CQVXMLNode, 1)

std::u16string Text(const CStringW& s)
{
    return std::u16string(s.View());
}

Bytes StoreObject(const CObject* object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(object);
    ar.Close();
    return file.Detach();
}

std::unique_ptr<CQVXMLNode> LoadNode(const Bytes& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return std::unique_ptr<CQVXMLNode>(
        static_cast<CQVXMLNode*>(ar.ReadObject(RUNTIME_CLASS(CQVXMLNode))));
}

CQVXMLNode* AddChild(CQVXMLNode* parent, DWORD kind, const char16_t* text)
{
    auto* node = new CQVXMLNode(kind);
    node->SetTextW(text);
    parent->AppendChild(node);
    return node;
}

// Three levels: root "R" with children "A" (with "A1", "A2") and "B".
std::unique_ptr<CQVXMLNode> MakeTree()
{
    auto root = std::make_unique<CQVXMLNode>(0xc21);
    root->SetTextW(u"R");
    root->SetReserved(7);
    root->m_nIdPartType = 3;
    root->m_nPartType = -1;
    root->SetAttribute(CStringW(u"id"), CStringW(u"gai0011"));
    CQVXMLNode* a = AddChild(root.get(), 0xc22, u"A");
    // Numbers beyond the byte a node holds them in are carried whole.
    CQVXMLNode* wide = AddChild(a, 0xc23, u"A1");
    wide->SetReserved(-70000);
    wide->m_bBlankText = 300;
    wide->m_nIdPartType = -128;
    wide->m_nPartType = 2147483647;
    AddChild(a, 0x403, u"  ");
    AddChild(root.get(), 0x201, u"B");
    return root;
}

void ExpectSameTree(const CQVXMLNode& expected, const CQVXMLNode& actual)
{
    EXPECT_EQ(Text(actual.GetText()), Text(expected.GetText()));
    EXPECT_EQ(actual.m_nKind, expected.m_nKind);
    EXPECT_EQ(actual.Reserved(), expected.Reserved());
    EXPECT_EQ(actual.m_bBlankText, expected.m_bBlankText);
    EXPECT_EQ(actual.m_nIdPartType, expected.m_nIdPartType);
    EXPECT_EQ(actual.m_nPartType, expected.m_nPartType);
    ASSERT_EQ(actual.GetChildCount(), expected.GetChildCount());
    for (int i = 0; i < expected.GetChildCount(); ++i) {
        EXPECT_EQ(actual.GetChildAt(i)->GetParent(), &actual);
        ExpectSameTree(*expected.GetChildAt(i), *actual.GetChildAt(i));
    }
}

void AppendLong(Bytes& bytes, DWORD value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(BYTE(value >> (8 * i)));
}

void AppendWord(Bytes& bytes, WORD value)
{
    bytes.push_back(BYTE(value));
    bytes.push_back(BYTE(value >> 8));
}

// The stored form of a leaf node (no children) with a one-unit text.
constexpr size_t kLeafFormSize = 4 + 4 + 6 * 4;

// A root "R" with two leaf children "A" and "B", stored, with the last child
// (its class tag and form) cut off so that a test can append something else.
Bytes TwoLeavesWithoutTheLast()
{
    CQVXMLNode root(1);
    AddChild(&root, 2, u"A");
    AddChild(&root, 3, u"B");
    Bytes bytes = StoreObject(&root);
    bytes.resize(bytes.size() - (2 + kLeafFormSize));
    return bytes;
}

TEST(CQVXMLNodeArchiveTest, RoundTripKeepsTheTreeAndTheBytes)
{
    const auto tree = MakeTree();
    const Bytes first = StoreObject(tree.get());
    const auto loaded = LoadNode(first);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetRuntimeClass(), RUNTIME_CLASS(CQVXMLNode));
    ExpectSameTree(*tree, *loaded);
    EXPECT_EQ(loaded->GetParent(), nullptr);
    EXPECT_TRUE(loaded->Attributes().IsEmpty());
    EXPECT_EQ(StoreObject(loaded.get()), first);
}

TEST(CQVXMLNodeArchiveTest, StoredFormByHand)
{
    CQVXMLNode root(0x12345678);
    root.SetTextW(u"R");
    root.m_nPartType = 2;
    AddChild(&root, 0xc22, u"");
    AddChild(&root, 0x201, u"");
    const Bytes bytes = StoreObject(&root);

    Bytes expected;
    AppendWord(expected, 0xFFFF); // new class
    AppendWord(expected, 1);      // schema
    AppendWord(expected, 10);     // name length
    for (char c : std::string("CQVXMLNode"))
        expected.push_back(BYTE(c));
    AppendLong(expected, 4); // text: byte count 2 x length + 2
    AppendWord(expected, u'R');
    AppendWord(expected, 0);
    AppendLong(expected, 0x12345678); // kind
    AppendLong(expected, 1);          // reserved flag
    AppendLong(expected, 0);          // blank flag
    AppendLong(expected, 0);          // id part type
    AppendLong(expected, 2);          // part type
    AppendLong(expected, 2);          // child count
    for (DWORD kind : {0xc22u, 0x201u}) {
        AppendWord(expected, 0x8001); // the class stored before
        AppendLong(expected, 2);      // empty text
        AppendWord(expected, 0);
        AppendLong(expected, kind);
        AppendLong(expected, 1);
        AppendLong(expected, 1); // an empty text is blank
        AppendLong(expected, 0);
        AppendLong(expected, 0);
        AppendLong(expected, 0);
    }
    EXPECT_EQ(bytes, expected);
}

TEST(CQVXMLNodeArchiveTest, ElementObjectsComeBackAsPlainNodes)
{
    CFoFlow flow;
    flow.SetTextW(u"t");
    flow.AppendChild(new CFoBlock);
    const auto loaded = LoadNode(StoreObject(&flow));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetRuntimeClass(), RUNTIME_CLASS(CQVXMLNode));
    EXPECT_EQ(dynamic_cast<CFoFlow*>(loaded.get()), nullptr);
    EXPECT_EQ(loaded->m_nKind, 0xc11u);
    ASSERT_EQ(loaded->GetChildCount(), 1);
    EXPECT_EQ(loaded->GetFirstChild()->m_nKind, 0xc22u);
}

TEST(CQVXMLNodeArchiveTest, EveryTruncationFailsCleanly)
{
    const Bytes full = StoreObject(MakeTree().get());
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes truncated(full.begin(), full.begin() + cut);
        EXPECT_THROW(LoadNode(truncated), CArchiveException);
    }
}

TEST(CQVXMLNodeArchiveTest, MalformedChildrenAreRefused)
{
    struct Case {
        const char* name;
        Bytes tail; // appended in place of the second child
    };
    Bytes backToFirstChild, backToRoot, nullChild, foreignClass;
    AppendWord(backToFirstChild, 3); // objects: root 2, first child 3
    AppendWord(backToRoot, 2);
    AppendWord(nullChild, 0);
    {
        CStringW text(u"x");
        foreignClass = StoreObject(&text);
    }
    const Case cases[] = {
        {"back-reference to the first child", backToFirstChild},
        {"back-reference to the root", backToRoot},
        {"null child", nullChild},
        {"child of another class", foreignClass},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        Bytes bytes = TwoLeavesWithoutTheLast();
        bytes.insert(bytes.end(), cs.tail.begin(), cs.tail.end());
        EXPECT_THROW(LoadNode(bytes), CArchiveException);
    }
}

TEST(CQVXMLNodeArchiveTest, HugeChildCountFailsBeforeAllocating)
{
    CQVXMLNode root(1);
    AddChild(&root, 2, u"A");
    Bytes bytes = StoreObject(&root);
    // The root's child count stands just before the child's two-byte tag.
    const size_t countAt = bytes.size() - kLeafFormSize - 2 - 4;
    ASSERT_EQ(bytes[countAt], 1);
    for (DWORD count : {0x7FFFFFFFu, 0xFFFFFFFFu, 2u}) {
        SCOPED_TRACE(count);
        Bytes patched = bytes;
        std::memcpy(&patched[countAt], &count, 4);
        EXPECT_THROW(LoadNode(patched), CArchiveException);
    }
}

TEST(CQVXMLNodeArchiveTest, AFailedLoadLeavesTheNodeAsItWas)
{
    const Bytes full = StoreObject(MakeTree().get());
    // Cut inside the root's last child.
    const Bytes truncated(full.begin(), full.end() - 5);

    CQVXMLNode target(0x99);
    target.SetTextW(u"keep");
    CQVXMLNode* child = AddChild(&target, 0x98, u"child");
    CMemFile file(truncated.data(), static_cast<UINT>(truncated.size()));
    CArchive ar(&file, CArchive::load);
    ASSERT_EQ(ar.ReadClass(RUNTIME_CLASS(CQVXMLNode)), RUNTIME_CLASS(CQVXMLNode));
    // The root's own fields and first child read fine before the failure.
    EXPECT_THROW(target.Serialize(ar), CArchiveException);
    EXPECT_EQ(Text(target.GetText()), u"keep");
    EXPECT_EQ(target.m_nKind, 0x99u);
    EXPECT_EQ(target.m_nPartType, 0);
    ASSERT_EQ(target.GetChildCount(), 1);
    EXPECT_EQ(target.GetFirstChild(), child);
}

TEST(CQVXMLNodeArchiveTest, CopyToAppendsACopyAfterTheTargetsChildren)
{
    const auto source = MakeTree();
    CQVXMLNode target(5);
    CQVXMLNode* own = AddChild(&target, 6, u"own");

    EXPECT_TRUE(source->CopyTo(&target));
    ASSERT_EQ(target.GetChildCount(), 3);
    EXPECT_EQ(target.GetFirstChild(), own);
    EXPECT_EQ(target.m_nKind, source->m_nKind);
    EXPECT_EQ(Text(target.GetText()), u"R");
    ExpectSameTree(*source->GetChildAt(0), *target.GetChildAt(1));
    ExpectSameTree(*source->GetChildAt(1), *target.GetChildAt(2));
    EXPECT_EQ(target.GetChildAt(1)->GetParent(), &target);
    // The source is untouched.
    EXPECT_EQ(source->GetChildCount(), 2);
}

TEST(CQVXMLNodeArchiveTest, FailedCopyLeavesTheTargetUnchanged)
{
    const auto plainSource = MakeTree();
    CExtraFieldNode extraSource;
    AddChild(&extraSource, 2, u"A");

    struct Case {
        const char* name;
        const CQVXMLNode* source;
        std::unique_ptr<CQVXMLNode> target;
    };
    Case cases[] = {
        // The target's form reads more than the source wrote.
        {"plain into extra", plainSource.get(), std::make_unique<CExtraFieldNode>()},
        // The target's form leaves bytes unread.
        {"extra into plain", &extraSource, std::make_unique<CQVXMLNode>()},
    };
    for (Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        CQVXMLNode& target = *cs.target;
        target.m_nKind = 0x77;
        target.SetTextW(u"keep");
        CQVXMLNode* own = AddChild(&target, 6, u"own");
        EXPECT_FALSE(cs.source->CopyTo(&target));
        EXPECT_EQ(target.m_nKind, 0x77u);
        EXPECT_EQ(Text(target.GetText()), u"keep");
        ASSERT_EQ(target.GetChildCount(), 1);
        EXPECT_EQ(target.GetFirstChild(), own);
    }
    EXPECT_FALSE(plainSource->CopyTo(nullptr));
}

TEST(CQVXMLNodeArchiveTest, CopyBetweenNodesOfTheSameDerivedClass)
{
    CExtraFieldNode source, target;
    source.m_nExtra = 42;
    AddChild(&source, 2, u"A");
    EXPECT_TRUE(source.CopyTo(&target));
    EXPECT_EQ(target.m_nExtra, 42);
    EXPECT_EQ(target.GetChildCount(), 1);
}

} // namespace

} // namespace cqvxml_node_archive_tests
