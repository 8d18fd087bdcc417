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

#include <algorithm>
#include <string>
#include <utility>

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
    // A key the input method passes on while it composes comes after what
    // it shows.
    EndComposition(TRUE);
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
        case VK_PRIOR: case VK_NEXT: case VK_DELETE: case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
            EndComposition(TRUE);
            break;
        default: break;
        }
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
    try {
        if (lParam & GCS_RESULTSTR)
            InsertImeResult();
        if (lParam & GCS_COMPSTR)
            ShowComposition();
    } catch (...) {
    }
    return 0;
}

void CMiniEditWnd::InsertImeResult()
{
    HIMC context = ImmGetContext(Handle());
    if (!context)
        return;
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
        return;
    // The commit takes the composition's place, and its step the removal
    // of the selection the composition stood over.
    const BOOL stood = m_compositionRun.Stands();
    std::unique_ptr<CEditUndoRecord> begun = m_compositionRun.TakeOutForCommit(m_caret);
    if (stood)
        m_root.SetDirtyAll(TRUE);
    const BOOL changed = EditStep(
        [this, &result](CEditNode* holder, CEditUndoRecord* undo) {
            return holder->InsertString(&m_caret, CStringW(result.c_str()), undo);
        },
        begun.release());
    if (stood && !changed) {
        Layout();
        UpdateCaret(TRUE);
        Repaint();
    }
}

void CMiniEditWnd::ShowComposition()
{
    CompositionStrings read;
    if (!ReadCompositionStrings(Handle(), read))
        return;
    m_composition = std::move(read);
    const std::u16string& text = m_composition.composition;
    if (text.empty() && !m_compositionRun.Stands())
        return;
    // In the caret's part, as the commit will put it (InsertString).
    const BOOL changed =
        text.empty() ? m_compositionRun.Clear(m_caret, &m_history)
                     : m_compositionRun.Show(m_caret, text, [](CEditCaret& caret, const CStringW& character) {
                           CEditNode* holder = caret.GetHolder();
                           return holder && holder->InsertString(&caret, character, nullptr);
                       });
    if (changed)
        m_root.SetDirtyAll(TRUE);
    Layout();
    UpdateCaret(FALSE);
    Repaint();
}

std::vector<RECT> CMiniEditWnd::CompositionCells() const
{
    std::vector<RECT> cells;
    for (const CEditNode* node : m_compositionRun.Characters()) {
        RECT box = ClientBoxOf(*node);
        if (box.left > box.right)
            std::swap(box.left, box.right);
        if (box.top > box.bottom)
            std::swap(box.top, box.bottom);
        cells.push_back(box);
    }
    return cells;
}

void CMiniEditWnd::EndComposition(BOOL commit)
{
    if (commit && !m_composition.composition.empty()) {
        if (HIMC context = ImmGetContext(Handle())) {
            ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
            ImmReleaseContext(Handle(), context);
        }
    }
    m_composition = CompositionStrings{};
    if (!m_compositionRun.Stands())
        return;
    m_compositionRun.Clear(m_caret, &m_history);
    m_root.SetDirtyAll(TRUE);
    Layout();
    UpdateCaret(FALSE);
    Repaint();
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
    // While a composition stands the point stays at its start, and the
    // candidate list keeps clear of every composed character.
    const std::vector<RECT> cells = CompositionCells();
    const auto& composed = m_compositionRun.Characters();
    CRect box(composed.empty() ? LogicalToClient(m_rcCaret, ClientWidth()) : ClientBoxOf(*composed.front()));
    if (!composed.empty())
        box.NormalizeRect();
    CANDIDATEFORM candidate{0, CFS_DEFAULT, POINT{}, RECT{}};
    if (!cells.empty()) {
        // The point is where the composition starts: a column's top right.
        candidate.dwStyle = CFS_EXCLUDE;
        candidate.ptCurrentPos = POINT{m_mapper.IsVertical() ? box.right : box.left, box.top};
        candidate.rcArea = cells.front();
        for (const RECT& cell : cells) {
            candidate.rcArea.left = std::min(candidate.rcArea.left, cell.left);
            candidate.rcArea.top = std::min(candidate.rcArea.top, cell.top);
            candidate.rcArea.right = std::max(candidate.rcArea.right, cell.right);
            candidate.rcArea.bottom = std::max(candidate.rcArea.bottom, cell.bottom);
        }
        ImmSetCandidateWindow(context, &candidate);
    }
    // In vertical writing the point is the column's right edge, as the
    // view's is: the input method's caret rectangle stands beside the column
    // the next character takes.
    COMPOSITIONFORM form{CFS_POINT, POINT{m_mapper.IsVertical() ? box.right : box.left, box.top}, RECT{}};
    ImmSetCompositionWindow(context, &form);
    const LOGFONTA font = CompositionFontAt(m_caret.m_logFont, m_mapper);
    ImmSetCompositionFontA(context, &font);
    if (cells.empty())
        ImmSetCandidateWindow(context, &candidate);
    ImmReleaseContext(Handle(), context);
}
