#include "EditSequence.h"
#include "OpenedWorksheets.h"
#include "ViewWindowFixture.h"

#include "formula/CEditMathChar.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditFloat.h"
#include "model/CEditGraphic.h"
#include "model/CDrawingResources.h"
#include "model/CFontDefaults.h"
#include "model/CEditSentence.h"
#include "model/CMondaiInfo.h"
#include "model/CTovikCntrItem.h"
#include "model/NodePoolStats.h"
#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "editor/resources/ResourceIds.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/Clipboard.h"
#include "tests/support/SavedEnvironment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <unistd.h>
#include <filesystem>
#include <set>

namespace {

const char* const kPrivateType = "application/x-qv-cf-list-char";

// The archive of a list of objects, as a copy writes it; takes the objects.
QByteArray ArchiveOf(const std::vector<CObject*>& objects)
{
    // Grown a megabyte at a time: a long archive grown by the default
    // kilobyte was copied again at every step.
    CMemFile file(1 << 20);
    {
        CObList list;
        for (CObject* object : objects)
            list.AddTail(object);
        CArchive archive(&file, CArchive::store);
        list.Serialize(archive);
        archive.Close();
    }
    // The objects go with their archive.
    std::set<CObject*> distinct(objects.begin(), objects.end());
    for (CObject* object : distinct)
        delete object;
    const std::vector<BYTE>& bytes = file.Data();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// The whole tree, byte for byte.
std::vector<BYTE> TreeBytes(CEditNode& root)
{
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    root.Serialize(archive);
    archive.Close();
    return file.Data();
}

// One object record of a class by name, its own data left out.
QByteArray ClassRecord(const char* name)
{
    QByteArray bytes("\x01\x00\xFF\xFF\x01\x00", 6);
    bytes.append(char(std::strlen(name)));
    bytes.append('\0');
    bytes.append(name);
    bytes.append(QByteArray(64, '\0'));
    return bytes;
}

void OfferPrivate(const QByteArray& bytes)
{
    auto* data = new QMimeData;
    data->setData(kPrivateType, bytes);
    QGuiApplication::clipboard()->setMimeData(data);
}

class TovikViewClipboard : public ViewWindowFixture {
protected:
    // Types the text and selects it again.
    void TypeAndSelect(const QString& text)
    {
        for (QChar c : text)
            Key(0, QString(c));
        for (int i = 0; i < text.size(); ++i)
            Key(Qt::Key_Left, QString(), Qt::ShiftModifier);
        ASSERT_NE(Caret().m_pAnchor, nullptr);
    }
    // Saved as a print file and opened again, the worksheet holds what the
    // view shows.
    void ExpectReadsBackAsShown()
    {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("vako-paste-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        m_doc.SetPackage(FALSE);
        ASSERT_TRUE(m_doc.OnSaveDocument((folder / "saved.qvp").string().c_str()));
        CTovikDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument((folder / "saved.qvp").string().c_str()));
        EXPECT_EQ(edit_sequence::OutlineDifference(edit_sequence::ShownOutline(Root()),
                                                   edit_sequence::ShownOutline(*reopened.GetPrint())),
                  "");
        std::filesystem::remove_all(folder);
    }
};

TEST_F(TovikViewClipboard, CopyOffersThePrivateFormatAndPasteInsertsIt)
{
    OpenInWindow("minimal.qvp");
    const std::u16string before = ContainerText();
    TypeAndSelect("ab");
    m_view->SendMessage(WM_COMMAND, ID_EDIT_COPY);
    const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(offered->hasFormat(kPrivateType));
    // The count, then a new class record for the first character.
    const QByteArray bytes = offered->data(kPrivateType);
    ASSERT_GE(bytes.size(), 8);
    EXPECT_EQ(uchar(bytes[0]), 2);
    EXPECT_EQ(uchar(bytes[2]), 0xFF);
    EXPECT_EQ(uchar(bytes[3]), 0xFF);
    EXPECT_EQ(RegisterClipboardFormatA("QV_CF_LIST_CHAR"), CTovikView::PrivateClipboardFormat());
    EXPECT_EQ(ClipboardMimeType(CTovikView::PrivateClipboardFormat()), kPrivateType);

    Key(Qt::Key_End);
    const int steps = Steps();
    m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    EXPECT_EQ(ContainerText(), u"ab" + before.substr(0, before.size() - 1) + u"ab\n");
    EXPECT_EQ(Steps(), steps + 1);
}

// The copy's work file goes where every work file goes: a $TMPDIR that is
// missing or a file is passed over for /tmp. The copy put nothing on the
// clipboard there, and said nothing.
TEST_F(TovikViewClipboard, ACopyWhereTmpdirNamesNoFolderStillCopies)
{
    OpenInWindow("minimal.qvp");
    TypeAndSelect("ab");
    SavedEnvironment saved({"TMPDIR"});
    for (const char* tmpdir : {"/nonexistent/vako-tmp", "/dev/null"}) {
        SCOPED_TRACE(tmpdir);
        setenv("TMPDIR", tmpdir, 1);
        QGuiApplication::clipboard()->clear();
        m_view->SendMessage(WM_COMMAND, ID_EDIT_COPY);
        EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(kPrivateType));
    }
}

TEST_F(TovikViewClipboard, CraftedPrivateDataChangesNothing)
{
    OpenInWindow("minimal.qvp");
    auto* nested = new CEditChar(u'x');
    nested->AppendChild(new CQVXMLNode);
    auto* twice = new CEditChar(u'y');
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"truncated", ArchiveOf({new CEditChar(u'a')}).left(20)},
        {"huge count", QByteArray("\xFF\xFF\xFF\xFF\xFF\x7F", 6)},
        {"document root", ClassRecord("CEditPrint")},
        {"generic node", ClassRecord("CQVXMLNode")},
        {"lone item", ClassRecord("CTovikCntrItem")},
        {"generic child", ArchiveOf({nested})},
        {"one object twice", ArchiveOf({twice, twice})},
        {"unknown class", ClassRecord("CNoSuch")},
        {"control code", ArchiveOf({new CEditChar(u'\x01')})},
        {"U+FFFF", ArchiveOf({new CEditChar(u'\uFFFF')})},
        {"half a surrogate pair", ArchiveOf({new CEditChar(u'\xD800')})},
        {"noise", QByteArray(300, '\xFF')},
    };
    const std::vector<BYTE> tree = TreeBytes(Root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferPrivate(c.bytes);
        m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        EXPECT_EQ(Steps(), 0);
        EXPECT_FALSE(m_doc.IsModified());
        EXPECT_TRUE(TreeBytes(Root()) == tree);
    }
}

