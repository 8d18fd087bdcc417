// The view's small commands, size modes, floating sides and the inline
// picture, sent through the frame; the about box; the command step.
#include "ViewCommandFixture.h"

#include "editor/CCommandStep.h"
#include "editor/resources/ResourceIds.h"
#include "model/CEditFloat.h"
#include "model/CEditGraphic.h"
#include "model/CEditUndoRecord.h"
#include "model/ProgramFlags.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Resources.h"
#include "tests/support/NonRegularFiles.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

using namespace editor_test;

namespace {

class SmallCommands : public ViewCommands {
protected:
    ~SmallCommands() override { SetLineEndMarkDisplay(FALSE); }
    // The first node of kind in the subtree, pre-order.
    static CEditNode* First(CEditNode* node, DWORD kind)
    {
        return node ? CQVXMLNode::AsEditNode(node->FindDescendantByKind(kind)) : nullptr;
    }
};

TEST_F(SmallCommands, LineBreakMarksAndSelectAll)
{
    StartOn();
    const int steps = History().GetCount();
    EXPECT_EQ(Update(ID_TOGGLE_LINE_BREAKS).GetCheck(), 0);
    Send(ID_TOGGLE_LINE_BREAKS);
    EXPECT_TRUE(IsLineEndMarkDisplayOn());
    EXPECT_EQ(Update(ID_TOGGLE_LINE_BREAKS).GetCheck(), 1);
    EXPECT_FALSE(Document()->IsModified());
    EXPECT_EQ(History().GetCount(), steps);

    // Select all takes the caret's paragraph, never more.
    CEditSentence* paragraph = Paragraph(1, 0, 1);
    CaretAt(paragraph, 5);
    Send(ID_SELECT_ALL);
    EXPECT_EQ(Caret().m_pAnchor, paragraph->FirstCaretLeaf());
    EXPECT_EQ(Caret().GetNode(), paragraph->LastCaretLeaf());
    Caret().Reset();
    EXPECT_FALSE(Update(ID_SELECT_ALL).IsEnabled());
}

TEST_F(SmallCommands, SizeModesToggle)
{
    StartOn();
    CEditSentence* field = Paragraph(1, 0, CEditSentence::kPartAnswerField);
    CaretAt(field, 0);
    EXPECT_TRUE(Update(ID_FIELD_SIZE_MODE).IsEnabled());
    EXPECT_FALSE(Update(ID_PICTURE_SIZE_MODE).IsEnabled());
    Send(ID_FIELD_SIZE_MODE);
    EXPECT_EQ(View()->GetMode(), CTovikView::kModeFieldWidth);
    Send(ID_FIELD_SIZE_MODE);
    EXPECT_EQ(View()->GetMode(), CTovikView::kModeNormal);

    CEditNode* picture = First(Paragraph(1, 0, 1), kKindEditGraphic);
    ASSERT_NE(picture, nullptr);
    Caret().PutBefore(picture);
    EXPECT_TRUE(Update(ID_PICTURE_SIZE_MODE).IsEnabled());
    Send(ID_PICTURE_SIZE_MODE);
    EXPECT_EQ(View()->GetMode(), CTovikView::kModePicture);
    Send(ID_PICTURE_SIZE_MODE);
    EXPECT_EQ(View()->GetMode(), CTovikView::kModeNormal);
    EXPECT_FALSE(Document()->IsModified());
}

TEST_F(SmallCommands, FloatingBlockSides)
{
    StartOn();
    auto* block = static_cast<CEditFloat*>(First(Paragraph(1, 0, 1), kKindEditFloat));
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->m_nFloatSide, 2);
    CaretAt(Paragraph(1, 0, 1), 0);
    EXPECT_FALSE(Update(ID_FLOAT_LEFT).IsEnabled());
    Caret().PutBefore(block->FirstCaretLeaf());
    CCmdUI left = Update(ID_FLOAT_LEFT);
    EXPECT_TRUE(left.IsEnabled());
    EXPECT_STREQ(left.GetText(), "左に");
    EXPECT_STREQ(Update(ID_FLOAT_RIGHT).GetText(), "右に");
    const int steps = History().GetCount();
    Send(ID_FLOAT_RIGHT);
    EXPECT_FALSE(Document()->IsModified());
    Send(ID_FLOAT_LEFT);
    EXPECT_EQ(block->m_nFloatSide, 1);
    EXPECT_TRUE(Document()->IsModified());
    EXPECT_EQ(History().GetCount(), steps);
    ExpectLayoutAsFull("float on the left");

    StartOn("vertical.qvp");
    EXPECT_STREQ(Update(ID_FLOAT_LEFT).GetText(), "上に");
    EXPECT_STREQ(Update(ID_FLOAT_RIGHT).GetText(), "下に");
}

