// The layout-state block of the edit nodes' archive form: the reserved
// bytes after the metrics are carried as loaded. The fields kept in the
// shared side record change only the node they are set on, and the block
// leaves the edit node's own fields in that record as they were.

#include "model/CEditChar.h"
#include "model/CEditProperties.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

Bytes StoreProperties(const CEditProperties& properties)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    properties.Store(ar);
    ar.Close();
    return file.Detach();
}

void LoadProperties(CEditProperties& properties, const Bytes& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    properties.Load(ar);
}

// The reserved bytes sit after the metrics, before the last four integers.
constexpr size_t kReservedAt = CEditProperties::kArchiveSize - 16 - CEditProperties::kReservedMetricsSize;

TEST(EditPropertiesArchive, ReservedBytesAreCarriedAsLoadedAndZeroByDefault)
{
    CEditProperties zero;
    Bytes bytes = StoreProperties(zero);
    ASSERT_EQ(bytes.size(), CEditProperties::kArchiveSize);
    for (int i = 0; i < CEditProperties::kReservedMetricsSize; ++i)
        ASSERT_EQ(bytes[kReservedAt + i], 0) << i;

    bytes[kReservedAt] = 0x5A;
    bytes[kReservedAt + CEditProperties::kReservedMetricsSize - 1] = 0xA5;
    CEditProperties loaded;
    LoadProperties(loaded, bytes);
    const CEditProperties copy = loaded;
    EXPECT_EQ(StoreProperties(loaded), bytes);
    EXPECT_EQ(StoreProperties(copy), bytes);

    // Loading an all-zero block over it forgets them.
    LoadProperties(loaded, StoreProperties(zero));
    EXPECT_EQ(StoreProperties(loaded), StoreProperties(zero));
}

// The ascent, centre, box index, page and hidden flag are held narrow in
// the node: values beyond that are carried whole by copies and the archive.
TEST(EditPropertiesArchive, NarrowFieldsCarryEveryValue)
{
    struct Case {
        LONG ascent, centre, boxIndex, page, hidden;
    };
    const Case cases[] = {
        {423, 212, 0, 1, 0},
        {32767, -32767, 32767, 32767, 127},
        {70000, -40000, 32768, 100000, 2000},
        {-32768, 32768, -32768, -2, -128},
    };
    for (const Case& c : cases) {
        CEditProperties set;
        set.m_nAscent = c.ascent;
        set.m_nCentre = c.centre;
        set.m_nBoxIndex = c.boxIndex;
        set.m_nPage = c.page;
        set.m_bHidden = c.hidden;
        CEditProperties loaded;
        LoadProperties(loaded, StoreProperties(set));
        const CEditProperties copy = loaded;
        for (const CEditProperties* p : std::initializer_list<const CEditProperties*>{&set, &loaded, &copy}) {
            EXPECT_EQ(p->m_nAscent, c.ascent);
            EXPECT_EQ(p->m_nCentre, c.centre);
            EXPECT_EQ(p->m_nBoxIndex, c.boxIndex);
            EXPECT_EQ(p->m_nPage, c.page);
            EXPECT_EQ(p->m_bHidden, c.hidden);
        }
        EXPECT_EQ(StoreProperties(copy), StoreProperties(set));
    }
}

TEST(EditPropertiesArchive, SideFieldsChangeOnlyTheirNodeAndTheBlockKeepsTheNodesOwn)
{
    struct Field {
        const char* what;
        std::function<void(CEditNode&, LONG)> set;
        std::function<LONG(const CEditNode&)> get;
        LONG initial;
    } fields[] = {
        {"box index", [](CEditNode& n, LONG v) { n.SetIndex(v); }, [](const CEditNode& n) { return n.Index(); }, 0},
        {"column width", [](CEditNode& n, LONG v) { n.SetColumnWidth(v); },
         [](const CEditNode& n) { return n.ColumnWidth(); }, 0},
        {"row height", [](CEditNode& n, LONG v) { n.SetRowHeight(v); }, [](const CEditNode& n) { return n.RowHeight(); },
         0},
        {"underline number", [](CEditNode& n, LONG v) { n.SetKasenNumber(v); },
         [](const CEditNode& n) { return n.KasenNumber(); }, 1},
        {"left overhang", [](CEditNode& n, LONG v) { n.SetOverhangs(v, n.RightOverhang()); },
         [](const CEditNode& n) { return n.LeftOverhang(); }, 0},
        {"right overhang", [](CEditNode& n, LONG v) { n.SetOverhangs(n.LeftOverhang(), v); },
         [](const CEditNode& n) { return n.RightOverhang(); }, 0},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.what);
        CEditChar a(u'a'), b(u'b');
        ASSERT_EQ(&a.Side(), &b.Side());
        f.set(a, 41);
        EXPECT_EQ(f.get(a), 41);
        EXPECT_EQ(f.get(b), f.initial);
        f.set(b, 41);
        EXPECT_EQ(&a.Side(), &b.Side());
        // A change takes another record: the one b shares stays.
        f.set(a, 42);
        EXPECT_EQ(f.get(a), 42);
        EXPECT_EQ(f.get(b), 41);
    }

    // The block carries the box index, cell sizes and reserved bytes; the
    // running underline number and the overhangs belong to the node.
    CEditChar node(u'n');
    node.SetIndex(3);
    node.SetColumnWidth(900);
    node.SetRowHeight(400);
    node.SetKasenNumber(7);
    node.SetOverhangs(5, 6);
    LoadProperties(node, StoreProperties(CEditProperties()));
    EXPECT_EQ(node.Index(), 0);
    EXPECT_EQ(node.ColumnWidth(), 0);
    EXPECT_EQ(node.RowHeight(), 0);
    EXPECT_EQ(node.KasenNumber(), 7);
    EXPECT_EQ(node.LeftOverhang(), 5);
    EXPECT_EQ(node.RightOverhang(), 6);

    node.SetColumnWidth(900);
    node.InitEditProperties();
    EXPECT_EQ(node.ColumnWidth(), 0);
    EXPECT_EQ(node.KasenNumber(), 7);
    EXPECT_EQ(node.RightOverhang(), 6);
}

} // namespace
