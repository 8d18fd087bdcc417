#include "EditTestSupport.h"
#include "LayoutTestSupport.h"

#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditSentence.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace edit_test;

namespace {

using Bytes = std::vector<BYTE>;

// Node classes that count their live objects, so a refused load can be
// checked for objects left behind.
class CCountedNode : public CEditNode {
    DECLARE_SERIAL(CCountedNode)
public:
    CCountedNode() { ++live; }
    ~CCountedNode() override { --live; }
    static int live;
};
int CCountedNode::live = 0;
IMPLEMENT_SERIAL(CCountedNode, CEditNode, 1)

class CCountedChar : public CEditChar {
    DECLARE_SERIAL(CCountedChar)
public:
    CCountedChar() { ++live; }
    explicit CCountedChar(WCHAR code) : CEditChar(code) { ++live; }
    ~CCountedChar() override { --live; }
    static int live;
};
int CCountedChar::live = 0;
IMPLEMENT_SERIAL(CCountedChar, CEditChar, 1)

Bytes StoreForm(CObject& object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
    return file.Detach();
}

Bytes StoreObject(const CObject* object)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteObject(object);
    ar.Close();
    return file.Detach();
}

std::unique_ptr<CQVXMLNode> LoadObject(const Bytes& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    return std::unique_ptr<CQVXMLNode>(
        static_cast<CQVXMLNode*>(ar.ReadOwnedObject(RUNTIME_CLASS(CQVXMLNode))));
}

