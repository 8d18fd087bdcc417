#include "platform/Archive.h"
#include "platform/Collections.h"
#include "platform/Exceptions.h"
#include "platform/File.h"
#include "platform/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace archive_tests {

namespace {

// A small serialisable object that can hold other objects, like a node tree.
class CTestItem : public CObject {
    DECLARE_SERIAL(CTestItem)
public:
    CTestItem() { ++s_alive; }
    explicit CTestItem(LONG v) : value(v) { ++s_alive; }
    ~CTestItem() override
    {
        --s_alive;
        delete child;
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << value;
            ar.WriteObject(child);
        } else {
            ar >> value;
            child = static_cast<CTestItem*>(ar.ReadOwnedObject(RUNTIME_CLASS(CTestItem)));
        }
    }
    LONG value = 0;
    CTestItem* child = nullptr;
    static int s_alive;
};
int CTestItem::s_alive = 0;
IMPLEMENT_SERIAL(CTestItem, CObject, 3)

class COtherItem : public CObject {
    DECLARE_SERIAL(COtherItem)
};
IMPLEMENT_SERIAL(COtherItem, CObject, 1)

using Bytes = std::vector<BYTE>;

Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return file.Detach();
}

void Load(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    try {
        Load(bytes, read);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Bytes kNewClassHeader = {0xFF, 0xFF, 0x03, 0x00, 0x09, 0x00, 'C', 'T', 'e', 's', 't', 'I', 't', 'e', 'm'};

} // namespace

TEST(Archive, IntegersAreLittleEndian)
{
    const Bytes bytes = Store([](CArchive& ar) { ar << BYTE(1) << WORD(0x0203) << LONG(-2) << DWORD(0x04050607); });
    EXPECT_EQ(bytes, (Bytes{1, 3, 2, 0xFE, 0xFF, 0xFF, 0xFF, 7, 6, 5, 4}));
    Load(bytes, [](CArchive& ar) {
        BYTE b;
        WORD w;
        LONG l;
        DWORD d;
        ar >> b >> w >> l >> d;
        EXPECT_EQ(b, 1);
        EXPECT_EQ(w, 0x0203);
        EXPECT_EQ(l, -2);
        EXPECT_EQ(d, 0x04050607u);
        EXPECT_THROW(ar >> b, CArchiveException);
    });
}

TEST(Archive, ObjectGraphUsesTheFrameworkTags)
{
    CTestItem second(7);
    CTestItem first(5);
    const Bytes bytes = Store([&](CArchive& ar) {
        ar.WriteObject(&first);
        ar.WriteObject(&second);
        ar.WriteObject(&first); // second time: a reference
        ar.WriteObject(nullptr);
    });
    const Bytes expected = Concat({kNewClassHeader,
                                   {5, 0, 0, 0, 0, 0},            // value, null child
                                   {0x01, 0x80, 7, 0, 0, 0, 0, 0}, // class index 1, value, null child
                                   {0x02, 0x00},                   // first object is index 2
                                   {0x00, 0x00}});
    EXPECT_EQ(bytes, expected);

    Load(bytes, [](CArchive& ar) {
        std::unique_ptr<CObject> a(ar.ReadObject(RUNTIME_CLASS(CTestItem)));
        std::unique_ptr<CObject> b(ar.ReadObject(RUNTIME_CLASS(CTestItem)));
        CObject* again = ar.ReadObject(nullptr);
        EXPECT_EQ(again, a.get());
        EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
        EXPECT_EQ(static_cast<CTestItem*>(b.get())->value, 7);
    });
}

TEST(Archive, NestedObjectsRoundTrip)
{
    CTestItem root(1);
    root.child = new CTestItem(2);
    root.child->child = new CTestItem(3);
    const Bytes bytes = Store([&](CArchive& ar) { ar.WriteObject(&root); });
    Load(bytes, [&](CArchive& ar) {
        std::unique_ptr<CTestItem> loaded(static_cast<CTestItem*>(ar.ReadOwnedObject(RUNTIME_CLASS(CTestItem))));
        ASSERT_TRUE(loaded && loaded->child && loaded->child->child);
        EXPECT_EQ(loaded->child->child->value, 3);
        EXPECT_EQ(Store([&](CArchive& out) { out.WriteObject(loaded.get()); }), bytes);
    });
}

TEST(Archive, MalformedObjectDataFailsWithTheRightCause)
{
    auto readItem = [](CArchive& ar) { delete ar.ReadOwnedObject(RUNTIME_CLASS(CTestItem)); };
    struct Case {
        const char* what;
        Bytes data;
        int cause;
    } cases[] = {
        {"unknown class", {0xFF, 0xFF, 1, 0, 3, 0, 'C', 'Z', 'Z'}, CArchiveException::badClass},
        {"other class than expected", {0xFF, 0xFF, 1, 0, 10, 0, 'C', 'O', 't', 'h', 'e', 'r', 'I', 't', 'e', 'm'},
         CArchiveException::badClass},
        {"wrong schema", {0xFF, 0xFF, 9, 0, 9, 0, 'C', 'T', 'e', 's', 't', 'I', 't', 'e', 'm', 0, 0, 0, 0, 0, 0},
         CArchiveException::badSchema},
        {"class name too long", Concat({{0xFF, 0xFF, 3, 0, 200, 0}, Bytes(200, 'A')}), CArchiveException::badClass},
        {"class tag never defined", {0x05, 0x80}, CArchiveException::badIndex},
        {"object tag never defined", {0x05, 0x00}, CArchiveException::badIndex},
        {"child refers back to its parent", Concat({kNewClassHeader, {1, 0, 0, 0, 0x02, 0x00}}),
         CArchiveException::badIndex},
        {"child tag names a class", Concat({kNewClassHeader, {1, 0, 0, 0, 0x01, 0x00}}), CArchiveException::badIndex},
        {"empty", {}, CArchiveException::endOfFile},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadCause(c.data, readItem), c.cause) << c.what;
    EXPECT_EQ(CTestItem::s_alive, 0);
}

TEST(Archive, EveryTruncationOfAValidArchiveFailsWithoutLeaks)
{
    CTestItem root(1);
    root.child = new CTestItem(2);
    root.child->child = new CTestItem(3);
    const Bytes bytes = Store([&](CArchive& ar) { ar.WriteObject(&root); });
    const int aliveBefore = CTestItem::s_alive;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const Bytes part(bytes.begin(), bytes.begin() + cut);
        EXPECT_EQ(LoadCause(part, [](CArchive& ar) { delete ar.ReadOwnedObject(RUNTIME_CLASS(CTestItem)); }),
                  CArchiveException::endOfFile)
            << "cut at " << cut;
    }
    EXPECT_EQ(CTestItem::s_alive, aliveBefore);
}