// A paragraph whose question fields are made up, cut short or do not fit
// the list goes in as text at the caret, never as a question.
TEST_F(TovikViewClipboard, QuestionFieldsThatDoNotFitPasteAsText)
{
    struct Case {
        const char* name;
        LONG partKind;
        DWORD count;
        LONG pointsForm;
        int cutShort; // bytes taken off the end
    };
    const Case cases[] = {
        {"an answer without its question", 3, 1, 1, 0},
        {"a count that is not the list's", 1, 2, 1, 0},
        {"an unknown points form", 1, 1, 9, 0},
        {"fields cut short", 1, 1, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInWindow("minimal.qvp");
        const int children = Root().GetChildCount();
        const std::u16string before = ContainerText();
        auto* paragraph = new CEditSentence;
        paragraph->InitContent();
        paragraph->InsertChildAt(0, new CEditChar(u'q'));
        QByteArray bytes = ArchiveOf({paragraph});
        CMemFile file;
        {
            CArchive archive(&file, CArchive::store);
            archive << DWORD(0x46505651);
            archive.WriteCount(c.count);
            archive << c.partKind << LONG(1) << LONG(0) << LONG(1);
            for (int i = 0; i < CMondaiInfo::kValueCount; ++i)
                archive << LONG(0);
            CHaiProperties points;
            points.m_nHaiType = c.pointsForm;
            points.Store(archive);
            archive.Close();
        }
        const std::vector<BYTE>& fields = file.Data();
        bytes.append(reinterpret_cast<const char*>(fields.data()), qsizetype(fields.size()) - c.cutShort);
        OfferPrivate(bytes);
        m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        EXPECT_EQ(Root().GetChildCount(), children);
        // The character and the line end the paragraph held.
        EXPECT_EQ(ContainerText().substr(0, 1), u"q");
        EXPECT_EQ(ContainerText().size(), before.size() + 2);
    }
}

TEST_F(TovikViewClipboard, PasteWithoutACaretNodeKeepsNothing)
{
    OpenInWindow("minimal.qvp");
    std::vector<CObject*> characters;
    for (int i = 0; i < 2000; ++i)
        characters.push_back(new CEditChar(u'a' + i % 26));
    OfferPrivate(ArchiveOf(characters));
    const std::vector<BYTE> tree = TreeBytes(Root());
    Caret().Reset();
    ASSERT_EQ(Caret().GetNode(), nullptr);
    // The first paste settles the clipboard's own caches; the loaded
    // characters of the later ones must not stay behind (megabytes in all).
    m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    // Character nodes come from the node pool, outside the general heap.
    const auto heapInUse = [] { return mallinfo2().uordblks + node_pool::BytesInUse(); };
    const size_t before = heapInUse();
    for (int i = 0; i < 20; ++i)
        m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    const size_t after = heapInUse();
    EXPECT_LT(after, before + 1000000) << "heap grew by " << (after - before);
    EXPECT_EQ(Steps(), 0);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_TRUE(TreeBytes(Root()) == tree);
}

TEST_F(TovikViewClipboard, PlainTextCopyAndTextPaste)
{
    OpenInWindow("minimal.qvp");
    const std::u16string before = ContainerText();
    Key(Qt::Key_A, "a");
    Key(Qt::Key_Return, "\r");
    Key(Qt::Key_B, "b");
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Left, QString(), Qt::ShiftModifier);
    m_view->SendMessage(WM_COMMAND, ID_COPY_PLAIN_TEXT);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), u"a\r\nb");

    // Text from another program: its line ends break lines, other control
    // codes are left out, a surrogate pair stays one character.
    QGuiApplication::clipboard()->setText(QString::fromUtf16(u"x\ty\r\nz\U0001F600"));
    Key(Qt::Key_End);
    const int steps = Steps();
    m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(ContainerText(), u"axy\nz\U0001F600\nb" + before);
    EXPECT_EQ(std::u16string(Caret().GetNode()->GetPrevSibling()->AsEditNode()->TextView()), u"\U0001F600");
}

