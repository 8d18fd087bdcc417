#include "ViewWindowFixture.h"

#include "editor/resources/EditorResources.h"
#include "model/CFontDefaults.h"
#include "platform/Imm.h"
#include "platform/ui/InputMethod.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTextCharFormat>

#include <algorithm>
#include <cstring>
#include <vector>
#include <filesystem>

namespace {

// The pixels of a line (or a column) from a point along it: rows of the
// line's thickness, one per step along.
std::vector<QRgb> Strip(const QImage& image, POINT start, bool vertical, int thickness, int from, int length)
{
    std::vector<QRgb> pixels;
    for (int along = from; along < from + length; ++along)
        for (int across = 0; across < thickness; ++across) {
            const QPoint at = vertical ? QPoint(start.x - 1 - across, start.y + along)
                                       : QPoint(start.x + along, start.y + across);
            pixels.push_back(image.valid(at) ? image.pixel(at) : 0);
        }
    return pixels;
}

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
    // The caret's top left in client pixels: the composition starts there
    // (in vertical writing the right end of the caret's column).
    POINT CaretAnchor()
    {
        POINT anchor{Caret().GetNode()->CanvasBox().left, Caret().GetNode()->CanvasBox().top};
        m_view->DocToClient(&anchor);
        return anchor;
    }
    BOOL Vertical() { return m_view->GetMapper().IsVertical(); }
    // Text typed at the caret, key by key.
    void Type(const QString& text)
    {
        for (QChar c : text)
            Key(Qt::Key_unknown, QString(c));
    }
    // The fixture with a line of text typed at the start of its first
    // paragraph, the caret back at the line's start.
    void OpenWithALineOfText(const char* name)
    {
        OpenInWindow(name);
        Type("milk every morning.");
        Key(Qt::Key_Home);
    }
    // The caret moved forward along its line.
    void StepForward(int steps)
    {
        for (int i = 0; i < steps; ++i)
            Key(Vertical() ? Qt::Key_Down : Qt::Key_Right);
    }
};

// Counts what the window asks of the toolkit's input method (each
// QInputMethod::update with the cursor rectangle reaches the platform's
// input context, which passes it on to the input method's daemon) and the
// window's paints.
class CInputMethodTraffic : public QObject {
public:
    explicit CInputMethodTraffic(QWidget* widget) : m_widget(widget)
    {
        m_connection = QObject::connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged,
                                        [this] { ++updates; });
        widget->installEventFilter(this);
    }
    ~CInputMethodTraffic() override
    {
        QObject::disconnect(m_connection);
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    void Reset() { updates = paints = 0; }
    int updates = 0;
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
    QMetaObject::Connection m_connection;
};

TEST_F(TovikViewInputMethod, PreeditIsLaidOutAtTheCaretAndNeverEntersTheDocument)
{
    for (const char* name : {"minimal.qvp", "vertical.qvp"}) {
        SCOPED_TRACE(name);
        OpenInWindow(name);
        const std::u16string before = ContainerText();
        Preedit(QString::fromUtf16(u"\u304B\u3093\u3058"), 2);
        // Laid out as the text it becomes, but no step and no change.
        EXPECT_EQ(ContainerText(), u"\u304B\u3093\u3058" + before);
        EXPECT_EQ(Steps(), 0);
        EXPECT_FALSE(m_doc.IsModified());
        const CompositionStrings strings = Strings();
        EXPECT_EQ(strings.composition, u"\u304B\u3093\u3058");
        EXPECT_EQ(strings.cursor, 2);
        ASSERT_EQ(strings.attributes.size(), 3u);
        EXPECT_EQ(strings.attributes[0], ATTR_TARGET_CONVERTED);
        EXPECT_EQ(strings.attributes[1], ATTR_INPUT);

        // The view draws it in its line (no composition window over the
        // text).
        EXPECT_EQ(m_view->GetComposition().composition, strings.composition);
        EXPECT_FALSE(vako::ui::GetCompositionWindowRect(m_view->Handle(), nullptr));

        // A picture of the window with the composition in its line.
        std::filesystem::create_directories(VAKO_TEST_PICTURE_DIR);
        const std::string picture = std::string(VAKO_TEST_PICTURE_DIR) + "/composition-" +
                                    (m_view->GetMapper().IsVertical() ? "vertical" : "horizontal") + ".png";
        EXPECT_TRUE(Widget()->grab().save(QString::fromStdString(picture)));

        Preedit(QString(), 0);
        EXPECT_TRUE(m_view->GetComposition().composition.empty());
        EXPECT_EQ(ContainerText(), before);
        EXPECT_EQ(Steps(), 0);
        EXPECT_FALSE(m_doc.IsModified());
        m_view.reset();
    }
}