void LoadForm(CObject& object, const Bytes& bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

LONG ReadLong(const Bytes& bytes, size_t offset)
{
    LONG value;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void WriteLong(Bytes& bytes, size_t offset, LONG value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

// Offsets of the block counts in the edit-node form.
struct CountAt {
    size_t offset;
    LONG count;
};
constexpr CountAt kEditNodeCounts[] = {
    {0, 272}, {276, 48}, {328, 4}, {336, 32}, {372, 1}, {377, 8}, {389, 8}, {401, 28},
};

std::unique_ptr<CEditNode> MakeTree()
{
    auto root = std::make_unique<CCountedNode>();
    root->m_nPage = 2;
    auto* a = new CCountedChar(u'a');
    a->m_nPage = 3;
    a->SetStoredDisplayLine(5);
    a->ChangeFormat()->m_nKasenStyle = 6;
    a->ChangeFormat()->m_strKasenLabel = u"ラベル";
    root->AppendChild(a);
    auto* lineEnd = new CEditCR;
    lineEnd->m_nTextAlign = 2;
    root->AppendChild(lineEnd);
    return root;
}

} // namespace

TEST(CEditNodeArchive, CharacterFormLayout)
{
    CEditChar node(u'A');
    node.m_nPage = 4;
    node.SetStoredDisplayLine(9);
    const Bytes bytes = StoreForm(node);

    // Character kind, then the character's own blocks.
    EXPECT_EQ(ReadLong(bytes, 0), 2);
    const CountAt charCounts[] = {{4, 60}, {68, 48}, {120, 4}, {128, 32}};
    for (const CountAt& c : charCounts)
        EXPECT_EQ(ReadLong(bytes, c.offset), c.count) << c.offset;
    EXPECT_EQ(ReadLong(bytes, 8), -371) << "lfHeight leads the LOGFONTA";

    // The edit-node form from 164.
    const size_t node0 = 164;
    for (const CountAt& c : kEditNodeCounts)
        EXPECT_EQ(ReadLong(bytes, node0 + c.offset), c.count) << c.offset;
    const size_t props = node0 + 4;
    EXPECT_EQ(ReadLong(bytes, props + 8), 1) << "dirty";
    EXPECT_EQ(ReadLong(bytes, props + 84), -371) << "LOGFONTA inside the block";
    EXPECT_EQ(ReadLong(bytes, props + 256), 9) << "display line";
    EXPECT_EQ(ReadLong(bytes, props + 268), 4) << "page";

    // Numbered-underline group, overhangs, then the generic node.
    const size_t kasen = node0 + 433;
    EXPECT_EQ(ReadLong(bytes, kasen), -1) << "forced number";
    EXPECT_EQ(ReadLong(bytes, kasen + 40), 176) << "label size";
    EXPECT_EQ(ReadLong(bytes, kasen + 44), 2) << "empty label string";
    const size_t generic = kasen + 50 + 8;
    EXPECT_EQ(ReadLong(bytes, generic), 4) << "text count";
    EXPECT_EQ(bytes[generic + 4], 'A');
    EXPECT_EQ(DWORD(ReadLong(bytes, generic + 8)), kKindEditChar);
    EXPECT_EQ(ReadLong(bytes, generic + 28), 0) << "child count";
    EXPECT_EQ(bytes.size(), generic + 32);
}

TEST(CEditNodeArchive, RoundTripKeepsLayoutStateAndClasses)
{
    auto tree = MakeTree();
    auto* a = static_cast<CEditChar*>(tree->GetChildAt(0));
    a->SetHitRect(RECT{1, 2, 3, 4});
    a->SetOverhangs(11, 12);
    a->m_bHidden = 1;
    a->SetKasenNumber(9); // running number: not stored
    TEXTMETRICA metric{};
    metric.tmAscent = 327;
    metric.tmCharSet = 128;
    a->m_textMetric = metric;
    a->ChangeFormat()->m_nBaselineShift = 2;
    std::strcpy(a->ChangeFormat()->m_logFont.lfFaceName, "Arial");

    auto copy = LoadObject(StoreObject(tree.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetRuntimeClass(), RUNTIME_CLASS(CCountedNode));
    ASSERT_EQ(copy->GetChildCount(), 2);
    auto* b = dynamic_cast<CEditChar*>(copy->GetChildAt(0));
    auto* lineEnd = dynamic_cast<CEditCR*>(copy->GetChildAt(1));
    ASSERT_TRUE(b && lineEnd);
    EXPECT_EQ(b->GetRuntimeClass(), RUNTIME_CLASS(CCountedChar));
    EXPECT_EQ(b->GetParent(), copy.get());
    EXPECT_EQ(static_cast<CEditNode*>(copy.get())->m_nPage, 2);
    EXPECT_EQ(b->m_nPage, 3);
    EXPECT_EQ(b->StoredDisplayLine(), 5);
    EXPECT_TRUE(b->Format().m_strKasenLabel == u"ラベル");
    EXPECT_EQ(b->Format().m_nKasenStyle, 6);
    EXPECT_TRUE(b->GetText() == u"a");
    EXPECT_EQ(b->m_nCharKind, CEditChar::kCharText);
    EXPECT_EQ(b->HitRect().bottom, 4);
    EXPECT_EQ(b->LeftOverhang(), 11);
    EXPECT_EQ(b->RightOverhang(), 12);
    EXPECT_EQ(b->m_bHidden, 1);
    EXPECT_EQ(b->KasenNumber(), 1);
    EXPECT_EQ(b->m_textMetric->tmAscent, 327);
    EXPECT_EQ(b->m_textMetric->tmCharSet, 128);
    EXPECT_EQ(b->Format().m_nBaselineShift, 2);
    EXPECT_STREQ(b->Format().m_logFont.lfFaceName, "Arial");
    EXPECT_EQ(lineEnd->m_nTextAlign, 2);
    EXPECT_EQ(lineEnd->m_nLineSpacing, 71);
    EXPECT_EQ(lineEnd->m_nKind, kKindEditCR);

    // Stored again, the copy gives the same bytes.
    tree->GetChildAt(0)->SetReserved(b->Reserved());
    static_cast<CEditChar*>(tree->GetChildAt(0))->SetKasenNumber(1);
    EXPECT_EQ(StoreObject(copy.get()), StoreObject(tree.get()));
}

// A character archived with kind 0 and text (pasted or read text of an
// older version) comes back as text; a line end, even one holding text,
// and an empty character as none.
TEST(CEditNodeArchive, TextArchivedWithoutAKindComesBackAsText)
{
    auto tree = MakeTree();
    static_cast<CEditChar*>(tree->GetChildAt(0))->m_nCharKind = CEditChar::kCharEmpty;
    tree->GetChildAt(1)->CQVXMLNode::SetText(CStringW(u"x"));
    tree->AppendChild(new CEditChar);

    auto copy = LoadObject(StoreObject(tree.get()));
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->GetChildCount(), 3);
    EXPECT_EQ(static_cast<CEditChar*>(copy->GetChildAt(0))->m_nCharKind, CEditChar::kCharText);
    EXPECT_EQ(static_cast<CEditChar*>(copy->GetChildAt(1))->m_nCharKind, CEditChar::kCharEmpty);
    EXPECT_EQ(static_cast<CEditChar*>(copy->GetChildAt(2))->m_nCharKind, CEditChar::kCharEmpty);
}

// A character holds its small numbers narrow; numbers beyond them, as an
// archive may hold, come back whole and are stored again as they came.
TEST(CEditNodeArchive, NumbersBeyondTheNodesNarrowFieldsComeBackWhole)
{
    auto tree = MakeTree();
    auto* a = static_cast<CEditChar*>(tree->GetChildAt(0));
    a->m_nCharKind = 1000;
    a->m_nPage = 70000;
    a->m_nBoxIndex = -40000;
    a->m_nAscent = 32768;
    a->m_nCentre = -32768;
    a->m_bHidden = 300;
    a->m_nPartType = 500;
    a->m_nIdPartType = -129;
    a->m_bBlankText = 200;
    a->SetReserved(5);

    const auto bytes = StoreObject(tree.get());
    auto copy = LoadObject(bytes);
    ASSERT_TRUE(copy);
    auto* b = dynamic_cast<CEditChar*>(copy->GetChildAt(0));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->m_nCharKind, 1000);
    EXPECT_EQ(b->m_nPage, 70000);
    EXPECT_EQ(b->m_nBoxIndex, -40000);
    EXPECT_EQ(b->m_nAscent, 32768);
    EXPECT_EQ(b->m_nCentre, -32768);
    EXPECT_EQ(b->m_bHidden, 300);
    EXPECT_EQ(b->m_nPartType, 500);
    EXPECT_EQ(b->m_nIdPartType, -129);
    EXPECT_EQ(b->m_bBlankText, 200);
    EXPECT_EQ(b->Reserved(), 5);
    EXPECT_EQ(StoreObject(copy.get()), bytes);
}

TEST(CEditNodeArchive, WrongBlockCountsAreRefused)
{
    CEditCR lineEnd;
    const Bytes form = StoreForm(lineEnd);
    const Bytes object = StoreObject(&lineEnd);
    const size_t header = object.size() - form.size();

    // The line end's group, the character's blocks, then the edit node's.
    std::vector<CountAt> counts = {{0, 16}, {24, 60}, {88, 48}, {140, 4}, {148, 32}};
    for (const CountAt& c : kEditNodeCounts)
        counts.push_back({184 + c.offset, c.count});
    for (const CountAt& c : counts) {
        ASSERT_EQ(ReadLong(form, c.offset), c.count) << c.offset;
        for (LONG wrong : {c.count + 1, c.count - 1, 0, -1}) {
            Bytes bad = object;
            WriteLong(bad, header + c.offset, wrong);
            EXPECT_THROW(LoadObject(bad), CArchiveException) << c.offset << " " << wrong;
        }
    }
}

TEST(CEditNodeArchive, TruncatedTreesAreRefusedWithoutLeftovers)
{
    auto tree = MakeTree();
    const int liveNodes = CCountedNode::live;
    const int liveChars = CCountedChar::live;
    const Bytes bytes = StoreObject(tree.get());
    for (size_t length = 0; length < bytes.size(); ++length) {
        const Bytes cut(bytes.begin(), bytes.begin() + long(length));
        EXPECT_THROW(LoadObject(cut), CArchiveException) << length;
        ASSERT_EQ(CCountedNode::live, liveNodes) << length;
        ASSERT_EQ(CCountedChar::live, liveChars) << length;
    }
}

TEST(CEditNodeArchive, FailedLoadLeavesTheNodeAsItWas)
{
    CEditChar source(u'b');
    source.m_nPage = 7;
    source.AppendChild(new CEditChar(u'c'));
    const Bytes bytes = StoreForm(source);

    CEditChar target(u'a');
    target.m_nPage = 2;
    target.ChangeFormat()->m_crColor = 0xFF;
    for (size_t length : {size_t(3), size_t(100), size_t(600), bytes.size() - 1}) {
        const Bytes cut(bytes.begin(), bytes.begin() + long(length));
        EXPECT_THROW(LoadForm(target, cut), CArchiveException);
        EXPECT_TRUE(target.GetText() == u"a");
        EXPECT_EQ(target.m_nPage, 2);
        EXPECT_EQ(target.Format().m_crColor, 0xFFu);
        EXPECT_EQ(target.GetChildCount(), 0);
    }
    LoadForm(target, bytes);
    EXPECT_EQ(target.m_nPage, 7);
    EXPECT_EQ(target.GetChildCount(), 1);
}

TEST(CEditNodeArchive, StoredKindMustBeTheClassKind)
{
    CEditChar source(u'b');
    source.AppendChild(new CEditChar(u'c'));
    Bytes bytes = StoreForm(source);
    const size_t kindOffset = 164 + 433 + 58 + 8; // text "b": 8 bytes of string form
    ASSERT_EQ(DWORD(ReadLong(bytes, kindOffset)), kKindEditChar);
    WriteLong(bytes, kindOffset, LONG(kKindEditCR));

    CEditChar target(u'a');
    EXPECT_THROW(LoadForm(target, bytes), CArchiveException);
    EXPECT_EQ(target.m_nKind, kKindEditChar);
    EXPECT_EQ(target.GetChildCount(), 0);
    EXPECT_TRUE(target.GetText() == u"a");

    const int live = CCountedChar::live;
    CCountedChar counted(u'x');
    const size_t header = StoreObject(&counted).size() - StoreForm(counted).size();
    counted.AppendChild(new CCountedChar(u'y'));
    Bytes object = StoreObject(&counted);
    WriteLong(object, header + kindOffset, LONG(kKindEditCR));
    EXPECT_THROW(LoadObject(object), CArchiveException);
    EXPECT_EQ(CCountedChar::live, live + 2);
}

TEST(CEditNodeArchive, FaceWithoutTerminatorIsCutInsideTheField)
{
    CEditChar source(u'b');
    Bytes bytes = StoreForm(source);
    const size_t nodeFace = 164 + 4 + 84 + 28; // face of the LOGFONTA in the properties
    std::memset(bytes.data() + nodeFace, 'F', LF_FACESIZE);

    CEditChar target;
    LoadForm(target, bytes);
    EXPECT_EQ(std::string(target.Format().m_logFont.lfFaceName), std::string(LF_FACESIZE - 1, 'F'));
}

// A generic node that carries an edit-node kind would be taken for an edit
// node by any code that trusts the kind bits, and read and written past its
// end. Loading refuses it wherever it stands, and the class helpers answer
// by the real class.
TEST(CEditNodeArchive, GenericNodeWithAnEditKindIsRefused)
{
    for (DWORD kind : {kKindEditChar, kKindEditSentence, kKindEditCR, kKindEditTable}) {
        CEditSentence source;
        source.AppendChild(new CEditChar(u'a'));
        source.AppendChild(new CQVXMLNode(kind));
        const Bytes bytes = StoreObject(&source);

        EXPECT_THROW(LoadObject(bytes), CArchiveException) << std::hex << kind;

        CEditSentence target;
        target.AppendChild(new CEditChar(u'z'));
        EXPECT_THROW(LoadForm(target, StoreForm(source)), CArchiveException) << std::hex << kind;
        ASSERT_EQ(target.GetChildCount(), 1);
        EXPECT_TRUE(target.GetChildAt(0)->GetText() == u"z");
    }
}

TEST(CEditNodeArchive, ClassHelpersAnswerByTheRealClass)
{
    layout_test::OpenContainer container(kKindEditSentence);
    layout_test::AppendText(container, u"ab");
    container.AppendChild(new CQVXMLNode(kKindEditSentence));
    container.AppendChild(new CQVXMLNode(kKindEditChar));
    EXPECT_EQ(container.EditChildAt(2), nullptr);
    EXPECT_EQ(container.EditChildAt(3), nullptr);
    EXPECT_EQ(container.GetEditChild(3), nullptr);
    EXPECT_EQ(CEditContainer::FromNode(container.GetChildAt(2)), nullptr);
    EXPECT_EQ(CEditContainer::FromNode(container.GetChildAt(0)), nullptr);
    EXPECT_EQ(CEditContainer::FromNode(&container), &container);

    // Layout and drawing pass over the generic children.
    layout_test::LayoutDevice device;
    device.Lay(container, 10000);
    device.Draw(container);
    EXPECT_EQ(container.GetEditChild(1)->DisplayLine(), container.GetEditChild(0)->DisplayLine());
}

// Lengths and sizes that no worksheet can hold fail the load where they are
// read, so the layout never computes with them.
TEST(CEditNodeArchive, ImplausibleNumbersFailTheLoad)
{
    const struct {
        const char* name;
        std::function<void(CEditCR&)> spoil;
    } cases[] = {
        {"font size", [](CEditCR& n) { n.ChangeFormat()->m_nFontSize = 0x7FFFFFFF; }},
        {"numbered underline font size", [](CEditCR& n) { n.ChangeFormat()->m_nKasenFontSize = 0x7FFFFFF0; }},
        {"line spacing", [](CEditCR& n) { n.m_nLineSpacing = 0x40000000; }},
        {"letter spacing", [](CEditCR& n) { n.ChangeFormat()->m_nLetterSpacing = -0x40000000; }},
        {"font height", [](CEditCR& n) { n.ChangeFormat()->m_logFont.lfHeight = LONG(0x80000000); }},
        {"text ascent", [](CEditCR& n) { TEXTMETRICA m = n.m_textMetric; m.tmAscent = 0x7FFFFFFF; n.m_textMetric = m; }},
        {"width", [](CEditCR& n) { n.m_nWidth = 0x7FFFFFF8; }},
        {"placed box", [](CEditCR& n) {
             RECT box = n.BoxRect();
             box.bottom = 0x7FFFFFFF;
             n.SetBoxRect(box);
         }},
        {"overhang", [](CEditCR& n) { n.SetOverhangs(0x7FFFFFFF, n.RightOverhang()); }},
    };
    for (const auto& c : cases) {
        CEditCR source;
        const Bytes plain = StoreObject(&source);
        EXPECT_NO_THROW(LoadObject(plain)) << c.name;
        c.spoil(source);
        const Bytes spoilt = StoreObject(&source);
        EXPECT_THROW(LoadObject(spoilt), CArchiveException) << c.name;
    }
}
