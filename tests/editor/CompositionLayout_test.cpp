// The input method's composition laid out in its line as the text it
// becomes: it breaks at the line's end (a table cell's too), takes the
// faces the commit takes, carries the ruby after it along, takes the place
// of a selection while it stands, and the candidate list keeps clear of
// it; never an undo step, never a change of the document.
#include "ViewWindowFixture.h"

#include "model/EditKinds.h"
#include "platform/ui/InputMethod.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QScreen>
#include <QTextCharFormat>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace {

// きょうはいいてんきです eight times: longer than any line of the
// fixtures' columns and cells.
const std::u16string kSentence = u"きょうはいいてんきです";
const std::u16string kLongComposition = kSentence + kSentence + kSentence + kSentence + kSentence + kSentence + kSentence + kSentence;

RECT NormalizedBox(RECT rect)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return rect;
}

bool StandsWithin(const RECT& inner, const RECT& outer, int slack = 1)
{
    return inner.left >= outer.left - slack && inner.top >= outer.top - slack && inner.right <= outer.right + slack &&
           inner.bottom <= outer.bottom + slack;
}

bool Overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

CEditNode* FirstNodeOfKind(CEditNode* node, DWORD kind)
{
    if (!node)
        return nullptr;
    if (node->m_nKind == kind)
        return node;
    for (int i = 0; i < node->GetChildCount(); ++i)
        if (CEditNode* found = FirstNodeOfKind(node->GetEditChild(i), kind))
            return found;
    return nullptr;
}

class CompositionLayout : public ViewWindowFixture {
protected:
    // The tests folder's worksheet at path (from tests/).
    static std::string TestsFile(const std::string& path)
    {
        const std::string data = VAKO_TEST_DATA_DIR; // tests/editor/data
        return data.substr(0, data.rfind('/', data.rfind('/') - 1)) + "/" + path;
    }

    // The input method shows text with its cursor at the end, the units
    // [target, target + length) the segment being converted.
    void Preedit(const std::u16string& text, int target = 0, int length = 0)
    {
        QTextCharFormat converting;
        converting.setBackground(Qt::black);
        QList<QInputMethodEvent::Attribute> attributes = {
            {QInputMethodEvent::Cursor, int(text.size()), 1, QVariant()}};
        if (length > 0)
            attributes.append({QInputMethodEvent::TextFormat, target, length, converting});
        QInputMethodEvent event(QString::fromStdU16String(text), attributes);
        QApplication::sendEvent(Widget(), &event);
        vako::ui::ProcessPendingEvents();
    }
    void Commit(const std::u16string& text)
    {
        QInputMethodEvent event;
        event.setCommitString(QString::fromStdU16String(text));
        QApplication::sendEvent(Widget(), &event);
        vako::ui::ProcessPendingEvents();
    }
    void Type(const QString& text)
    {
        for (QChar c : text)
            Key(Qt::Key_unknown, QString(c));
    }
    void PutCaretBefore(CEditNode* node)
    {
        ASSERT_NE(node, nullptr);
        Caret().PutBefore(node);
        m_view->PlaceCaret(TRUE);
        vako::ui::ProcessPendingEvents();
    }

    // The count characters before the caret, in order.
    std::vector<const CEditNode*> BeforeCaret(size_t count)
    {
        std::vector<const CEditNode*> nodes;
        for (CQVXMLNode* walk = Caret().GetNode()->GetPrevSibling(); walk && nodes.size() < count;
             walk = walk->GetPrevSibling())
            if (const CEditNode* node = walk->AsEditNode())
                nodes.insert(nodes.begin(), node);
        return nodes;
    }
    static std::u16string TextOf(const std::vector<const CEditNode*>& nodes)
    {
        std::u16string text;
        for (const CEditNode* node : nodes)
            text += std::u16string(node->TextView());
        return text;
    }
    RECT ClientBox(const CEditNode* node)
    {
        RECT box = node->CanvasBox();
        m_view->DocRectToClient(&box);
        return NormalizedBox(box);
    }
    std::vector<RECT> ClientBoxes(const std::vector<const CEditNode*>& nodes)
    {
        std::vector<RECT> boxes;
        for (const CEditNode* node : nodes)
            boxes.push_back(ClientBox(node));
        return boxes;
    }
    // The composition of text as laid out now: the characters before the
    // caret must hold it.
    std::vector<RECT> ComposedCells(const std::u16string& text)
    {
        const std::vector<const CEditNode*> nodes = BeforeCaret(text.size());
        EXPECT_EQ(TextOf(nodes), text) << "the composition is not laid out in the line at the caret; the container holds "
                                       << QString::fromStdU16String(ContainerText()).toStdString();
        return ClientBoxes(nodes);
    }
    bool Vertical() { return m_view->GetMapper().IsVertical(); }
    // Whether the cells run over more than one line (column).
    bool Broken(const std::vector<RECT>& cells)
    {
        if (cells.empty())
            return false;
        const RECT& first = cells.front();
        return std::any_of(cells.begin(), cells.end(), [&](const RECT& cell) {
            return Vertical() ? cell.right <= first.left : cell.top >= first.bottom;
        });
    }
    void SavePicture(const std::string& name)
    {
        std::filesystem::create_directories(VAKO_TEST_PICTURE_DIR);
        Widget()->grab().save(QString::fromStdString(std::string(VAKO_TEST_PICTURE_DIR) + "/" + name + ".png"));
    }
};

