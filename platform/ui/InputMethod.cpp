#include "platform/ui/InputMethod.h"

#include "platform/CodePage.h"
#include "platform/GdiObject.h"
#include "platform/Utf16Characters.h"
#include "platform/qt/QPainterDCBackend.h"
#include "platform/ui/QtWndWidget.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QTextCharFormat>

#include <algorithm>
#include <cstdlib>

namespace vako::ui {

namespace {

// The keyboard layout the back end reports: Japanese with an input method.
HKL const kJapaneseLayout = reinterpret_cast<HKL>(uintptr_t(0xE0010411));

// The composition, drawn at the composition window's point in the context's
// font: one character after the other, each with the look of its
// attribute, and the cursor as a bar before the unit it stands at.
class CCompositionWindow : public QWidget {
public:
    CCompositionWindow(QWidget* parent, ImeContext* context) : QWidget(parent), m_context(context)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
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
    bool Turned() const { return Font().lfEscapement == 2700; }

    // Each unit's extent along the line and the line's thickness.
    void Measure(std::vector<int>& advances, int& thickness) const
    {
        CDC dc(vako::qt::QPainterDCBackend::ForScreen());
        LOGFONTA font = Font();
        font.lfEscapement = font.lfOrientation = 0;
        CFont gdiFont;
        gdiFont.CreateFontIndirect(&font);
        CFont* previous = dc.SelectObject(&gdiFont);
        const std::u16string& text = m_context->strings.composition;
        advances.clear();
        ForEachCharacter(text, [&](std::u16string_view one) {
            advances.push_back(dc.GetTextExtent(one.data(), int(one.size())).cx);
            // The second unit of a pair takes no room of its own.
            if (one.size() == 2)
                advances.push_back(0);
        });
        thickness = std::max<int>(dc.GetTextExtent(u"\u3042", 1).cy, 1);
        dc.SelectObject(previous);
    }

    // Places the window at the context's point with room for the text.
    void Relayout()
    {
        std::vector<int> advances;
        int thickness = 0;
        Measure(advances, thickness);
        int length = 2; // the cursor after the last unit
        for (int advance : advances)
            length += advance;
        const POINT at = m_context->form.ptCurrentPos;
        if (Turned())
            setGeometry(at.x - thickness, at.y, thickness, length);
        else
            setGeometry(at.x, at.y, length, thickness);
        raise();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        CDC dc(vako::qt::QPainterDCBackend::ForPaintDevice(this));
        std::vector<int> advances;
        int thickness = 0;
        Measure(advances, thickness);
        const bool turned = Turned();
        const RECT all{0, 0, width(), height()};
        dc.FillSolidRect(&all, RGB(0xFF, 0xFF, 0xFF));
        LOGFONTA font = Font();
        CFont gdiFont;
        gdiFont.CreateFontIndirect(&font);
        CFont* previous = dc.SelectObject(&gdiFont);
        dc.SetBkMode(TRANSPARENT);
        const CompositionStrings& strings = m_context->strings;
        int along = 0;
        for (size_t i = 0; i < strings.composition.size(); ++i) {
            const int advance = advances[i];
            if (advance == 0)
                continue; // the second half of a pair, drawn with the first
            const BYTE attribute = i < strings.attributes.size() ? strings.attributes[i] : ATTR_INPUT;
            const bool target = attribute == ATTR_TARGET_CONVERTED || attribute == ATTR_TARGET_NOTCONVERTED;
            // The cell of the unit and the line under (beside) it.
            const RECT cell = turned ? RECT{0, along, thickness, along + advance}
                                     : RECT{along, 0, along + advance, thickness};
            if (target)
                dc.FillSolidRect(&cell, RGB(0, 0, 0));
            dc.SetTextColor(target ? RGB(0xFF, 0xFF, 0xFF) : RGB(0, 0, 0));
            const bool pair = i + 1 < strings.composition.size() && advances[i + 1] == 0;
            if (turned)
                dc.TextOut(thickness, along, strings.composition.data() + i, pair ? 2 : 1);
            else
                dc.TextOut(along, 0, strings.composition.data() + i, pair ? 2 : 1);
            DrawUnderline(dc, cell, attribute, turned);
            along += advance;
        }
        DrawCursor(dc, advances, thickness, turned);
        dc.SelectObject(previous);
        dc.Flush();
    }

private:
    // Input is underlined with dots, converted text with a line; in
    // vertical writing the line stands left of the column.
    static void DrawUnderline(CDC& dc, const RECT& cell, BYTE attribute, bool turned)
    {
        if (attribute == ATTR_TARGET_CONVERTED)
            return;
        const bool dotted = attribute == ATTR_INPUT || attribute == ATTR_TARGET_NOTCONVERTED;
        const int length = turned ? cell.bottom - cell.top : cell.right - cell.left;
        for (int step = 1; step < length - 1; ++step) {
            if (dotted && (step & 1))
                continue;
            const RECT dot = turned ? RECT{cell.left, cell.top + step, cell.left + 1, cell.top + step + 1}
                                    : RECT{cell.left + step, cell.bottom - 1, cell.left + step + 1, cell.bottom};
            dc.FillSolidRect(&dot, RGB(0, 0, 0));
        }
    }

    void DrawCursor(CDC& dc, const std::vector<int>& advances, int thickness, bool turned) const
    {
        const LONG cursor = m_context->strings.cursor;
        if (cursor < 0)
            return;
        int along = 0;
        for (LONG i = 0; i < cursor && size_t(i) < advances.size(); ++i)
            along += advances[size_t(i)];
        const RECT bar = turned ? RECT{0, along, thickness, along + 1} : RECT{along, 0, along + 1, thickness};
        dc.FillSolidRect(&bar, RGB(0, 0, 0));
    }

    ImeContext* m_context;
};

// Where the candidate list goes: the composition's point, one line high.
void UpdateCursorRectangle(CWndHook& hook, const ImeContext& context)
{
    const POINT at = context.form.ptCurrentPos;
    const int height = context.hasFont ? std::max<int>(std::abs(context.font.lfHeight), 1) : 16;
    hook.m_imeRect = context.hasFont && context.font.lfEscapement == 2700
                         ? RECT{at.x - height, at.y, at.x, at.y + height}
                         : RECT{at.x, at.y, at.x + 1, at.y + height};
    QWidget* widget = context.wnd ? context.wnd->GetWidget() : nullptr;
    if (widget && widget->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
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
        context->form = form;
        Refresh(*context);
        return TRUE;
    }
    BOOL SetCompositionFont(HIMC handle, const LOGFONTA& font) override
    {
        ImeContext* context = ContextOf(handle);
        context->font = font;
        context->hasFont = TRUE;
        Refresh(*context);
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
    wnd->SendMessage(WM_IME_COMPOSITION, preedit.empty() ? 0 : WPARAM(preedit.back()),
                     LPARAM(GCS_COMPSTR | GCS_COMPATTR | GCS_CURSORPOS));
    if (preedit.empty())
        wnd->SendMessage(WM_IME_ENDCOMPOSITION, 0, 0);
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

void InstallToolkitInputMethod() { SetInputMethodBackend(&ToolkitInputMethod()); }