TEST_F(TovikViewInputMethod, PreeditStandsAtTheCaretAndTheTextAfterItMakesRoom)
{
    for (const char* name : {"minimal.qvp", "vertical.qvp"}) {
        SCOPED_TRACE(name);
        OpenWithALineOfText(name);
        StepForward(6);
        vako::ui::ProcessPendingEvents();
        const bool vertical = Vertical();
        const POINT anchor = CaretAnchor();
        const RECT caret = m_view->GetSystemCaretRect();
        const int thickness = vertical ? caret.right - caret.left : caret.bottom - caret.top;
        // Past the caret's bar, a piece of the text after the caret.
        const int skip = 4, length = 30;
        const QImage before = Widget()->grab().toImage();
        const std::vector<QRgb> text = Strip(before, anchor, vertical, thickness, skip, length);
        ASSERT_NE(std::count(text.begin(), text.end(), text.front()), std::ptrdiff_t(text.size())) << "no text after the caret";

        int lastShift = 0;
        for (const char16_t* preedit : {u"\u304D", u"\u304D\u3087\u3046\u306F"}) {
            Preedit(QString::fromUtf16(preedit), 0);
            vako::ui::ProcessPendingEvents();
            const QImage after = Widget()->grab().toImage();
            // The text after the caret stands further along by the
            // composition's length, unchanged.
            int shift = 0;
            for (int candidate = 1; candidate < 400 && !shift; ++candidate)
                if (Strip(after, anchor, vertical, thickness, skip + candidate, length) == text)
                    shift = candidate;
            EXPECT_GT(shift, lastShift) << "the text after the caret did not make room";
            // The composition is drawn where the text stood.
            EXPECT_NE(Strip(after, anchor, vertical, thickness, skip, length), text);
            lastShift = shift;
            std::filesystem::create_directories(VAKO_TEST_PICTURE_DIR);
            after.save(QString::fromStdString(std::string(VAKO_TEST_PICTURE_DIR) + "/composition-in-line-" +
                                              (vertical ? "vertical" : "horizontal") + ".png"));
        }
        // Ended, the composition leaves the line as it was.
        Preedit(QString(), 0);
        vako::ui::ProcessPendingEvents();
        EXPECT_EQ(Strip(Widget()->grab().toImage(), anchor, vertical, thickness, skip, length), text);
        m_view.reset();
    }
}

TEST_F(TovikViewInputMethod, CompositionAsksTheInputMethodOnlyWhenTheCaretMoves)
{
    for (const char* name : {"minimal.qvp", "vertical.qvp"}) {
        SCOPED_TRACE(name);
        OpenInWindow(name);
        // Room on the screen right of the window: the list beside the
        // column's start.
        Widget()->move(Widget()->pos() - QPoint(600, 0));
        StepForward(2);
        CInputMethodTraffic traffic(Widget());
        vako::ui::ProcessPendingEvents();
        traffic.Reset();
        // Romaji typed into a composition that grows, converts and
        // shrinks again, each step painted.
        const char16_t* steps[] = {u"k", u"\u304D", u"\u304D\u3087", u"\u304D\u3087\u3046", u"\u4ECA\u65E5",
                                   u"\u304D\u3087\u3046"};
        for (const char16_t* step : steps) {
            Preedit(QString::fromUtf16(step), 1);
            vako::ui::ProcessPendingEvents();
        }
        // The caret stood still: the list moves clear of the composition
        // once, when it opens.
        EXPECT_LE(traffic.updates, 1);
        EXPECT_LE(traffic.paints, int(std::size(steps)));
        // Between keys the window is idle: nothing painted, nothing asked.
        traffic.Reset();
        vako::ui::ProcessPendingEvents();
        vako::ui::ProcessPendingEvents();
        EXPECT_EQ(traffic.paints, 0);
        EXPECT_EQ(traffic.updates, 0);
        // The commit moves the caret: the input method hears of it, once.
        Commit(QString::fromUtf16(u"\u4ECA\u65E5"));
        vako::ui::ProcessPendingEvents();
        EXPECT_EQ(traffic.updates, 1);
        traffic.Reset();
        vako::ui::ProcessPendingEvents();
        EXPECT_EQ(traffic.paints, 0);
        EXPECT_EQ(traffic.updates, 0);
        m_view.reset();
    }
}

