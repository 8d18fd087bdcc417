#include "platform/ui/InputMethod.h"

#include "platform/CodePage.h"
#include "platform/GdiObject.h"
#include "platform/Utf16Characters.h"
#include "platform/qt/QPainterDCBackend.h"
#include "platform/ui/CompositionPainter.h"
#include "platform/ui/InputMethodFocus.h"
#include "platform/ui/TypeAhead.h"
#include "platform/ui/QtWndWidget.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QScreen>
#include <QTextCharFormat>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vako::ui {

namespace {

// The width an input method's candidate list takes on the screen.
constexpr int kCandidateListWidth = 320;

// The keyboard layout the back end reports: Japanese with an input method.
HKL const kJapaneseLayout = reinterpret_cast<HKL>(uintptr_t(0xE0010411));

// The composition window: a small window over the client area at the
// composition window's point, showing the composition in the context's
// font. It paints all of itself, so changing it never repaints the window
// under it.
class CCompositionWindow : public QWidget {
public:
    CCompositionWindow(QWidget* parent, ImeContext* context) : QWidget(parent), m_context(context)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
    }

    LOGFONTA Font() const
    {
        if (m_context->hasFont)
            return m_context->font;
        LOGFONTA font{};
        font.lfHeight = -16;
        font.lfCharSet = 128;
        return font;
    }

    // Places the window at the context's point with room for the text.
    void Relayout()
    {
        CDC dc(vako::qt::QPainterDCBackend::ForScreen());
        const CCompositionPainter painter(dc, Font(), m_context->strings);
        const POINT at = m_context->form.ptCurrentPos;
        const QRect area = painter.Turned() ? QRect(at.x - painter.Thickness(), at.y, painter.Thickness(), painter.Length())
                                            : QRect(at.x, at.y, painter.Length(), painter.Thickness());
        setGeometry(area);
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        CDC dc(vako::qt::QPainterDCBackend::ForPaintDevice(this));
        const CCompositionPainter painter(dc, Font(), m_context->strings);
        painter.Draw(dc, POINT{painter.Turned() ? painter.Thickness() : 0, 0});
        dc.Flush();
    }

private:
    ImeContext* m_context;
};

// Where the candidate list goes. Input methods open it under the
// rectangle, from its left edge (some a little left of it, to line their
// candidates up with the text), or above it when the screen has no room
// below, and move it left when it has none on the right: under the line,
// one line high, in horizontal writing. In vertical writing the point is
// the column's right edge; the rectangle stands one character's width
// right of it (over the text already written), one character high, so that
// a list drawn a little left of the edge still hides none of the column the
// composition takes. A window that draws the composition itself gives the
// area it takes (CFS_EXCLUDE): the rectangle then spans the composition's
// lines, so that the list opens under or over all of them; beside columns
// it stands right of them, or left of them where the screen has no room
// for a list on the right. The input method hears of the rectangle only
// when it changes.
void UpdateCursorRectangle(CWndHook& hook, const ImeContext& context)
{
    const int size = context.hasFont ? std::max<int>(std::abs(context.font.lfHeight), 1) : 16;
    const bool vertical = context.hasFont && context.font.lfEscapement == 2700;
    const CANDIDATEFORM& candidate = context.candidate;
    const RECT& area = candidate.rcArea;
    if (candidate.dwStyle != CFS_EXCLUDE || area.right <= area.left || area.bottom <= area.top) {
        const POINT at = context.form.ptCurrentPos;
        const int left = vertical ? at.x + size : at.x;
        SetInputMethodRect(hook, RECT{left, at.y, left + 1, at.y + size});
        return;
    }
    // The composition's first line (column) is the point's, one character
    // thick; the area reaches further only once the composition has broken
    // into a next one. Within the first, the rectangle stays as it is
    // whatever the characters' cells.
    const POINT at = candidate.ptCurrentPos;
    const int further = size + size / 2;
    if (!vertical) {
        const int bottom = area.bottom > at.y + further ? area.bottom : at.y + size;
        SetInputMethodRect(hook, RECT{at.x, at.y, at.x + 1, bottom});
        return;
    }
    // The list is drawn in the input method's own font, whatever the
    // composition's size (a magnified kunten block's kana are several times
    // the screen's text): twenty of its characters hold a list of words with
    // their notes.
    const int room = kCandidateListWidth;
    int left = at.x + size;
    int bottom = at.y + size;
    const QWidget* widget = context.wnd ? context.wnd->GetWidget() : nullptr;
    if (const QScreen* screen = widget ? widget->screen() : nullptr) {
        const QRect shown = screen->availableGeometry();
        const int screenRight = widget->mapFromGlobal(QPoint(shown.x() + shown.width(), shown.y())).x();
        if (left + room > screenRight) {
            left = (area.left < at.x - further ? area.left : at.x - size) - size - room;
            // An input method that keeps its list by the screen's edge
            // whatever it is told still opens it below the composition.
            bottom = std::max(bottom, int(area.bottom));
        }
    }
    SetInputMethodRect(hook, RECT{left, at.y, left + 1, bottom});
}