TEST(Archive, DeepNestingIsRefusedInsteadOfExhaustingTheStack)
{
    Bytes bytes = kNewClassHeader;
    for (int i = 0; i < 5000; ++i)
        bytes.insert(bytes.end(), {0, 0, 0, 0, 0x01, 0x80});
    EXPECT_EQ(LoadCause(bytes, [](CArchive& ar) { delete ar.ReadOwnedObject(RUNTIME_CLASS(CTestItem)); }),
              CArchiveException::genericException);
    EXPECT_EQ(CTestItem::s_alive, 0);
}

TEST(Archive, WhatStoresLoadsBackAndTooDeepAStoreFails)
{
    bool refused = false;
    for (int depth = 500; depth <= 520; ++depth) {
        CTestItem root(0);
        CTestItem* last = &root;
        for (int i = 1; i < depth; ++i)
            last = last->child = new CTestItem(i);
        Bytes bytes;
        try {
            bytes = Store([&](CArchive& ar) { ar.WriteObject(&root); });
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::genericException);
            refused = true;
            continue;
        }
        EXPECT_FALSE(refused) << depth << " stored after a smaller depth was refused";
        EXPECT_EQ(LoadCause(bytes, [](CArchive& ar) { delete ar.ReadOwnedObject(RUNTIME_CLASS(CTestItem)); }), -1)
            << depth << " stored but does not load";
    }
    EXPECT_TRUE(refused);
}

TEST(Archive, CountsUseAWordThenADword)
{
    struct Case {
        DWORD count;
        Bytes bytes;
    } cases[] = {
        {0, {0, 0}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0}},
        {0x12345, {0xFF, 0xFF, 0x45, 0x23, 0x01, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
        Load(c.bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
    }
}

TEST(Archive, StoringIntoALoadingArchiveIsRefused)
{
    Load({1, 2}, [](CArchive& ar) { EXPECT_THROW(ar << BYTE(1), CArchiveException); });
}

TEST(AnsiStringArchive, LengthPrefixGrowsWithTheText)
{
    struct Case {
        size_t length;
        Bytes prefix;
    } cases[] = {
        {0, {0}},
        {254, {254}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}},
    };
    for (const auto& c : cases) {
        const CString text(std::string(c.length, 'x'));
        const Bytes bytes = Store([&](CArchive& ar) { ar << text; });
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix) << c.length;
        Load(bytes, [&](CArchive& ar) {
            CString loaded;
            ar >> loaded;
            EXPECT_EQ(loaded, text);
        });
    }
}

