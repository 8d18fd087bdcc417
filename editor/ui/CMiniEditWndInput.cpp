// The mini editor's keyboard and input method: typed characters, the
// control keys of its table, the movement keys turned for vertical writing
// and the input method's result strings, each edit one undo step.
#include "editor/ui/CMiniEditWnd.h"

#include "model/CEditNode.h"
#include "model/CompositionFont.h"
#include "model/EditKinds.h"
#include "model/CEditUndoRecord.h"
#include "platform/CodePage.h"
#include "platform/Imm.h"
#include "platform/MbString.h"
#include "platform/ui/WinUser.h"

#include <string>

namespace {

constexpr UINT kSelectAll = 1;
constexpr UINT kCopy = 3;
constexpr UINT kPaste = 22;
constexpr UINT kCut = 24;
constexpr UINT kBackSpace = 8;
constexpr UINT kTab = 9;
constexpr UINT kEnter = 13;
constexpr UINT kRedo = 25;
constexpr UINT kUndo = 26;

bool ShiftDown() { return (GetKeyState(VK_SHIFT) & 0x8000) != 0; }

} // namespace

void CMiniEditWnd::OnChar(UINT code, UINT repeat, UINT flags)
{
    try {
        switch (code) {
        case kSelectAll: SelectAll(); return;
        case kBackSpace:
        case kEnter: {
            // As an editing step, but the selection is not deleted first.
            m_bLeadBytePending = FALSE;
            CEditNode* holder = m_caret.GetHolder();
            if (!holder)
                return;
            auto record = std::make_unique<CEditUndoRecord>();
            const BOOL changed = code == kBackSpace ? holder->BackSpace(&m_caret, record.get())
                                                    : holder->InsertLineBreak(&m_caret, record.get());
            if (changed) {
                Layout();
                UpdateCaret(TRUE);
                Repaint();
            }
            if (record->GetCount() > 0)
                PushUndo(record.release());
            return;
        }
        case kCopy: Copy(); return;
        case kPaste: Paste(); return;
        case kCut: Cut(); return;
        case kTab: MoveCaret(ShiftDown() ? VK_UP : VK_DOWN, FALSE); return;
        case kRedo: Redo(); return;
        case kUndo: Undo(); return;
        default: break;
        }
        if (code < 0x20 || code == 0x7F) {
            // Other control codes (Escape among them) type nothing.
            m_bLeadBytePending = FALSE;
            return;
        }
        std::string bytes;
        if (!TakeCharByte(code, m_bLeadBytePending, m_nLeadByte, bytes))
            return;
        const std::u16string units = AnsiToUtf16(bytes);
        if (units.size() != 1 || units == u"\uFFFD")
            return;
        EditStep([this, unit = units[0]](CEditNode* holder, CEditUndoRecord* undo) {
            return holder->InsertCharCode(&m_caret, unit, undo);
        });
    } catch (...) {
    }
}

void CMiniEditWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    try {
        switch (key) {
        case VK_PRIOR:
        case VK_NEXT: SendMessage(WM_VSCROLL, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0); break;
        case VK_DELETE: {
            CEditNode* holder = m_caret.GetHolder();
            if (!holder)
                break;
            auto record = std::make_unique<CEditUndoRecord>();
            if (holder->Delete(&m_caret, record.get())) {
                Layout();
                UpdateCaret(TRUE);
                Repaint();
            }
            if (record->GetCount() > 0)
                PushUndo(record.release());
            break;
        }
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: MoveCaret(key, ShiftDown()); break;
        default: break;
        }
    } catch (...) {
    }
}