void ShowComposition(ImeContext& context)
{
    QWidget* widget = context.wnd ? context.wnd->GetWidget() : nullptr;
    if (!widget)
        return;
    if (context.strings.composition.empty()) {
        if (context.window)
            context.window->hide();
        return;
    }
    if (!context.window)
        context.window = new CCompositionWindow(widget, &context);
    static_cast<CCompositionWindow*>(context.window.data())->Relayout();
    context.window->show();
}

ImeContext* ContextOf(HIMC context) { return reinterpret_cast<ImeContext*>(context); }

// Whether the event is the input method's second commit of a composition
// the window ended: the same text alone, before anything else (but an empty
// preedit) came from the input method.
bool IsEchoOfEndedComposition(ImeContext& context, const QInputMethodEvent& event)
{
    if (context.echo.empty())
        return false;
    // The daemon clears the preedit before it commits again.
    if (event.preeditString().isEmpty() && event.commitString().isEmpty() && context.strings.composition.empty())
        return false;
    const bool echo = event.preeditString().isEmpty() && context.strings.composition.empty() &&
                      event.commitString().toStdU16String() == context.echo;
    context.echo.clear();
    return echo;
}

// Tells the window of the context's composition, and of its end when it is
// empty.
void SendComposition(CWnd* wnd, const ImeContext& context)
{
    const std::u16string& composition = context.strings.composition;
    wnd->SendMessage(WM_IME_COMPOSITION, composition.empty() ? 0 : WPARAM(composition.back()),
                     LPARAM(GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS));
    if (composition.empty())
        wnd->SendMessage(WM_IME_ENDCOMPOSITION, 0, 0);
}

void DropComposition(CWnd* wnd, ImeContext& context)
{
    context.strings.composition.clear();
    context.strings.attributes.clear();
    context.strings.cursor = 0;
    SendComposition(wnd, context);
}

// The input method took its composition back without committing it
// (Escape, or Backspace over its last character). The toolkit's ibus
// module is told only to hide the text, keeps it, and commits it to the
// window with the focus at the next focus change (a dialog, another
// window, a click that opens one): reset, it forgets it.
void ForgetWithdrawnComposition() { QGuiApplication::inputMethod()->reset(); }

