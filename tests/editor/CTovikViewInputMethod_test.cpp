#include "ViewWindowFixture.h"

#include "editor/resources/EditorResources.h"
#include "model/CFontDefaults.h"
#include "platform/Imm.h"
#include "platform/ui/InputMethod.h"

#include <QInputMethodEvent>
#include <QPixmap>
#include <QTextCharFormat>

#include <cstring>
#include <filesystem>

namespace {

class TovikViewInputMethod : public ViewWindowFixture {
protected:
    void Preedit(const QString& text, int cursor)
    {
        QTextCharFormat target;
        target.setBackground(Qt::black);
        QList<QInputMethodEvent::Attribute> attributes = {
            {QInputMethodEvent::Cursor, cursor, 1, QVariant()},
            {QInputMethodEvent::TextFormat, 0, 1, target},
        };
        QInputMethodEvent event(text, attributes);
        QApplication::sendEvent(Widget(), &event);
    }
    void Commit(const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(Widget(), &event);
    }
    CompositionStrings Strings()
    {
        HIMC context = ImmGetContext(m_view->Handle());
        CompositionStrings strings;
        GetInputMethodBackend().GetCompositionStrings(context, strings);
        ImmReleaseContext(m_view->Handle(), context);
        return strings;
    }
};

TEST_F(TovikViewInputMethod, PreeditIsDrawnAtTheAnchorAndNeverEntersTheDocument)
{
    for (const char* name : {"minimal.qvp", "vertical.qvp"}) {
        SCOPED_TRACE(name);
        OpenInWindow(name);
        const std::u16string before = ContainerText();
        const int layouts = m_view->GetLayoutCount();
        Preedit(QString::fromUtf16(u"\u304B\u3093\u3058"), 2);
        EXPECT_EQ(ContainerText(), before);
        EXPECT_EQ(Steps(), 0);
        EXPECT_EQ(m_view->GetLayoutCount(), layouts);
        EXPECT_FALSE(m_doc.IsModified());
        const CompositionStrings strings = Strings();
        EXPECT_EQ(strings.composition, u"\u304B\u3093\u3058");
        EXPECT_EQ(strings.cursor, 2);
        ASSERT_EQ(strings.attributes.size(), 3u);
        EXPECT_EQ(strings.attributes[0], ATTR_TARGET_CONVERTED);
        EXPECT_EQ(strings.attributes[1], ATTR_INPUT);

        // The composition window stands at the anchor the view placed, and
        // the toolkit is told the same point for its candidate list.
        RECT shown{};
        ASSERT_TRUE(vako::ui::GetCompositionWindowRect(m_view->Handle(), &shown));
        POINT anchor{Caret().GetNode()->CanvasBox().left, Caret().GetNode()->CanvasBox().top};
        m_view->DocToClient(&anchor);
        const QRect cursor = Widget()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        if (m_view->GetMapper().IsVertical()) {
            EXPECT_EQ(shown.right, anchor.x);
            EXPECT_GT(shown.bottom - shown.top, shown.right - shown.left); // a column
            EXPECT_EQ(cursor.right() + 1, anchor.x);
        } else {
            EXPECT_EQ(shown.left, anchor.x);
            EXPECT_GT(shown.right - shown.left, shown.bottom - shown.top); // a line
            EXPECT_EQ(cursor.left(), anchor.x);
        }
        EXPECT_EQ(shown.top, anchor.y);
        EXPECT_EQ(cursor.top(), anchor.y);

        // A picture of the window with the composition over it.
        std::filesystem::create_directories(VAKO_TEST_PICTURE_DIR);
        const std::string picture = std::string(VAKO_TEST_PICTURE_DIR) + "/composition-" +
                                    (m_view->GetMapper().IsVertical() ? "vertical" : "horizontal") + ".png";
        EXPECT_TRUE(Widget()->grab().save(QString::fromStdString(picture)));

        // Ending the composition hides the window.
        Preedit(QString(), 0);
        EXPECT_FALSE(vako::ui::GetCompositionWindowRect(m_view->Handle(), nullptr));
        m_view.reset();
    }
}

TEST_F(TovikViewInputMethod, CommitIsOneStepAndOneLayout)
{
    OpenInWindow("minimal.qvp");
    const std::u16string before = ContainerText();
    Preedit(QString::fromUtf16(u"\u3042"), 1);
    const int layouts = m_view->GetLayoutCount();
    Commit(QString::fromUtf16(u"\u65E5\u672C\u8A9E\u3067\u3059"));
    EXPECT_EQ(ContainerText(), u"\u65E5\u672C\u8A9E\u3067\u3059" + before);
    EXPECT_EQ(Steps(), 1);
    EXPECT_EQ(m_view->GetLayoutCount(), layouts + 1);
    m_view->OnEditUndo();
    EXPECT_EQ(ContainerText(), before);
}

TEST_F(TovikViewInputMethod, SurrogatePairOfACommitIsOneCharacter)
{
    OpenInWindow("minimal.qvp");
    const std::u16string before = ContainerText();
    Commit(QString::fromUtf16(u"\U00020B9F\u3042"));
    EXPECT_EQ(ContainerText(), u"\U00020B9F\u3042" + before);
    const CEditNode* pair = Caret().GetNode()->GetPrevSibling()->GetPrevSibling()->AsEditNode();
    EXPECT_EQ(std::u16string(pair->TextView()), u"\U00020B9F");
}

TEST_F(TovikViewInputMethod, CompositionFontIsTheCaretsInPixels)
{
    for (const char* name : {"minimal.qvp", "vertical.qvp"}) {
        SCOPED_TRACE(name);
        OpenInWindow(name);
        const BOOL vertical = m_view->GetMapper().IsVertical();
        Caret().m_logFont.lfHeight = -2540; // an inch
        Caret().m_logFont.lfWeight = 700;
        LOGFONTA font = m_view->CompositionFont();
        const int inch = MulDiv(m_view->GetMapper().GetDpiY(), m_view->GetMapper().GetZoom(), 100);
        EXPECT_NEAR(-font.lfHeight, inch, 1);
        EXPECT_EQ(font.lfEscapement, vertical ? 2700 : 0);
        EXPECT_EQ(font.lfOrientation, vertical ? 2700 : 0);
        EXPECT_STREQ(font.lfFaceName, Caret().m_logFont.lfFaceName);
        // The external-character face gives way to the default text face.
        std::strcpy(Caret().m_logFont.lfFaceName, "Korvane Gaiji");
        font = m_view->CompositionFont();
        EXPECT_STREQ(font.lfFaceName, GetDefaultTextFont(vertical).lfFaceName);
        EXPECT_EQ(font.lfWeight, 700);
        EXPECT_NEAR(-font.lfHeight, inch, 1);
        m_view.reset();
    }
}

// An input method without the Unicode property and the turned interface.
class CPlainInputMethod : public CInputMethodBackend {
public:
    HIMC GetContext(HWND) override { return reinterpret_cast<HIMC>(this); }
    BOOL ReleaseContext(HWND, HIMC) override { return TRUE; }
    BOOL GetOpenStatus(HIMC) override { return open; }
    BOOL SetOpenStatus(HIMC, BOOL value) override { open = value; return TRUE; }
    BOOL SetCompositionWindow(HIMC, const COMPOSITIONFORM&) override { return TRUE; }
    BOOL SetCompositionFont(HIMC, const LOGFONTA&) override { return TRUE; }
    HKL GetKeyboardLayout(DWORD) override { return reinterpret_cast<HKL>(this); }
    DWORD GetProperty(HKL, DWORD) override { return 0; }
    BOOL open = FALSE;
};

TEST_F(TovikViewInputMethod, PlainInputMethodGetsBothNotices)
{
    vako::editor::RegisterStrings();
    CPlainInputMethod plain;
    SetInputMethodBackend(&plain);
    OpenInWindow("vertical.qvp");
    SetInputMethodBackend(&ToolkitInputMethod());
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_NE(m_boxes.Shown()[0].text.find("\x83\x86\x83j\x83R\x81[\x83h"), std::string::npos); // "ユニコード"
    EXPECT_EQ(m_boxes.Shown()[0].type & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_NE(m_boxes.Shown()[1].text.find("\x8F" "c\x8F\x91\x82\xAB"), std::string::npos); // "縦書き"
    EXPECT_TRUE(plain.open);
}

} // namespace