// Text another program offers under one name only, whichever it is, is
// pasted (UTF-8, a character outside the basic plane included), one undo
// step each.
TEST_F(TovikViewClipboard, PlainTextUnderEachNameItIsOfferedBy)
{
    const char* const names[] = {"text/plain;charset=utf-8", "text/plain; charset=UTF-8", "text/plain"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        OpenInWindow("minimal.qvp");
        const std::u16string before = ContainerText();
        auto* data = new QMimeData;
        data->setData(name, QString::fromUtf16(u"漢字𠮷a").toUtf8());
        QGuiApplication::clipboard()->setMimeData(data);
        const int steps = Steps();
        m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        EXPECT_EQ(ContainerText(), u"漢字𠮷a" + before);
        EXPECT_EQ(Steps(), steps + 1);
    }
}

TEST_F(TovikViewClipboard, FormulaCharactersPasteAsPlainCharacters)
{
    OpenInWindow("minimal.qvp");
    auto* sign = new CEditMathChar(u'x');
    sign->ChangeFormat()->m_logFont.lfItalic = 1;
    OfferPrivate(ArchiveOf({sign}));
    m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    const CEditNode* pasted = Caret().GetNode()->GetPrevSibling()->AsEditNode();
    EXPECT_EQ(pasted->m_nKind, kKindEditChar);
    EXPECT_EQ(std::u16string(pasted->TextView()), u"x");
    EXPECT_EQ(pasted->Format().m_logFont.lfItalic, 1);
}

