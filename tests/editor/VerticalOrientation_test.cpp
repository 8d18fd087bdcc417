// Characters in vertical writing stand as their vertical orientation says
// wherever they are and however they came: text pasted after Latin text in
// a question's line (which takes the Latin face of the caret) looks as the
// same characters typed into a table cell of the same page.
#include "OpenedWorksheets.h"
#include "ViewWindowFixture.h"

#include "editor/resources/ResourceIds.h"
#include "model/CDrawingResources.h"
#include "model/WorksheetPrinting.h"
#include "platform/CodePage.h"
#include "platform/GdiObject.h"
#include "platform/RecordingDCBackend.h"
#include "platform/qt/QtDevices.h"
#include "platform/ui/AfxIds.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vertical_orientation_tests {

namespace {

// Ideograph one, a character outside the basic plane, a circled number
// and a pictograph, apart, so that each one's ink is alone around its cell.
constexpr std::u16string_view kPasted = u"一 \U00020BB7 ① \U0001F600";
constexpr size_t kCharacters = 7;

class TovikViewVerticalOrientation : public ViewWindowFixture {
protected:
    TovikViewVerticalOrientation() { InitDrawingResources(); }

    // The pixels of a node's box as the window shows it.
    QImage Cell(const CEditNode* node)
    {
        RECT box = node->CanvasBox();
        m_view->DocRectToClient(&box);
        const QRect area = QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1))
                               .normalized();
        return Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(area);
    }

    static QRect InkBox(const QImage& image)
    {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 160)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    // The face a node's text is drawn in.
    std::string DrawnFace(const CEditNode* node)
    {
        CFont font;
        EXPECT_TRUE(node->CreateDrawFont(&font, &m_view->GetMapper()));
        LOGFONTA drawn{};
        font.GetLogFont(&drawn);
        return drawn.lfFaceName;
    }

    static bool InTableCell(const CEditNode* node)
    {
        for (; node; node = node->GetEditParent())
            if (node->m_nKind == kKindEditCell)
                return true;
        return false;
    }

    // The vertical worksheet with a full first page holding a table.
    void OpenTablePage()
    {
        OpenFileInWindow(opened_worksheets::ProjectFile("tests/officeexport/vertical/vertical-table-page.qvp"), 900,
                         700);
    }

    // Puts the caret before the first character of word.
    CEditNode* CaretBefore(std::u16string_view word)
    {
        std::vector<CEditNode*> found = opened_worksheets::FindWord(Root(), word);
        EXPECT_EQ(found.size(), word.size());
        if (found.empty())
            return nullptr;
        Caret().PutBefore(found.front());
        return found.front();
    }
};

TEST_F(TovikViewVerticalOrientation, PastedAfterLatinTextInALineStandsAsTypedInATableCell)
{
    OpenTablePage();
    ASSERT_TRUE(m_view->GetMapper().IsVertical());

    // A question's line: Latin text typed, then the characters pasted from
    // another program (they take the caret's Latin face).
    CEditNode* lineWord = CaretBefore(u"毎朝");
    ASSERT_NE(lineWord, nullptr);
    Key(0, "a");
    Key(0, "b");
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(std::u16string(kPasted)));
    m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);

    // A table cell of the same page: the same characters typed.
    CEditNode* cellWord = CaretBefore(u"火曜日");
    ASSERT_NE(cellWord, nullptr);
    ASSERT_TRUE(InTableCell(cellWord));
    ASSERT_FALSE(InTableCell(lineWord));
    for (std::u16string_view rest = kPasted; !rest.empty();) {
        const size_t length = rest.size() > 1 && (rest[0] & 0xFC00) == 0xD800 ? 2 : 1;
        Key(0, QString::fromStdU16String(std::u16string(rest.substr(0, length))));
        rest.remove_prefix(length);
    }
    vako::ui::ProcessPendingEvents();

    // The pasted characters stand before the line's word, the typed ones
    // before the cell's.
    std::vector<CEditNode*> pasted, typed;
    for (CEditNode* node = lineWord; pasted.size() < kCharacters;) {
        node = node->GetPrevSibling()->AsEditNode();
        pasted.insert(pasted.begin(), node);
    }
    for (CEditNode* node = cellWord; typed.size() < kCharacters;) {
        node = node->GetPrevSibling()->AsEditNode();
        typed.insert(typed.begin(), node);
    }
    size_t at = 0;
    for (size_t i = 0; i < pasted.size(); ++i) {
        const size_t length = (kPasted[at] & 0xFC00) == 0xD800 ? 2 : 1;
        const std::u16string_view character = kPasted.substr(at, length);
        at += length;
        SCOPED_TRACE(Utf16ToUtf8(character));
        ASSERT_EQ(pasted[i]->TextView(), character);
        ASSERT_EQ(typed[i]->TextView(), character);
        if (character == std::u16string_view(u" "))
            continue;  // typed in the italic face of Latin text
        // Laid out alike: as long in the column.
        const RECT lineBox = pasted[i]->CanvasBox();
        const RECT cellBox = typed[i]->CanvasBox();
        EXPECT_EQ(lineBox.right - lineBox.left, cellBox.right - cellBox.left);
        // Drawn in a vertical face (where the character stands as its
        // vertical orientation says) in both.
        EXPECT_EQ(DrawnFace(pasted[i]).substr(0, 1), "@") << "in the question's line";
        EXPECT_EQ(DrawnFace(typed[i]).substr(0, 1), "@") << "in the table cell";
    }
    // On the screen: 一 upright, its stroke across the column, in both;
    // the Latin letter before the pasted text turned, as long across the
    // column as it is high.
    for (const CEditNode* one : {pasted.front(), typed.front()}) {
        // The middle half of its cell along the column: a cell's frame may
        // run at its ends.
        const QImage cell = Cell(one);
        const QRect ink = InkBox(cell.copy(0, cell.height() / 4, cell.width(), cell.height() / 2));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.width(), 3 * ink.height());
    }
    const CEditNode* b = pasted.front()->GetPrevSibling()->AsEditNode();
    ASSERT_EQ(b->TextView(), u"b");
    const QRect letter = InkBox(Cell(b));
    ASSERT_FALSE(letter.isEmpty());
    EXPECT_GT(letter.width(), letter.height());

    // In the print (the paper turned, the lines drawn across it) each of
    // them, the line's and the cell's, in a vertical face.
    auto owned = std::make_unique<RecordingDCBackend>();
    RecordingDCBackend* printed = owned.get();
    CDC printer(std::move(owned), TRUE);
    ASSERT_GT(PrintWorksheet(Root(), &printer, "orientation"), 0);
    for (std::u16string_view character : {u"一", u"\U00020BB7", u"①", u"\U0001F600"}) {
        SCOPED_TRACE(Utf16ToUtf8(character));
        int found = 0;
        for (const RecordedDrawCall& call : printed->CallsOf("TextOut")) {
            if (call.text != character)
                continue;
            ++found;
            EXPECT_EQ(call.state.font.lfFaceName[0], '@') << call.state.font.lfFaceName;
        }
        EXPECT_GE(found, 2);
    }
    m_view->LayoutDocument();
}