// Each case: a worksheet, the caret put somewhere, the composition; what
// holds it (the paragraph or the cell) must hold every composed
// character, and a witness (the ruby's reading) moves with it. The commit
// then lays out exactly where the composition stood.
struct PlaceCase {
    const char* name;
    std::string file;
    std::function<CEditNode*(CEditPrint&)> caret; // the node the caret goes before; null: End in the first line
    QString typedFirst;                           // typed at the caret before composing
    DWORD holderKind;                             // the holder's kind
    int breaks;                                   // 1: it must run over more than one line, 0: not, -1: either
    DWORD witnessKind;                            // a node that moves with the composition (0: none)
};

TEST_F(CompositionLayout, CompositionStandsWhereItsCommitWill)
{
    const std::function<CEditNode*(CEditPrint&)> lineEnd;
    const auto firstCell = [](CEditPrint& root) -> CEditNode* {
        CEditNode* cell = FirstNodeOfKind(&root, kKindEditCell);
        return cell ? cell->FirstCaretLeaf() : nullptr;
    };
    const auto ruby = [](CEditPrint& root) { return FirstNodeOfKind(&root, kKindEditRuby); };
    const std::string verticalPage = "officeexport/vertical/vertical-table-page.qvp";
    const PlaceCase cases[] = {
        {"a horizontal line's end", "printfile/fixtures/minimal.qvp", lineEnd, {}, kKindEditSentence, 1, 0},
        {"a vertical line's end", "printfile/fixtures/vertical.qvp", lineEnd, {}, kKindEditSentence, 1, 0},
        {"a horizontal table cell", "printfile/fixtures/editor.qvp", firstCell, {}, kKindEditCell, 1, 0},
        {"a vertical table cell", verticalPage, firstCell, {}, kKindEditCell, -1, 0},
        {"vertical, after Latin letters", "printfile/fixtures/vertical.qvp", lineEnd, "milk", kKindEditSentence, 1, 0},
        {"vertical, before a ruby", verticalPage, ruby, {}, kKindEditSentence, -1, kKindEditRubyText},
    };
    for (const PlaceCase& place : cases) {
        SCOPED_TRACE(place.name);
        OpenFileInWindow(TestsFile(place.file));
        if (place.caret)
            PutCaretBefore(place.caret(Root()));
        else
            Key(Qt::Key_End);
        Type(place.typedFirst);
        const std::u16string before = ContainerText();
        const int steps = Steps();
        const bool modified = m_doc.IsModified();
        CEditNode* witness = place.witnessKind ? FirstNodeOfKind(&Root(), place.witnessKind) : nullptr;
        const RECT witnessBefore = witness ? ClientBox(witness) : RECT{};

        Preedit(kLongComposition, 0, 5);
        const std::vector<RECT> cells = ComposedCells(kLongComposition);
        ASSERT_EQ(cells.size(), kLongComposition.size());
        SavePicture(std::string("composition-") + place.name);
        EXPECT_EQ(Steps(), steps);
        EXPECT_EQ(m_doc.IsModified(), modified);
        if (place.breaks >= 0) {
            EXPECT_EQ(Broken(cells), place.breaks == 1);
        }
        // Within what holds it, not past its frame.
        const auto* holder = Caret().GetNode()->FindAncestorByKind(place.holderKind, TRUE);
        ASSERT_NE(holder, nullptr);
        const RECT holderBox = ClientBox(holder->AsEditNode());
        for (const RECT& cell : cells)
            EXPECT_TRUE(StandsWithin(cell, holderBox)) << "a composed character stands past the frame";
        // Upright where the text will be: the faces the commit takes
        // (compared below), whatever the caret's face was.
        std::vector<std::string> faces;
        for (const CEditNode* node : BeforeCaret(kLongComposition.size()))
            faces.push_back(node->Format().m_logFont.lfFaceName);
        // The reading moves with its base.
        RECT witnessComposed{};
        if (witness) {
            witnessComposed = ClientBox(witness);
            EXPECT_NE(CRect(witnessComposed), CRect(witnessBefore)) << "the ruby's reading stayed behind";
        }

        Commit(kLongComposition);
        EXPECT_EQ(Steps(), steps + 1);
        const std::vector<const CEditNode*> committed = BeforeCaret(kLongComposition.size());
        ASSERT_EQ(TextOf(committed), kLongComposition);
        const std::vector<RECT> committedCells = ClientBoxes(committed);
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(CRect(committedCells[i]), CRect(cells[i])) << "character " << i;
            EXPECT_EQ(committed[i]->Format().m_logFont.lfFaceName, faces[i]) << "character " << i;
        }
        if (witness) {
            const RECT witnessCommitted = ClientBox(witness);
            EXPECT_EQ(CRect(witnessCommitted), CRect(witnessComposed));
        }
        m_view->OnEditUndo();
        EXPECT_EQ(ContainerText(), before);
        m_view.reset();
    }
}