TEST_F(TovikViewClipboard, ImagePasteKeepsItsDepthAndSizeFollowsTheZoom)
{
    for (int zoom : {100, 200}) {
        SCOPED_TRACE(zoom);
        OpenInWindow("minimal.qvp");
        m_view->ApplyZoom(zoom, FALSE);
        // (An edit marks its paragraph as edited for good; the mark is set
        // before the tree is taken.)
        Key(Qt::Key_A, "a");
        QImage photo(64, 32, QImage::Format_RGB32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                photo.setPixel(x, y, qRgb(x * 4, y * 8, (x * y) & 0xFF));
        QGuiApplication::clipboard()->setImage(photo.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        const std::vector<BYTE> tree = TreeBytes(Root());
        m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        const auto* picture = dynamic_cast<const CEditGraphic*>(Caret().GetNode()->GetPrevSibling());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetEditParent()->m_nKind, kKindEditFloat);
        EXPECT_GE(picture->GetBitsPerPixel(), 24);
        // The picture can be written as the worksheet's side file.
        const std::string saved = "/tmp/vako-pasted-" + std::to_string(::getpid()) + ".png";
        EXPECT_TRUE(picture->SaveFile(saved.c_str()));
        std::remove(saved.c_str());
        EXPECT_EQ(picture->GetPixelWidth(), 64);
        // 64 pixels at 96 dots per inch are 1693 hundredths of a millimetre
        // at 100 %, half of that at 200 %.
        EXPECT_NEAR(picture->m_nWidth, MulDiv(64, 2540, 96) * 100 / zoom, 2);
        m_view->OnEditUndo();
        EXPECT_TRUE(TreeBytes(Root()) == tree);
        m_view.reset();
    }
}

TEST_F(TovikViewClipboard, PastedPictureGetsAFloatAndUndoRestoresTheTree)
{
    OpenInWindow("minimal.qvp");
    Key(Qt::Key_A, "a");
    auto* picture = new CEditGraphic;
    OfferPrivate(ArchiveOf({picture}));
    const std::vector<BYTE> tree = TreeBytes(Root());
    const int steps = Steps();
    m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    // One step, block and picture: an undo never leaves the block empty.
    EXPECT_EQ(Steps(), steps + 1);
    EXPECT_EQ(Caret().GetNode()->GetEditParent()->m_nKind, kKindEditFloat);
    // On the right, as the insert command puts it: the text flows beside it.
    EXPECT_EQ(CEditContainer::FloatSideOf(*Caret().GetNode()->GetEditParent()), CEditFloat::kSideRight);
    m_view->OnEditUndo();
    EXPECT_TRUE(TreeBytes(Root()) == tree);
}

} // namespace

namespace {

TEST_F(TovikViewClipboard, PictureOutsideAParagraphEndsThePaste)
{
    // The worksheet starts with a gai paragraph, where no floating block
    // goes: the picture and what follows it are left out.
    OpenInWindow("editor.qvp");
    ASSERT_NE(Caret().GetNode()->GetEditParent()->m_nKind, kKindEditSentence);
    const std::vector<BYTE> tree = TreeBytes(Root());
    OfferPrivate(ArchiveOf({new CEditGraphic, new CEditChar(u'z')}));
    m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    EXPECT_EQ(Steps(), 0);
    EXPECT_TRUE(TreeBytes(Root()) == tree);
}

} // namespace