class CToolkitInputMethod : public CInputMethodBackend {
public:
    HIMC GetContext(HWND window) override
    {
        return reinterpret_cast<HIMC>(ImeContextOf(CWnd::FromHandle(window)));
    }
    BOOL ReleaseContext(HWND, HIMC) override { return TRUE; }
    BOOL GetOpenStatus(HIMC context) override { return ContextOf(context)->open; }
    BOOL SetOpenStatus(HIMC context, BOOL open) override
    {
        ContextOf(context)->open = open ? TRUE : FALSE;
        return TRUE;
    }
    BOOL SetCompositionWindow(HIMC handle, const COMPOSITIONFORM& form) override
    {
        ImeContext* context = ContextOf(handle);
        // The view places the window at every caret placement, paints
        // included: only a move is passed on.
        if (std::memcmp(&context->form, &form, sizeof form) != 0) {
            context->form = form;
            Refresh(*context);
        }
        return TRUE;
    }
    BOOL SetCandidateWindow(HIMC handle, const CANDIDATEFORM& form) override
    {
        ImeContext* context = ContextOf(handle);
        if (std::memcmp(&context->candidate, &form, sizeof form) != 0) {
            context->candidate = form;
            Refresh(*context);
        }
        return TRUE;
    }
    BOOL SetCompositionFont(HIMC handle, const LOGFONTA& font) override
    {
        ImeContext* context = ContextOf(handle);
        if (!context->hasFont || std::memcmp(&context->font, &font, sizeof font) != 0) {
            context->font = font;
            context->hasFont = TRUE;
            Refresh(*context);
        }
        return TRUE;
    }
    HKL GetKeyboardLayout(DWORD) override { return kJapaneseLayout; }
    DWORD GetProperty(HKL, DWORD index) override
    {
        switch (index) {
        case IGP_PROPERTY: return IME_PROP_UNICODE;
        case IGP_UI: return UI_CAP_2700;
        default: return 0;
        }
    }
    BOOL GetCompositionStrings(HIMC context, CompositionStrings& strings) override
    {
        strings = ContextOf(context)->strings;
        return TRUE;
    }
    // As the toolkit's own text fields end one: the input method is asked
    // to commit what it shows (or to drop it), and a composition it leaves
    // standing is dropped here, so that none stays behind a caret that
    // moves away.
    BOOL EndComposition(HIMC handle, DWORD how) override
    {
        ImeContext* context = ContextOf(handle);
        if (context->strings.composition.empty())
            return FALSE;
        if (how == CPS_COMPLETE) {
            context->lastCommit.clear();
            QGuiApplication::inputMethod()->commit();
            // The toolkit's ibus context commits the text it shows and then
            // resets the input context, and the daemon commits the same
            // text again on that reset for an engine that asks for it: that
            // second commit is dropped.
            if (context->strings.composition.empty())
                context->echo = context->lastCommit;
        }
        if (!context->strings.composition.empty())
            QGuiApplication::inputMethod()->reset();
        if (!context->strings.composition.empty() && context->wnd)
            DropComposition(context->wnd, *context);
        return TRUE;
    }

private:
    static void Refresh(ImeContext& context)
    {
        if (context.wnd)
            if (auto* hook = dynamic_cast<CWndHook*>(context.wnd->GetWidget()))
                UpdateCursorRectangle(*hook, context);
        if (context.window && context.window->isVisible())
            static_cast<CCompositionWindow*>(context.window.data())->Relayout();
    }
};

// Sends one piece of typed text: one WM_CHAR per byte of its code page 932
// form, or a result string when the code page cannot hold it.
void SendTypedCharacter(CWnd* wnd, std::u16string_view piece)
{
    if (piece.size() == 1 && piece[0] < 0x80) {
        wnd->SendMessage(WM_CHAR, WPARAM(piece[0]), 1);
        return;
    }
    if (IsRepresentableInAnsi(piece)) {
        for (unsigned char byte : Utf16ToAnsi(piece))
            wnd->SendMessage(WM_CHAR, WPARAM(byte), 1);
        return;
    }
    ImeContext* context = ImeContextOf(wnd);
    if (!context)
        return;
    context->strings.result.assign(piece);
    wnd->SendMessage(WM_IME_COMPOSITION, WPARAM(piece[0]), LPARAM(GCS_RESULTSTR));
    context->strings.result.clear();
}

BYTE AttributeOf(const QTextCharFormat& format)
{
    // The segment being converted is the one the input method marks with a
    // background (or reverses); the rest is input.
    const bool marked = format.background().style() != Qt::NoBrush || format.hasProperty(QTextFormat::ForegroundBrush);
    return marked ? ATTR_TARGET_CONVERTED : ATTR_INPUT;
}

} // namespace