TEST_F(SmallCommands, InlinePictureFromAFile)
{
    StartOn();
    CEditSentence* paragraph = TextParagraph(u"ab");
    CaretAt(paragraph, 1);
    CEditNode* caretNode = Caret().GetNode();
    const std::vector<BYTE> before = Archive();
    const std::string picture = Fixture("1234-0-01.png");
    vako::ui::CScriptedFileDialog files;

    // Cancelled: nothing.
    Send(ID_INSERT_PICTURE_INLINE);
    ASSERT_EQ(files.Shown().size(), 1u);
    const vako::ui::FileDialogRequest& request = files.Shown()[0];
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.flags, DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].first, "イメージファイル (*.bmp;*.jpg;*.png)");
    EXPECT_EQ(request.filters[0].second, "*.bmp; *.jpg; *.png");
    EXPECT_EQ(request.filters[1].first, "全てのファイル (*.*)");
    EXPECT_EQ(Archive(), before);

    files.QueueAnswer(picture);
    Send(ID_INSERT_PICTURE_INLINE);
    auto* inserted = dynamic_cast<CEditGraphic*>(paragraph->GetEditChild(1));
    ASSERT_NE(inserted, nullptr);
    EXPECT_GT(inserted->m_nWidth, 0);
    EXPECT_EQ(Caret().GetNode(), caretNode);
    EXPECT_TRUE(Document()->IsModified());
    ExpectLayoutAsFull("inline picture");
    ExpectUndoRedo(before, Dump(), "inline picture");
    Send(ID_EDIT_UNDO);

    // A file that gives no picture, or no regular file at all: the message
    // at once, and nothing inserted. A FIFO froze the window for ever (the
    // alarm ends such a wait).
    std::vector<NonRegularFile> bads = NonRegularFiles();
    bads.insert(bads.begin(), {"text", [](const std::string& path) { std::ofstream(path) << "text"; }});
    for (const NonRegularFile& kind : bads) {
        SCOPED_TRACE(kind.name);
        const std::string bad = (m_home / "not-a-picture.png").string();
        fs::remove_all(bad);
        kind.make(bad);
        files.QueueAnswer(bad);
        m_boxes.Clear();
        ::alarm(30);
        Send(ID_INSERT_PICTURE_INLINE);
        ::alarm(0);
        ASSERT_EQ(m_boxes.Shown().size(), 1u);
        EXPECT_EQ(m_boxes.Shown()[0].text, "イメージの読み込みに失敗しました。\n\n" + bad);
        EXPECT_EQ(m_boxes.Shown()[0].caption, std::string(static_cast<const char*>(m_app->m_strAppTitle)));
        EXPECT_EQ(m_boxes.Shown()[0].type, UINT(MB_OK));
        EXPECT_EQ(Archive(), before);
    }
}

TEST_F(SmallCommands, AboutBoxIsDialog100)
{
    StartOn();
    vako::ui::CScriptedDialogs dialogs;
    Send(ID_APP_ABOUT);
    ASSERT_EQ(dialogs.Shown().size(), 1u);
    EXPECT_EQ(dialogs.Shown()[0], 100u);
    const DialogTemplate* about = vako::ui::FindDialogResource(100);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->title, "バージョン情報");
    // The application's icon, the title, the version and OK.
    ASSERT_EQ(about->controls.size(), 4u);
    EXPECT_EQ(about->controls[0].picture, IDR_MAINFRAME);
    EXPECT_NE(vako::ui::FindPictureResource(IDR_MAINFRAME), nullptr);
    // The version is the package's, said in Japanese.
    EXPECT_EQ(about->controls[2].text, "バージョン " VAKO_PACKAGE_VERSION);
    EXPECT_EQ(about->controls[3].id, UINT(IDOK));
}

// A command that ends by an exception keeps what it changed undoable.
TEST(CommandStep, PushesWhatItHoldsAlsoAfterAFailure)
{
    CEditUndoHistory history;
    CEditNode parent;
    auto* child = new CEditChar(WCHAR(u'a'));
    parent.AppendChild(child);
    try {
        CCommandStep step(&history);
        child->Detach();
        step.Record()->AddNodeMove(UndoId::RemoveAtIndex, child, nullptr, 0, &parent, 0, nullptr);
        throw std::runtime_error("failed half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(history.GetCount(), 1);
    EXPECT_TRUE(history.IsDeferred(child));
    {
        CCommandStep empty(&history);
        EXPECT_FALSE(empty.Push());
    }
    EXPECT_EQ(history.GetCount(), 1);
    history.ClearUndoHistory(&parent, nullptr);
}

} // namespace