TEST_F(TovikViewInputMethod, CandidateListOpensBesideTheCaretsLineOrColumn)
{
    for (const char* name : {"minimal.qvp", "vertical.qvp"}) {
        SCOPED_TRACE(name);
        OpenInWindow(name);
        // Room on the screen right of the window (see CompositionLayout
        // for a column near the screen's edge).
        Widget()->move(Widget()->pos() - QPoint(600, 0));
        StepForward(1);
        const POINT anchor = CaretAnchor(); // where the composition starts
        Preedit(QString::fromUtf16(u"\u304B"), 1);
        const QRect cursor = Widget()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_EQ(Widget()->inputMethodQuery(Qt::ImAnchorRectangle).toRect(), cursor);
        EXPECT_TRUE(Widget()->inputMethodQuery(Qt::ImInputItemClipRectangle).toRect().contains(cursor));
        // The input method opens its list under the rectangle, from its
        // left edge or a little left of it: under the line, or right of
        // the column (the column already written), a column's thickness
        // clear of its edge, where it hides none of the text the
        // composition takes.
        EXPECT_EQ(cursor.top(), anchor.y);
        if (Vertical()) {
            const RECT caret = m_view->GetSystemCaretRect();
            ASSERT_GT(anchor.x, caret.left);
            EXPECT_GE(cursor.left() - anchor.x, anchor.x - caret.left);
        } else {
            EXPECT_EQ(cursor.left(), anchor.x);
        }
        EXPECT_GT(cursor.height(), cursor.width()); // a caret across the line, along the column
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

TEST_F(TovikViewInputMethod, LongCommitAtALinesEndArrivesWhole)
{
    for (const char* name : {"minimal.qvp", "vertical.qvp"}) {
        SCOPED_TRACE(name);
        OpenInWindow(name);
        Key(Qt::Key_End);
        const std::u16string before = ContainerText();
        const CEditNode* next = Caret().GetNode();
        // Longer than any line, and than a page's worth of text.
        std::u16string sentence;
        while (sentence.size() < 3000)
            sentence += u"\u4ECA\u65E5\u306F\u3044\u3044\u5929\u6C17\u3067\u3059\u3002";
        Preedit(QString::fromStdU16String(sentence), int(sentence.size()));
        Commit(QString::fromStdU16String(sentence));
        const std::u16string after = ContainerText();
        ASSERT_EQ(after.size(), before.size() + sentence.size());
        EXPECT_NE(after.find(sentence), std::u16string::npos);
        EXPECT_EQ(Caret().GetNode(), next); // the caret after the text
        EXPECT_EQ(Steps(), 1);
        m_view->OnEditUndo();
        EXPECT_EQ(ContainerText(), before);
        m_view.reset();
    }
}

TEST_F(TovikViewInputMethod, ClickEndsTheComposition)
{
    for (const char* name : {"minimal.qvp", "vertical.qvp"}) {
        SCOPED_TRACE(name);
        OpenWithALineOfText(name);
        const std::u16string before = ContainerText();
        const POINT start = CaretAnchor();
        StepForward(3);
        const POINT elsewhere = CaretAnchor();
        Key(Vertical() ? Qt::Key_Up : Qt::Key_Left);
        Key(Vertical() ? Qt::Key_Up : Qt::Key_Left);
        Key(Vertical() ? Qt::Key_Up : Qt::Key_Left);
        Preedit(QString::fromUtf16(u"\u304D\u3087\u3046"), 3);
        // A click a few characters on, as the toolkit's own fields take it:
        // the input method is asked to commit what it shows, and what it
        // does not commit is dropped, never left standing at a caret that
        // has moved away.
        const QPoint at = Vertical() ? QPoint(elsewhere.x - 3, elsewhere.y + 2) : QPoint(elsewhere.x + 2, elsewhere.y + 3);
        QCoreApplication::postEvent(Widget(), new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at), Widget()->mapToGlobal(QPointF(at)),
                                                              Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), Widget()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Widget(), &press);
        vako::ui::ProcessPendingEvents();
        EXPECT_TRUE(Strings().composition.empty());
        EXPECT_EQ(ContainerText(), before); // no input method here commits anything
        const POINT caret = CaretAnchor();
        EXPECT_FALSE(caret.x == start.x && caret.y == start.y); // the caret went where clicked
        m_view.reset();
    }
}