namespace {

// A floating block copied whole and pasted in the middle of a word of the
// main job's worksheet: the file holds a block only where a line starts,
// so the paste starts its line too and the worksheet reads back as the
// screen shows it; undo takes both away.
TEST_F(TovikViewClipboard, PastedFloatingBlockStartsItsLine)
{
    OpenFileInWindow(opened_worksheets::ProjectFile("tests/officeexport/wizard/course-worksheet.qvp"));
    const std::vector<CEditNode*> word = opened_worksheets::FindWord(Root(), u"hobby");
    ASSERT_EQ(word.size(), 5u);
    Caret().PutBefore(word[2]);
    auto* block = new CEditFloat(CEditFloat::kSideRight);
    block->AppendChild(new CEditGraphic);
    block->AppendChild(new CEditChar(u'z'));
    block->AppendChild(new CEditCR);
    OfferPrivate(ArchiveOf({block}));
    m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    const CEditNode* pasted = word[2]->GetPrevSibling()->AsEditNode();
    ASSERT_EQ(pasted->m_nKind, kKindEditFloat);
    EXPECT_TRUE(pasted->GetPrevSibling()->AsEditNode()->m_nKind & kKindFlagLineEnd);
    m_view->OnEditUndo();
    EXPECT_EQ(word[1]->GetNextSibling(), word[2]);
    m_view->OnEditRedo();

    ExpectReadsBackAsShown();
}

// A ruby's reading is one line: a floating block pasted there gives it its
// characters, and the worksheet reads back as shown.
TEST_F(TovikViewClipboard, FloatingBlockPastedIntoAReadingGivesItsCharacters)
{
    OpenFileInWindow(opened_worksheets::ProjectFile("tests/officeexport/wizard/course-worksheet.qvp"));
    const std::vector<CEditNode*> word = opened_worksheets::FindWord(Root(), u"hobby");
    ASSERT_EQ(word.size(), 5u);
    Caret().PutBefore(word[0]);
    for (size_t i = 0; i < word.size(); ++i)
        Key(Qt::Key_Right, QString(), Qt::ShiftModifier);
    m_view->SendMessage(WM_COMMAND, ID_ADD_FURIGANA);
    const CEditNode* reading = Caret().GetNode()->GetEditParent();
    ASSERT_EQ(reading->m_nKind, kKindEditRubyText);
    auto* block = new CEditFloat(CEditFloat::kSideRight);
    block->AppendChild(new CEditChar(u'z'));
    block->AppendChild(new CEditCR);
    OfferPrivate(ArchiveOf({block}));
    m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    std::u16string text;
    for (int i = 0; i < reading->GetChildCount(); ++i) {
        const CEditNode* child = reading->GetEditChild(i);
        EXPECT_NE(child->m_nKind, kKindEditFloat);
        text += child->m_nKind == kKindEditChar ? std::u16string(child->GetText().GetString()) : u"|";
    }
    EXPECT_EQ(text, u"z|");

    ExpectReadsBackAsShown();
}

// All a floating block holds but its line end cut (its picture, as
// Shift+End selects it): the block goes too, in the same step, as after a
// deletion, since a file keeps no empty block; the worksheet reads back as
// shown, and one undo puts block and picture back.
TEST_F(TovikViewClipboard, CutThatEmptiesAFloatingBlockTakesTheBlock)
{
    OpenFileInWindow(opened_worksheets::ProjectFile("samples/prints/editor.qvp"));
    m_boxes.Clear();
    auto* block = const_cast<CQVXMLNode*>(Root().FindDescendantByKind(kKindEditFloat));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetChildCount(), 2);
    CEditNode* paragraph = block->GetParent()->AsEditNode();
    const int blocks = paragraph->GetChildCount();
    // A save gives the characters' font groups the faces it writes: the
    // tree the undo must give back is the one a save has seen.
    ExpectReadsBackAsShown();
    const std::vector<BYTE> tree = TreeBytes(Root());
    const int steps = Steps();
    Caret().PutBefore(block->GetChildAt(1)->AsEditNode());
    Caret().m_pAnchor = block->GetChildAt(0)->AsEditNode();
    m_view->SendMessage(WM_COMMAND, ID_EDIT_CUT);
    EXPECT_EQ(block->GetParent(), nullptr);
    EXPECT_EQ(paragraph->GetChildCount(), blocks - 1);
    EXPECT_EQ(Root().FindEmptyFloat(), nullptr);
    EXPECT_EQ(Steps(), steps + 1);
    ExpectReadsBackAsShown();
    m_view->OnEditUndo();
    EXPECT_TRUE(TreeBytes(Root()) == tree);
}