// Upright characters of a proportional face (ＭＳ Ｐ明朝, whose Latin
// letters, digits and marks are narrow across) take full cells down the
// column, as its ideographs do: laid out, where the caret stands before
// each, and on the screen, each in its own cell.
TEST_F(TovikViewVerticalOrientation, UprightCharactersOfAProportionalFaceTakeFullCells)
{
    OpenTablePage();
    ASSERT_TRUE(m_view->GetMapper().IsVertical());
    CEditNode* word = CaretBefore(u"毎朝");
    ASSERT_NE(word, nullptr);
    const std::u16string_view typed = u"漢ＡＢＣ１２３！？";
    for (char16_t c : typed)
        Key(0, QString(QChar(c)));
    vako::ui::ProcessPendingEvents();
    std::vector<CEditNode*> characters;
    for (CEditNode* node = word; characters.size() < typed.size();) {
        node = node->GetPrevSibling()->AsEditNode();
        characters.insert(characters.begin(), node);
    }
    const std::string face = Utf16ToAnsi(u"ＭＳ Ｐ明朝");
    for (CEditNode* node : characters) {
        std::strncpy(node->ChangeFormat()->m_logFont.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    }
    m_view->LayoutDocument();
    vako::ui::ProcessPendingEvents();
    const RECT ideograph = characters.front()->CanvasBox();
    const LONG cell = ideograph.right - ideograph.left;
    ASSERT_GT(cell, 0);
    // On the screen (the caret after them) each character's ink stands in
    // the middle of its cell down the column: none is drawn where the one
    // before or after is laid out.
    for (size_t i = 0; i < characters.size(); ++i) {
        SCOPED_TRACE(Utf16ToUtf8(characters[i]->TextView()));
        RECT box = characters[i]->CanvasBox();
        m_view->DocRectToClient(&box);
        const QRect area = QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)).normalized();
        const QRect ink = InkBox(Cell(characters[i]));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_NEAR(ink.center().y(), area.height() / 2.0, 2.0) << "ink " << ink.top() << "-" << ink.bottom()
                                                               << " in a cell " << area.height() << " high";
    }
    for (size_t i = 0; i < characters.size(); ++i) {
        SCOPED_TRACE(Utf16ToUtf8(characters[i]->TextView()));
        ASSERT_EQ(characters[i]->TextView(), typed.substr(i, 1));
        const RECT box = characters[i]->CanvasBox();
        EXPECT_EQ(box.right - box.left, cell) << "as long in the column as an ideograph";
        if (i > 0) {
            const RECT before = characters[i - 1]->CanvasBox();
            EXPECT_EQ(std::min(std::abs(box.left - before.right), std::abs(before.left - box.right)), 0)
                << "right after the character before";
        }
        Caret().ClearSelection();
        Caret().PutBefore(characters[i]);
        m_view->PlaceCaret(TRUE);
        EXPECT_EQ(m_view->GetCaretRect().left, box.left);
        EXPECT_EQ(m_view->GetCaretRect().top, box.top);
    }
    m_view->LayoutDocument();
}

} // namespace

} // namespace vertical_orientation_tests