// An input method that commits what it shows when the window asks it to
// end the composition, as ibus and fcitx5 do.
class CCommittingInputMethod : public CInputMethodBackend {
public:
    HIMC GetContext(HWND) override { return reinterpret_cast<HIMC>(this); }
    BOOL ReleaseContext(HWND, HIMC) override { return TRUE; }
    BOOL GetOpenStatus(HIMC) override { return TRUE; }
    BOOL SetOpenStatus(HIMC, BOOL) override { return TRUE; }
    BOOL SetCompositionWindow(HIMC, const COMPOSITIONFORM&) override { return TRUE; }
    BOOL SetCompositionFont(HIMC, const LOGFONTA&) override { return TRUE; }
    HKL GetKeyboardLayout(DWORD) override { return reinterpret_cast<HKL>(this); }
    DWORD GetProperty(HKL, DWORD index) override
    {
        return index == IGP_PROPERTY ? IME_PROP_UNICODE : index == IGP_UI ? UI_CAP_2700 : 0;
    }
    BOOL GetCompositionStrings(HIMC, CompositionStrings& read) override
    {
        read = strings;
        return TRUE;
    }
    BOOL EndComposition(HIMC, DWORD how) override
    {
        if (strings.composition.empty())
            return FALSE;
        if (how == CPS_COMPLETE) {
            strings.result = strings.composition;
            window->SendMessage(WM_IME_COMPOSITION, WPARAM(strings.result[0]), GCS_RESULTSTR);
            strings.result.clear();
        }
        Show(u"");
        window->SendMessage(WM_IME_ENDCOMPOSITION, 0, 0);
        return TRUE;
    }
    void Show(const std::u16string& text)
    {
        strings.composition = text;
        strings.attributes.assign(text.size(), ATTR_INPUT);
        strings.cursor = LONG(text.size());
        window->SendMessage(WM_IME_COMPOSITION, text.empty() ? 0 : WPARAM(text.back()),
                            GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS);
    }

    CWnd* window = nullptr;
    CompositionStrings strings;
};

// An unchanged worksheet closed while a composition stands: the close ends
// the composition first, as any command does, so the worksheet is changed
// and the save question comes.
TEST_F(TovikViewInputMethod, CloseEndsTheCompositionBeforeItAsks)
{
    CCommittingInputMethod ime;
    struct Restore {
        ~Restore() { SetInputMethodBackend(&ToolkitInputMethod()); }
    } restore;
    SetInputMethodBackend(&ime);
    OpenInWindow("minimal.qvp");
    m_doc.AddView(m_view.get()); // the close ends the composition through the document's view
    ime.window = m_view.get();
    const std::u16string before = ContainerText();
    m_view->SendMessage(WM_IME_STARTCOMPOSITION, 0, 0);
    ime.Show(u"かなもじ");
    ASSERT_FALSE(m_doc.IsModified());
    m_boxes.Clear();
    m_boxes.QueueAnswer(IDCANCEL);
    EXPECT_FALSE(m_doc.SaveModified());
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_TRUE(ime.strings.composition.empty());
    EXPECT_EQ(ContainerText(), u"かなもじ" + before);
    EXPECT_TRUE(m_doc.IsModified());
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
