#include "ViewWindowFixture.h"

#include "model/CEditNode.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/ui/AfxIds.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace long_text_paste_tests {
namespace {

// A file that keeps only a digest of the bytes written to it: the archive
// of a tree with many thousands of characters is large.
class DigestFile : public CFile {
public:
    void Write(const void* buffer, UINT count) override
    {
        const auto* bytes = static_cast<const BYTE*>(buffer);
        for (UINT i = 0; i < count; ++i)
            m_digest = (m_digest ^ bytes[i]) * 0x100000001b3ULL;
        m_length += count;
    }
    LONGLONG GetPosition() const override { return m_length; }
    LONGLONG GetLength() const override { return m_length; }
    void Flush() override {}
    std::pair<std::uint64_t, LONGLONG> Digest() const { return {m_digest, m_length}; }

private:
    std::uint64_t m_digest = 0xcbf29ce484222325ULL;
    LONGLONG m_length = 0;
};

// The digest of the whole tree's archive, byte for byte.
std::pair<std::uint64_t, LONGLONG> TreeDigest(CEditNode& root)
{
    DigestFile file;
    CArchive archive(&file, CArchive::store);
    root.Serialize(archive);
    archive.Close();
    return file.Digest();
}

std::u16string TextOf(const CEditNode& node)
{
    CStringW text;
    node.GetSubtreeText(text);
    return std::u16string(text.View());
}

// Lines of a teacher's material as another program offers them, with the
// three kinds of line end, a tab and a character outside the basic plane;
// expected receives what the paragraph holds of it (tabs left out, line
// ends as "\n").
std::u16string Material(int lines, std::u16string& expected)
{
    const std::u16string_view texts[] = {
        u"The students in the library were reading books about the history of Japan.",
        u"次の英文を読んで、下線部の意味として最も適切なものを選びなさい。",
        u"(1)\tclassroom 教室 \U00020BB7",
        u"",
    };
    const std::u16string_view ends[] = {u"\r\n", u"\n", u"\r"};
    std::u16string text;
    expected.clear();
    for (int i = 0; i < lines; ++i) {
        const std::u16string_view line = texts[size_t(i) % std::size(texts)];
        text.append(line).append(ends[size_t(i) % std::size(ends)]);
        for (char16_t unit : line)
            if (unit != u'\t')
                expected.push_back(unit);
        expected.push_back(u'\n');
    }
    return text;
}

// Text whose reading notes the shape the pointer had over the program's
// windows at that moment.
class WatchedText : public QMimeData {
public:
    explicit WatchedText(const QString& text) { setText(text); }
    mutable std::optional<Qt::CursorShape> shapeWhileRead;

protected:
    QVariant retrieveData(const QString& type, QMetaType metaType) const override
    {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        shapeWhileRead = cursor ? cursor->shape() : Qt::ArrowCursor;
        return QMimeData::retrieveData(type, metaType);
    }
};

class LongTextPaste : public ViewWindowFixture {};

// Thousands of lines pasted from another program: all of them in the
// paragraph, one undo step that gives the worksheet back as it was and a
// redo that gives the paste back, and the worksheet saved and read again
// whole.
TEST_F(LongTextPaste, ThousandsOfLinesGoInWholeUndoRedoAndComeBackFromTheFile)
{
    OpenInWindow("minimal.qvp");
    // Into the paragraph after the question's: a question's first line
    // ends in its points label, where the file puts it back.
    ASSERT_GE(Root().GetChildCount(), 2);
    Caret().PutBefore(Root().GetEditChild(1)->FirstCaretLeaf());
    const std::u16string before = ContainerText();
    const std::u16string textBefore = TextOf(Root());
    // Any edit marks its paragraph as changed, and its undo leaves the mark.
    Caret().GetNode()->MarkParagraphModified(TRUE);
    const auto treeBefore = TreeDigest(Root());
    std::u16string material;
    QGuiApplication::clipboard()->setText(QString::fromStdU16String(Material(3000, material)));
    const std::u16string expected = material + before;
    const int steps = Steps();
    m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    ASSERT_EQ(Steps(), steps + 1);
    EXPECT_EQ(ContainerText(), expected);
    const auto treePasted = TreeDigest(Root());
    const std::u16string textPasted = TextOf(Root());

    m_view->SendMessage(WM_COMMAND, ID_EDIT_UNDO);
    EXPECT_EQ(ContainerText(), before);
    EXPECT_EQ(TextOf(Root()), textBefore);
    EXPECT_EQ(TreeDigest(Root()), treeBefore);
    m_view->SendMessage(WM_COMMAND, ID_EDIT_REDO);
    EXPECT_EQ(ContainerText(), expected);
    EXPECT_EQ(TextOf(Root()), textPasted);
    EXPECT_EQ(TreeDigest(Root()), treePasted);

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vako-long-paste-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "pasted.qvp").string();
    m_doc.SetPackage(FALSE);
    ASSERT_TRUE(m_doc.OnSaveDocument(path.c_str()));
    OpenFileInWindow(path);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(TextOf(Root()), textPasted);
}

Qt::CursorShape PointerShape()
{
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

// A paste of text shows the wait cursor while it works, and until the
// window answers again: its paint and what the paste left for after it
// are done. Then the pointer is given back.
TEST_F(LongTextPaste, ShowsTheWaitCursorUntilTheWindowAnswers)
{
    OpenInWindow("minimal.qvp");
    auto* data = new WatchedText(QStringLiteral("one\r\ntwo"));
    QGuiApplication::clipboard()->setMimeData(data);
    m_view->SendMessage(WM_COMMAND, ID_EDIT_PASTE);
    ASSERT_TRUE(data->shapeWhileRead.has_value());
    EXPECT_EQ(*data->shapeWhileRead, Qt::WaitCursor);
    EXPECT_EQ(PointerShape(), Qt::WaitCursor) << "the pointer came back before the window answered";
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_NE(ContainerText().find(u"one\ntwo"), std::u16string::npos);
}

// A worksheet opened into the window: the wait cursor stays from the open
// until the window has shown it and answers.
TEST_F(LongTextPaste, AnOpenedWorksheetShowsTheWaitCursorUntilTheWindowAnswers)
{
    OpenInWindow("minimal.qvp");
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(m_doc.OnOpenDocument(Fixture("minimal.qvp").c_str()));
    m_view->OnInitialUpdate();
    EXPECT_EQ(PointerShape(), Qt::WaitCursor) << "the pointer came back before the window answered";
    vako::ui::ProcessPendingEvents();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace long_text_paste_tests