void CMiniEditWnd::MoveCaret(UINT key, BOOL extend)
{
    CEditNode* holder = m_caret.GetHolder();
    if (!holder)
        return;
    const BOOL vertical = m_mapper.IsVertical();
    // Vertical writing turns the keys: up and down run along the line,
    // right and left go to the previous and next line.
    enum class Move { Back, Forward, PreviousLine, NextLine } move = Move::Forward;
    switch (key) {
    case VK_UP: move = vertical ? Move::Back : Move::PreviousLine; break;
    case VK_DOWN: move = vertical ? Move::Forward : Move::NextLine; break;
    case VK_RIGHT: move = vertical ? Move::PreviousLine : Move::Forward; break;
    default: move = vertical ? Move::NextLine : Move::Back; break;
    }
    const CEditCaret before = m_caret;
    const bool lineMove = move == Move::PreviousLine || move == Move::NextLine;
    if (!lineMove)
        m_caret.ForgetColumn();
    switch (move) {
    case Move::Back: holder->CaretLeft(&m_caret, extend); break;
    case Move::Forward: holder->CaretRight(&m_caret, extend); break;
    case Move::PreviousLine: holder->CaretUp(&m_caret, extend); break;
    case Move::NextLine: holder->CaretDown(&m_caret, extend); break;
    }
    // The caret stays inside the block.
    CEditNode* node = m_caret.GetNode();
    if (!node || node->GetParent() == &m_root)
        m_caret = before;
    UpdateCaret(TRUE);
    Repaint();
}

LRESULT CMiniEditWnd::OnImeComposition(WPARAM wParam, LPARAM lParam)
{
    if (!(lParam & GCS_RESULTSTR))
        return CWnd::OnImeComposition(wParam, lParam);
    try {
        HIMC context = ImmGetContext(Handle());
        if (!context)
            return 0;
        std::u16string result;
        if (ImmGetProperty(::GetKeyboardLayout(0), IGP_PROPERTY) & IME_PROP_UNICODE) {
            char16_t buffer[512] = {};
            const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, buffer, sizeof(buffer) - 2);
            if (bytes > 0)
                result.assign(buffer, size_t(bytes) / 2);
        } else {
            char ansi[1024] = {};
            const LONG bytes = ImmGetCompositionStringA(context, GCS_RESULTSTR, ansi, sizeof(ansi) - 1);
            if (bytes > 0)
                result = AnsiToUtf16(std::string_view(ansi, size_t(bytes)));
        }
        ImmReleaseContext(Handle(), context);
        if (result.empty())
            return 0;
        EditStep([this, &result](CEditNode* holder, CEditUndoRecord* undo) {
            return holder->InsertString(&m_caret, CStringW(result.c_str()), undo);
        });
    } catch (...) {
    }
    return 0;
}

LRESULT CMiniEditWnd::OnImeNotify(WPARAM code, LPARAM lParam)
{
    if (code != IMN_SETOPENSTATUS)
        return CWnd::OnImeNotify(code, lParam);
    LRESULT result = 0;
    try {
        UpdateImeWindow();
        result = CWnd::OnImeNotify(code, lParam);
        HIMC context = ImmGetContext(Handle());
        if (!context)
            return result;
        const BOOL open = ImmGetOpenStatus(context);
        ImmReleaseContext(Handle(), context);
        // A formula and text each keep the state they were left in.
        const CEditNode* node = m_caret.GetNode();
        if (node && (node->m_nKind & kKindFlagMath))
            m_bFormulaImeOpen = open;
        else
            m_bTextImeOpen = open;
    } catch (...) {
    }
    return result;
}

void CMiniEditWnd::UpdateImeWindow()
{
    if (!GetWidget() || GetFocus() != this)
        return;
    HIMC context = ImmGetContext(Handle());
    if (!context)
        return;
    const RECT box = LogicalToClient(m_rcCaret, ClientWidth());
    COMPOSITIONFORM form{CFS_POINT, POINT{box.left, box.top}, RECT{}};
    ImmSetCompositionWindow(context, &form);
    const LOGFONTA font = CompositionFontAt(m_caret.m_logFont, m_mapper);
    ImmSetCompositionFontA(context, &font);
    ImmReleaseContext(Handle(), context);
}