ImeContext* ImeContextOf(CWnd* wnd)
{
    auto* hook = wnd ? dynamic_cast<CWndHook*>(wnd->GetWidget()) : nullptr;
    if (!hook)
        return nullptr;
    if (!hook->m_ime) {
        hook->m_ime = std::make_unique<ImeContext>();
        hook->m_ime->wnd = wnd;
    }
    return hook->m_ime.get();
}

void DeliverTypedText(CWnd* wnd, const QString& text)
{
    if (ImeContext* context = ImeContextOf(wnd))
        context->echo.clear(); // the input method has passed a key on since
    const std::u16string units = text.toStdU16String();
    ForEachCharacter(units, [&](std::u16string_view one) {
        // Delete types nothing.
        if (one != u"\x7F")
            SendTypedCharacter(wnd, one);
    });
}

void DeliverInputMethodEvent(CWnd* wnd, const QInputMethodEvent* event)
{
    ImeContext* context = ImeContextOf(wnd);
    if (!context)
        return;
    const std::u16string commit = event->commitString().toStdU16String();
    if (IsEchoOfEndedComposition(*context, *event))
        return;
    context->lastCommit = commit;
    if (!commit.empty()) {
        context->strings.result = commit;
        wnd->SendMessage(WM_IME_COMPOSITION, WPARAM(commit[0]), LPARAM(GCS_RESULTSTR));
        context->strings.result.clear();
    }
    const std::u16string preedit = event->preeditString().toStdU16String();
    const bool wasComposing = !context->strings.composition.empty();
    if (preedit.empty() && !wasComposing)
        return;
    context->strings.composition = preedit;
    context->strings.attributes.assign(preedit.size(), ATTR_INPUT);
    context->strings.cursor = LONG(preedit.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes()) {
        if (attribute.type == QInputMethodEvent::Cursor) {
            context->strings.cursor = std::clamp<LONG>(attribute.start, 0, LONG(preedit.size()));
            if (attribute.length == 0)
                context->strings.cursor = -1 - context->strings.cursor; // hidden
        } else if (attribute.type == QInputMethodEvent::TextFormat) {
            const BYTE value = AttributeOf(attribute.value.value<QTextFormat>().toCharFormat());
            for (int i = std::max(attribute.start, 0); i < attribute.start + attribute.length && size_t(i) < preedit.size(); ++i)
                context->strings.attributes[size_t(i)] = value;
        }
    }
    if (context->strings.cursor < 0)
        context->strings.cursor = -1;
    if (!wasComposing)
        wnd->SendMessage(WM_IME_STARTCOMPOSITION, 0, 0);
    SendComposition(wnd, *context);
    if (preedit.empty() && commit.empty())
        ForgetWithdrawnComposition();
}

void DefaultImeComposition(CWnd* wnd, LPARAM lParam)
{
    ImeContext* context = ImeContextOf(wnd);
    if (!context)
        return;
    if (lParam & GCS_RESULTSTR) {
        // Typed as the characters of a key press would be, those of the
        // code page only (a result string would come back here).
        const std::u16string result = context->strings.result;
        for (char16_t unit : result) {
            const std::u16string piece(1, unit);
            if (IsRepresentableInAnsi(piece))
                for (unsigned char byte : Utf16ToAnsi(piece))
                    wnd->SendMessage(WM_CHAR, WPARAM(byte), 1);
        }
    }
    if (lParam & GCS_COMPSTR)
        ShowComposition(*context);
}

BOOL GetCompositionWindowRect(HWND window, RECT* rect)
{
    ImeContext* context = ImeContextOf(CWnd::FromHandle(window));
    if (!context || !context->window || !context->window->isVisible())
        return FALSE;
    const QRect area = context->window->geometry();
    if (rect)
        *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    return TRUE;
}

} // namespace vako::ui

CInputMethodBackend& ToolkitInputMethod()
{
    static vako::ui::CToolkitInputMethod backend;
    return backend;
}

void InstallToolkitInputMethod()
{
    SetInputMethodBackend(&ToolkitInputMethod());
    vako::ui::KeepInputMethodFocus();
    // Called first: the keys it passes over reach the focus keeper when
    // they come again.
    vako::ui::KeepTypeAhead();
}
