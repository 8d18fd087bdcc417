#include "EditTestSupport.h"
#include "PictureTestSupport.h"
#include "UndoTestSupport.h"

#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "model/CEditObject.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoReplay.h"
#include "model/CTovikCntrItem.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <memory>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace object_node_tests {

using namespace edit_test;
using namespace picture_test;
using namespace undo_test;

namespace {

class CountedItem : public CTovikCntrItem {
public:
    CountedItem() { ++live; }
    ~CountedItem() override { --live; }
    static inline int live = 0;
};

Bytes Store(CObject& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.Detach();
}

void Load(CObject& object, const Bytes& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

// Item data as the framework might store it: some leading fields, then the
// object's storage with its cached picture.
Bytes ItemDataWithPicture(const Bytes& dib, DWORD aspect = CTovikCntrItem::kAspectContent)
{
    Bytes data = {0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x07};
    const Bytes storage = MakeCompoundFile(u"\x0002OlePres000", MakePresentationStream(dib, aspect, 3000, 1500));
    data.insert(data.end(), storage.begin(), storage.end());
    return data;
}

CEditObject* NewObject(const Bytes& data, RECT box)
{
    auto* node = new CEditObject;
    auto* item = new CTovikCntrItem;
    item->SetData(data);
    node->SetClientItem(item);
    node->SetBoxRect(box);
    return node;
}

TEST(EditObject, SizeComesFromTheBoxOnlyWithAnItem)
{
    CEditMapper mapper;
    CEditLayoutParams params;
    CEditObject bare;
    bare.SetBoxRect(RECT{0, 0, 5000, 3000});
    bare.m_nWidth = 700;
    bare.Measure(nullptr, &mapper, &params);
    EXPECT_EQ(bare.m_nWidth, 700);
    EXPECT_EQ(bare.m_nAscent, 0);

    std::unique_ptr<CEditObject> node(NewObject(Bytes{1, 2, 3}, RECT{0, 0, 5000, 3000}));
    node->Measure(nullptr, &mapper, &params);
    EXPECT_EQ(node->m_nWidth, 5000);
    EXPECT_EQ(node->m_nHeight, 3000);
    EXPECT_EQ(node->m_nAscent, 1500); // 30 mm high: 15 mm
    EXPECT_EQ(node->m_nCentre, 1500);
    params.m_nPenX = 100;
    params.m_nLineTop = 200;
    params.m_nLineAscent = 400;
    node->Place(&params, FALSE);
    EXPECT_EQ(node->BoxRect().left, 100);
    EXPECT_EQ(node->BoxRect().top, 200); // hangs from the line top
    EXPECT_EQ(node->BoxRect().right, 5100);
    EXPECT_EQ(node->BoxRect().bottom, 3200);
}

TEST(EditObject, ItemIsLinkedToItsNodeAndDeletedWithIt)
{
    {
        CEditObject node;
        auto* first = new CountedItem;
        EXPECT_EQ(node.SetClientItem(first), first);
        EXPECT_EQ(first->GetNode(), &node);
        node.SetClientItem(new CountedItem);
        EXPECT_EQ(CountedItem::live, 1);
    }
    EXPECT_EQ(CountedItem::live, 0);
}

TEST(EditObject, RemovedObjectKeepsItsItemUntilTheHistoryIsCleared)
{
    CEditNode paragraph(kKindEditSentence);
    auto* object = new CEditObject;
    object->SetClientItem(new CountedItem);
    paragraph.AppendChild(object);
    AppendLetter(paragraph, '$');
    CEditUndoHistory history;
    auto step = std::make_unique<CEditUndoRecord>();
    RemoveNode(object, *step);
    history.PushUndoRecord(step.release());
    EXPECT_EQ(CountedItem::live, 1);
    history.ClearUndoHistory(&paragraph, nullptr);
    EXPECT_EQ(CountedItem::live, 0);
}

TEST(EditObject, DrawsTheCachedPictureOrAPlaceholder)
{
    CEditMapper mapper;
    const RECT box{254, 254, 2540, 1270}; // device (10, 10) to (96, 48)
    struct Case {
        const char* name;
        Bytes data;
        bool picture;
    };
    const Bytes bigDib = MakeDib(40, 40, 24);  // stored in regular sectors
    const Bytes smallDib = MakeDib(8, 8, 8);   // stored in the mini stream
    Bytes cutStorage = ItemDataWithPicture(bigDib);
    cutStorage.resize(cutStorage.size() - 1000);
    Bytes loopingTable = ItemDataWithPicture(bigDib);
    PutDword(loopingTable, 7 + 512 + 4 * 3, 2); // the stream's chain turns back
    Bytes hugeStream = ItemDataWithPicture(bigDib);
    PutDword(hugeStream, 7 + 2 * 512 + 128 + 120, 0x7FFFFFFF);
    const Case cases[] = {
        {"picture in sectors", ItemDataWithPicture(bigDib), true},
        {"picture in the mini stream", ItemDataWithPicture(smallDib), true},
        {"icon only", ItemDataWithPicture(smallDib, CTovikCntrItem::kAspectIcon), true},
        {"no storage", Bytes(300, 0xAB), false},
        {"storage cut short", cutStorage, false},
        {"allocation chain loops", loopingTable, false},
        {"stream larger than the file", hugeStream, false},
        {"signature alone", Bytes{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CEditObject> node(NewObject(c.data, box));
        EXPECT_EQ(node->GetClientItem()->HasPresentation(), c.picture) << c.name;
        RecordingDC device;
        device.dc->SetTextAlign(TA_BASELINE | TA_CENTER);
        node->Draw(device.dc.get(), &mapper, nullptr);
        EXPECT_EQ(device.dc->GetTextAlign(), UINT(TA_BASELINE | TA_CENTER)) << c.name;
        const auto images = device.backend->CallsOf("DrawImage");
        const auto frames = device.backend->CallsOf("Rectangle");
        if (c.picture) {
            ASSERT_EQ(images.size(), 1u) << c.name;
            EXPECT_EQ(images[0].rect.left, 10) << c.name;
            EXPECT_EQ(images[0].rect.bottom, 48) << c.name;
            EXPECT_TRUE(frames.empty()) << c.name;
        } else {
            EXPECT_TRUE(images.empty()) << c.name;
            ASSERT_EQ(frames.size(), 1u) << c.name;
            EXPECT_EQ(frames[0].rect.left, 10) << c.name;
            EXPECT_EQ(frames[0].rect.right, 96) << c.name;
            EXPECT_EQ(device.backend->CallsOf("Line").size(), 2u) << c.name;
        }
    }
}

TEST(EditObject, CachedExtentComesFromThePicture)
{
    CTovikCntrItem item;
    SIZE extent{};
    EXPECT_FALSE(item.GetCachedExtent(extent));
    item.SetData(ItemDataWithPicture(MakeDib(8, 8, 24)));
    ASSERT_TRUE(item.GetCachedExtent(extent));
    EXPECT_EQ(extent.cx, 3000);
    EXPECT_EQ(extent.cy, 1500);
}

TEST(EditObject, ArchiveRoundTripIsByteExact)
{
    for (bool withItem : {true, false}) {
        std::unique_ptr<CEditObject> node(NewObject(ItemDataWithPicture(MakeDib(8, 8, 24)), RECT{0, 0, 900, 400}));
        if (!withItem)
            node->SetClientItem(nullptr);
        node->m_strSourcePath = "print_files\\01.obj";
        const Bytes stored = Store(*node);
        CEditObject loaded;
        Load(loaded, stored);
        EXPECT_EQ(Store(loaded), stored) << withItem;
        EXPECT_EQ(loaded.m_strSourcePath, "print_files\\01.obj");
        EXPECT_EQ(loaded.BoxRect().right, 900);
        if (withItem) {
            ASSERT_NE(loaded.GetClientItem(), nullptr);
            EXPECT_EQ(loaded.GetClientItem()->GetNode(), &loaded);
            EXPECT_EQ(loaded.GetClientItem()->GetData(), node->GetClientItem()->GetData());
            EXPECT_TRUE(loaded.GetClientItem()->HasPresentation());
        } else {
            EXPECT_EQ(loaded.GetClientItem(), nullptr);
        }
    }
}

TEST(EditObject, MalformedArchivesAreRefusedAndLeaveTheNodeAlone)
{
    std::unique_ptr<CEditObject> source(NewObject(Bytes{1, 2, 3, 4}, RECT{0, 0, 900, 400}));
    source->m_strSourcePath = "a";
    const Bytes stored = Store(*source);
    const size_t countAt = 2; // after the one-letter path
    Bytes tooLarge = stored;
    PutDword(tooLarge, countAt, DWORD(stored.size()));
    Bytes badNode = stored;
    PutDword(badNode, countAt + 4 + 4, 12); // the node block's count
    const Bytes cases[] = {tooLarge, badNode, Bytes(stored.begin(), stored.begin() + 5)};
    for (const Bytes& bytes : cases) {
        std::unique_ptr<CEditObject> node(NewObject(Bytes{9, 9}, RECT{0, 0, 10, 10}));
        CTovikCntrItem* item = node->GetClientItem();
        const Bytes before = Store(*node);
        EXPECT_THROW(Load(*node, bytes), CArchiveException);
        EXPECT_EQ(node->GetClientItem(), item);
        EXPECT_EQ(Store(*node), before);
    }
}

TEST(EditObject, SideFileRoundTripsExactly)
{
    const Bytes data = ItemDataWithPicture(MakeDib(8, 8, 24));
    CMemFile in(data.data(), UINT(data.size()));
    CTovikCntrItem item;
    ASSERT_TRUE(item.LoadFromFile(in));
    EXPECT_TRUE(item.HasPresentation());
    CMemFile out;
    ASSERT_TRUE(item.SaveToFile(out));
    EXPECT_EQ(out.Data(), data);
}

} // namespace

} // namespace object_node_tests