TEST_F(CompositionLayout, CompositionTakesTheSelectionsPlaceUntilItEnds)
{
    OpenInWindow("minimal.qvp");
    Type("milk every morning.");
    Key(Qt::Key_Home);
    const std::u16string before = ContainerText();
    const int steps = Steps();
    for (int i = 0; i < 5; ++i)
        Key(Qt::Key_Right, QString(), Qt::ShiftModifier);
    ASSERT_TRUE(Caret().HasSelection());
    const CEditNode* anchor = Caret().m_pAnchor;
    const CEditNode* end = Caret().GetNode();
    const std::u16string replaced = u"ぎゅうにゅう" + before.substr(5);

    // Shown, the composition stands in the selection's place.
    Preedit(u"ぎゅうにゅう");
    EXPECT_EQ(ContainerText(), replaced);
    EXPECT_FALSE(Caret().HasSelection());
    EXPECT_EQ(Steps(), steps);
    SavePicture("composition-over-a-selection");
    // Ended without a commit, the selection is back as it was.
    Preedit(u"");
    EXPECT_EQ(ContainerText(), before);
    EXPECT_EQ(Caret().m_pAnchor, anchor);
    EXPECT_EQ(Caret().GetNode(), end);
    EXPECT_EQ(Steps(), steps);
    // Committed, it replaces the selection in one step.
    Preedit(u"ぎゅうにゅう");
    Commit(u"牛乳");
    EXPECT_EQ(ContainerText(), u"牛乳" + before.substr(5));
    EXPECT_EQ(Steps(), steps + 1);
    m_view->OnEditUndo();
    EXPECT_EQ(ContainerText(), before);
}

TEST_F(CompositionLayout, SavedInTheMiddleTheWorksheetHoldsNoComposition)
{
    OpenInWindow("minimal.qvp");
    m_doc.AddView(m_view.get()); // the save ends the composition through the document's view
    const std::u16string before = ContainerText();
    Preedit(u"みかん");
    const std::string path = std::string(VAKO_TEST_PICTURE_DIR) + "/composition-saved.qvp";
    std::filesystem::create_directories(VAKO_TEST_PICTURE_DIR);
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
    // No input method here commits: the composition is dropped, not saved.
    EXPECT_EQ(ContainerText(), before);
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::u16string mikan = u"みかん";
    const std::string utf16(reinterpret_cast<const char*>(mikan.data()), mikan.size() * 2);
    EXPECT_EQ(bytes.find(utf16), std::string::npos);
}

// Input methods open the candidate list under the cursor rectangle from
// its left edge, above it where the screen has no room below, and move it
// left where it has none on the right: modelled with a list of 300 by 200
// pixels, it must cover no composed character, with room right of a
// column and without.
TEST_F(CompositionLayout, CandidateListCoversNoComposedText)
{
    struct Case {
        const char* name;
        const char* file;
        int shiftLeft; // the window moved left on the screen by this
    };
    const Case cases[] = {
        {"horizontal", "minimal.qvp", 0},
        {"vertical, room on the right", "vertical.qvp", 600},
        {"vertical, near the screen's right edge", "vertical.qvp", 0},
    };
    for (const Case& place : cases) {
        SCOPED_TRACE(place.name);
        OpenInWindow(place.file);
        Widget()->move(Widget()->pos() - QPoint(place.shiftLeft, 0));
        Key(Qt::Key_End);
        Preedit(kLongComposition, 3, 4);
        const std::vector<RECT> cells = ComposedCells(kLongComposition);
        const QRect cursor = Widget()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QRect screen(Widget()->mapFromGlobal(Widget()->screen()->availableGeometry().topLeft()),
                           Widget()->screen()->availableGeometry().size());
        QRect list(cursor.left(), cursor.bottom() + 1, 300, 200);
        if (list.right() > screen.right())
            list.moveRight(screen.right());
        if (list.bottom() > screen.bottom())
            list.moveBottom(cursor.top() - 1);
        const RECT shown{list.left(), list.top(), list.right() + 1, list.bottom() + 1};
        for (const RECT& cell : cells)
            EXPECT_FALSE(Overlaps(cell, shown)) << "the list at " << list.x() << "," << list.y() << " covers a composed character";
        if (Vertical() && place.shiftLeft) {
            EXPECT_GE(list.left(), cells.front().right) << "with room, the list stands right of the column";
        }
        Preedit(u"");
        m_view.reset();
    }
}

} // namespace
