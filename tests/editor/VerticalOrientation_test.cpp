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
    OpenFileInWindow(opened_worksheets::ProjectFile("tests/officeexport/vertical/vertical-table-page.qvp"), 900,
                     700);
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

} // namespace

} // namespace vertical_orientation_tests