TEST(AnsiStringArchive, ReadsTheWideFormAndRefusesLengthsPastTheData)
{
    Load({0xFF, 0xFE, 0xFF, 2, 0x42, 0x30, 'A', 0}, [](CArchive& ar) {
        CString s;
        ar >> s;
        EXPECT_EQ(s, CString("\x82\xa0" "A")); // あA
    });
    EXPECT_EQ(LoadCause({10, 'a', 'b'}, [](CArchive& ar) {
        CString s;
        ar >> s;
    }), CArchiveException::endOfFile);
}

TEST(CollectionsArchive, ArraysListsAndMapsRoundTrip)
{
    CArray<LONG, LONG> numbers;
    numbers.Add(1);
    numbers.Add(-1);
    CStringArray strings;
    strings.Add("a");
    strings.Add("\x96\xbe"); // 明
    CMapStringToString map;
    map.SetAt("k", "v");
    CObList list;
    CTestItem item(9);
    list.AddTail(&item);
    list.AddTail(nullptr);

    const Bytes bytes = Store([&](CArchive& ar) {
        numbers.Serialize(ar);
        strings.Serialize(ar);
        map.Serialize(ar);
        list.Serialize(ar);
    });
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10), (Bytes{2, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

    Load(bytes, [&](CArchive& ar) {
        CArray<LONG, LONG> n;
        CStringArray s;
        CMapStringToString m;
        CObList l;
        n.Serialize(ar);
        s.Serialize(ar);
        m.Serialize(ar);
        l.Serialize(ar);
        EXPECT_EQ(n.GetSize(), 2);
        EXPECT_EQ(n[1], -1);
        EXPECT_EQ(s[1], strings[1]);
        CString v;
        EXPECT_TRUE(m.Lookup("k", v));
        EXPECT_EQ(v, "v");
        ASSERT_EQ(l.GetCount(), 2);
        std::unique_ptr<CObject> first(l.GetHead());
        EXPECT_EQ(static_cast<CTestItem*>(first.get())->value, 9);
        EXPECT_EQ(l.GetTail(), nullptr);
    });
}

TEST(CollectionsArchive, StoredCountsBeyondTheDataAreRefusedBeforeAllocating)
{
    const Bytes hugeCount = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3};
    auto loadArray = [](CArchive& ar) {
        CArray<LONG, LONG> a;
        a.Serialize(ar);
    };
    auto loadStrings = [](CArchive& ar) {
        CStringArray a;
        a.Serialize(ar);
    };
    auto loadObjects = [](CArchive& ar) {
        CObArray a;
        a.Serialize(ar);
    };
    EXPECT_EQ(LoadCause(hugeCount, loadArray), CArchiveException::endOfFile);
    EXPECT_EQ(LoadCause(hugeCount, loadStrings), CArchiveException::endOfFile);
    EXPECT_EQ(LoadCause(hugeCount, loadObjects), CArchiveException::endOfFile);
}

TEST(Collections, ListPositionsWalkBothWays)
{
    CPtrList list;
    int a = 1, b = 2, c = 3;
    list.AddTail(&b);
    list.AddHead(&a);
    POSITION last = list.AddTail(&c);
    list.InsertBefore(last, &b);
    std::vector<int> seen;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        seen.push_back(*static_cast<int*>(list.GetNext(pos)));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 3}));
    list.RemoveAt(list.Find(&b));
    EXPECT_EQ(list.GetCount(), 3);
    POSITION pos = list.GetTailPosition();
    EXPECT_EQ(list.GetPrev(pos), &c);
    EXPECT_EQ(list.GetPrev(pos), &b);
    EXPECT_EQ(list.FindIndex(3), nullptr);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(Collections, ArrayInsertRemoveAndBounds)
{
    CArray<int, int> a;
    a.Add(1);
    a.Add(3);
    a.InsertAt(1, 2);
    a.SetAtGrow(4, 5);
    EXPECT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a[2], 3);
    EXPECT_EQ(a[3], 0);
    a.RemoveAt(0, 2);
    EXPECT_EQ(a[0], 3);
    EXPECT_THROW(a.GetAt(10), CInvalidArgException);
    EXPECT_THROW(a.RemoveAt(2, 5), CInvalidArgException);
}

} // namespace archive_tests