TEST_F(TovikViewClipboard, PastedImageIsSavedWithTheWorksheet)
{
    OpenInWindow("editor.qvp");
    m_boxes.Clear(); // the open names the fixture's missing picture
    QImage shot(48, 32, QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::black);
    QGuiApplication::clipboard()->setImage(shot);
    m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    const auto* picture = dynamic_cast<const CEditGraphic*>(Caret().GetNode()->GetPrevSibling());
    ASSERT_NE(picture, nullptr);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vako-paste-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    m_doc.SetPackage(FALSE);
    EXPECT_TRUE(m_doc.OnSaveDocument((folder / "saved.qvp").string().c_str()));
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_TRUE(std::filesystem::exists(folder / "saved-01.png"));
    EXPECT_TRUE(m_doc.OnSaveDocument((folder / "saved.qvp").string().c_str())) << "second save";
    EXPECT_TRUE(m_boxes.Shown().empty());
    std::filesystem::remove_all(folder);
}

} // namespace

namespace {

// Every character of the subtrees (line ends, labels and kanbun characters
// included) with its face.
void CollectCharacters(CEditNode& node, std::vector<CEditNode*>& characters)
{
    if (dynamic_cast<CEditChar*>(&node))
        characters.push_back(&node);
    for (int i = 0; i < node.GetChildCount(); ++i)
        if (CEditNode* child = node.GetEditChild(i))
            CollectCharacters(*child, characters);
}

std::vector<std::string> FacesOf(const std::vector<CEditNode*>& nodes)
{
    std::vector<CEditNode*> characters;
    for (CEditNode* node : nodes)
        CollectCharacters(*node, characters);
    std::vector<std::string> faces;
    for (const CEditNode* character : characters)
        faces.push_back(AnsiToUtf8(character->Format().m_logFont.lfFaceName));
    return faces;
}

bool IsVerticalFace(const std::string& face) { return !face.empty() && face[0] == '@'; }

class TovikViewPasteAcross : public TovikViewClipboard {
protected:
    // Faces are read and set through the installed fonts, as the program
    // lists them at its start.
    TovikViewPasteAcross() { InitDrawingResources(); }
    // The pixels of a node's box as the window shows it.
    QImage Cell(const CEditNode* node)
    {
        RECT box = node->CanvasBox();
        m_view->DocRectToClient(&box);
        const QRect area = QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)).normalized();
        return Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(area);
    }
    // The share of dark pixels.
    static double Ink(const QImage& image)
    {
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        const int area = image.width() * image.height();
        return area > 0 ? double(dark) / area : 0.0;
    }
    // The share of pixels of the common area that differ.
    static double Difference(const QImage& a, const QImage& b)
    {
        const int width = std::min(a.width(), b.width());
        const int height = std::min(a.height(), b.height());
        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                differing += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 96 ? 1 : 0;
        const int area = width * height;
        return area > 0 ? double(differing) / area : 1.0;
    }
};

// Text copied in one writing direction and pasted in the other takes the
// faces typed text takes there and stands upright as typed text does, on
// the screen and in the saved file; within one direction the faces stay.
TEST_F(TovikViewPasteAcross, CharactersTakeTheFacesOfTheDirectionAtTheCaret)
{
    const std::string across = "tests/officeexport/wizard/course-worksheet.qvp";
    const std::string vertical = "samples/prints/vertical.qvp";
    struct Case {
        std::string from;
        std::u16string_view word;
        bool toParagraphEnd; // with the points label and the kanbun blocks after the word
        std::string into;
        std::u16string_view before; // the caret's place there
        bool intoVertical;
    };
    const std::vector<Case> cases = {
        {across, u"ケンは毎朝牛乳を飲みます。", false, vertical, u"毎朝", true},
        {vertical, u"次の漢文を読んで", true, across, u"hobby", false},
        {vertical, u"次の漢文を読んで", true, vertical, u"毎朝", true},
        {across, u"ケンは毎朝牛乳を飲みます。", false, across, u"hobby", false},
    };
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vako-paste-across-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + " into " + c.into);
        OpenFileInWindow(opened_worksheets::ProjectFile(c.from));
        std::vector<CEditNode*> word = opened_worksheets::FindWord(Root(), c.word);
        ASSERT_EQ(word.size(), c.word.size());
        CEditNode* parent = word.front()->GetEditParent();
        CEditNode* end = c.toParagraphEnd ? parent->GetEditChild(parent->GetChildCount() - 1)
                                          : word.back()->GetNextSibling()->AsEditNode();
        // What the paste brings: the copied nodes but the points label,
        // which a paste leaves out.
        std::vector<CEditNode*> copied;
        for (CEditNode* node = word.front(); node != end; node = node->GetNextSibling()->AsEditNode())
            if (node->m_nKind != kKindEditHaiten)
                copied.push_back(node);
        const std::vector<std::string> copiedFaces = FacesOf(copied);
        Caret().m_pAnchor = word.front();
        Caret().m_pNode = end;
        m_view->SendMessage(WM_COMMAND, ID_EDIT_COPY);
        m_view.reset();

        OpenFileInWindow(opened_worksheets::ProjectFile(c.into));
        std::vector<CEditNode*> place = opened_worksheets::FindWord(Root(), c.before);
        ASSERT_FALSE(place.empty());
        Caret().PutBefore(place.front());
        m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
        // A line end pasted into a question's first line takes the
        // question's points label before it.
        std::vector<CEditNode*> pasted;
        for (CQVXMLNode* node = place.front()->GetPrevSibling(); pasted.size() < copied.size();
             node = node->GetPrevSibling())
            if (node->AsEditNode()->m_nKind != kKindEditHaiten)
                pasted.insert(pasted.begin(), node->AsEditNode());
        ASSERT_EQ(std::u16string(pasted.front()->TextView()), c.word.substr(0, 1));
        const std::vector<std::string> faces = FacesOf(pasted);
        ASSERT_EQ(faces.size(), copiedFaces.size());
        const bool turned = (c.from == vertical) != c.intoVertical;
        for (size_t i = 0; i < faces.size(); ++i) {
            SCOPED_TRACE(copiedFaces[i] + " became " + faces[i]);
            if (turned)
                EXPECT_EQ(IsVerticalFace(faces[i]), c.intoVertical);
            else
                EXPECT_EQ(faces[i], copiedFaces[i]);
        }
        if (turned) {
            EXPECT_EQ(faces.front(), AnsiToUtf8(GetDefaultTextFont(c.intoVertical).lfFaceName));
            // Upright as the same character typed after it.
            m_view->ScrollToCaret();
            Key(0, QString::fromUtf16(c.word.data(), 1));
            const CEditNode* typed = Caret().GetNode()->GetPrevSibling()->AsEditNode();
            ASSERT_EQ(typed->TextView(), c.word.substr(0, 1));
            vako::ui::ProcessPendingEvents();
            const QImage typedCell = Cell(typed);
            EXPECT_GT(Ink(typedCell), 0.05);
            EXPECT_LT(Difference(Cell(pasted.front()), typedCell), 0.02);
        }
        // The saved file keeps the faces of the direction (the points label
        // takes its face from the direction when it is read).
        const std::string saved = (folder / "saved.qvp").string();
        m_doc.SetPackage(FALSE);
        ASSERT_TRUE(m_doc.OnSaveDocument(saved.c_str()));
        m_view.reset();
        OpenFileInWindow(saved);
        word = opened_worksheets::FindWord(Root(), c.word);
        ASSERT_EQ(word.size(), c.word.size());
        std::vector<CEditNode*> read{word.front()};
        while (read.size() < copied.size())
            read.push_back(read.back()->GetNextSibling()->AsEditNode());
        for (const std::string& face : FacesOf(read))
            EXPECT_EQ(IsVerticalFace(face), c.intoVertical) << face;
        m_view.reset();
    }
    std::filesystem::remove_all(folder);
}

} // namespace
