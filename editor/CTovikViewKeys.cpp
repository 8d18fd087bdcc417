// Typing: character messages with their Shift-JIS lead bytes, the font of
// each typed character, Backspace, Enter and Delete, the palettes' insert
// message, the movement keys and the input method's results.
#include "editor/CTovikView.h"

#include "editor/CTovikApp.h"
#include "editor/CTovikDoc.h"
#include "editor/resources/ResourceIds.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoHistory.h"
#include "model/CEditUndoRecord.h"
#include "model/CFontDefaults.h"
#include "model/CompositionFont.h"
#include "model/CInstalledFontList.h"
#include "model/CharClasses.h"
#include "platform/CodePage.h"
#include "platform/MbString.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CompositionPainter.h"
#include "platform/Utf16Characters.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"

#include <cstring>
#include <cwctype>

namespace {

constexpr UINT kCodeBackSpace = 8;
constexpr UINT kCodeEnter = 13;
constexpr UINT kCodeDelete = 127;

// Codes that are not text: the control codes but Backspace and Enter (which
// have their own keys), and DEL. Esc, Tab, Ctrl+letters would otherwise put
// characters into the tree that no print file can hold.
bool IsControlCode(UINT code) { return code < 0x20 || code == kCodeDelete; }

// Only the face (completed as an installed face is) and the italic option
// change; height, width, weight and the other fields stay.
void TakeFaceAndItalic(LOGFONTA& target, const LOGFONTA& face, int italic)
{
    FillLogFontFromFace(&target, face.lfFaceName);
    std::memcpy(target.lfFaceName, face.lfFaceName, LF_FACESIZE);
    target.lfItalic = BYTE(italic ? 1 : 0);
}

} // namespace

void CTovikView::CommitUndoRecord(CEditUndoRecord* record)
{
    CEditUndoHistory* history = GetUndoHistory();
    if (record && record->GetCount() > 0 && history)
        history->PushUndoRecord(record);
    else
        delete record;
}

BOOL CTovikView::ApplyTypedFont(CStringW& text)
{
    const CEditNode* node = m_caret.GetNode();
    const CEditNode* container = node ? node->GetEditParent() : nullptr;
    const BOOL vertical = m_mapper.IsVertical();
    const char16_t first = text.GetAt(0);
    const bool ascii = first < 0x80;
    LOGFONTA& font = m_caret.m_logFont;
    if (!container || !(container->m_nKind & kKindFlagMath)) {
        if (!ascii)
            TakeFaceAndItalic(font, GetDefaultTextFont(vertical), GetDefaultTextItalic(vertical));
        else if (std::iswdigit(wint_t(first)))
            TakeFaceAndItalic(font, GetDefaultDigitFont(vertical), GetDefaultDigitItalic(vertical));
        else
            TakeFaceAndItalic(font, GetDefaultAsciiFont(vertical), GetDefaultAsciiItalic(vertical));
        return TRUE;
    }
    if (!ascii) {
        TakeFaceAndItalic(font, GetDefaultMathSymbolFont(), GetDefaultMathSymbolItalic());
        return TRUE;
    }
    if (text.IsQuoteOrLetter())
        TakeFaceAndItalic(font, GetDefaultMathLetterFont(), GetDefaultMathLetterItalic());
    else
        TakeFaceAndItalic(font, GetDefaultMathDigitFont(), GetDefaultMathDigitItalic());
    ToFullWidthOperator(text);
    if (IsMathOperatorChar(text)) {
        TakeFaceAndItalic(font, GetDefaultMathSymbolFont(), GetDefaultMathSymbolItalic());
        return FALSE;
    }
    return TRUE;
}

void CTovikView::DeleteSelectionForInput(CEditUndoRecord* record, BOOL layout)
{
    if (!m_caret.m_pAnchor)
        return;
    if (m_caret.DeleteSelection(record) && layout) {
        if (CEditNode* node = m_caret.GetNode())
            node->MarkParagraphModified(TRUE);
        LayoutDocument();
        PlaceCaret(TRUE);
        Invalidate(FALSE);
    }
    m_caret.ClearSelection();
}

void CTovikView::OnChar(UINT code, UINT, UINT)
{
    try {
        // A key the input method passes on while it composes comes after
        // what it shows.
        CompleteComposition();
        if ((m_viewMode.mode == kModeNormal || m_viewMode.mode == kModeNameBox) && m_caret.GetNode()) {
            InsertTypedChar(code);
            ScrollToCaret();
        }
    } catch (...) {
    }
    Default();
}

void CTovikView::InsertTypedChar(UINT code)
{
    if (code == kCodeBackSpace || code == kCodeEnter) {
        m_bLeadBytePending = FALSE;
        if (code == kCodeBackSpace)
            BackSpaceKey();
        else
            EnterKey();
        m_bVerticalMove = FALSE;
        return;
    }
    if (IsControlCode(code)) {
        m_bLeadBytePending = FALSE;
        return;
    }
    std::string bytes;
    if (!TakeCharByte(code, m_bLeadBytePending, m_nLeadByte, bytes))
        return;
    CEditNode* node = m_caret.GetNode();
    if (!node)
        return;
    m_bVerticalMove = FALSE;
    const std::u16string units = AnsiToUtf16(bytes);
    if (units.empty() || units == u"\uFFFD" || !node->GetEditParent())
        return;
    InsertUnitsAsTyped(units, FALSE);
}

int CTovikView::InsertUnitsAsTyped(std::u16string_view units, BOOL all, CEditUndoRecord* begun)
{
    LeaveLockedKanbunBlock();
    auto* record = begun ? begun : new CEditUndoRecord;
    DeleteSelectionForInput(record, !all);
    BOOL takeFormat = TRUE;
    int inserted = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        // A surrogate pair is one character.
        const size_t length = CharacterUnitsAt(units, i);
        CStringW text(units.substr(i, length));
        i += length - 1;
        const LOGFONTA saved = m_caret.m_logFont;
        if (!ApplyTypedFont(text))
            takeFormat = FALSE;
        CEditNode* node = m_caret.GetNode();
        if (node && node->InsertChar(&m_caret, text, record)) {
            if (CTovikDoc* document = GetDocument())
                document->SetModifiedFlag(TRUE);
            if (CEditNode* caretNode = m_caret.GetNode())
                caretNode->MarkParagraphModified(TRUE);
            ++inserted;
        }
        m_caret.m_logFont = saved;
        if (!all && inserted)
            break;
    }
    CommitUndoRecord(record);
    if (inserted) {
        const ScreenState before = CaptureScreenState();
        LayoutAndInvalidate(before, {m_caret.GetNode()});
        PlaceCaret(takeFormat);
    }
    return inserted;
}

void CTovikView::RunCaretEdit(BOOL (CEditNode::*operation)(CEditCaret*, CEditUndoRecord*), BOOL takeFormat)
{
    LeaveLockedKanbunBlock();
    CEditNode* node = m_caret.GetNode();
    if (!node)
        return;
    auto* record = new CEditUndoRecord;
    if ((node->*operation)(&m_caret, record)) {
        FinishEdit(takeFormat);
    }
    CommitUndoRecord(record);
}

void CTovikView::BackSpaceKey() { RunCaretEdit(&CEditNode::BackSpace, TRUE); }

void CTovikView::EnterKey() { RunCaretEdit(&CEditNode::InsertLineBreak, FALSE); }

void CTovikView::OnEditClear()
{
    try {
        LeaveLockedKanbunBlock();
        CEditNode* node = m_caret.GetNode();
        if (!node)
            return;
        auto* record = new CEditUndoRecord;
        if (node->Delete(&m_caret, record)) {
            if (CTovikDoc* document = GetDocument())
                document->SetModifiedFlag(TRUE);
            if (CEditNode* caretNode = m_caret.GetNode())
                caretNode->MarkParagraphModified(TRUE);
            PlaceCaret(TRUE);
            OnUpdate(nullptr, kHintLayout, nullptr);
        }
        CommitUndoRecord(record);
    } catch (...) {
    }
}

LRESULT CTovikView::InsertPaletteChar(WPARAM unit, LPARAM font)
{
    try {
        // A palette's character comes after what the input method shows.
        CompleteComposition();
        LeaveLockedKanbunBlock();
        CEditNode* node = m_caret.GetNode();
        if (!node)
            return 0;
        m_bVerticalMove = FALSE;
        auto* record = new CEditUndoRecord;
        DeleteSelectionForInput(record, TRUE);
        const CStringW text(char16_t(unit & 0xFFFF));
        const LOGFONTA saved = m_caret.m_logFont;
        if (const auto* given = reinterpret_cast<const LOGFONTA*>(font)) {
            char face[LF_FACESIZE] = {};
            std::memcpy(face, given->lfFaceName, LF_FACESIZE - 1);
            m_caret.SetFontFace(face);
            m_caret.m_logFont.lfWeight = 400;
            m_caret.m_logFont.lfItalic = m_caret.m_logFont.lfUnderline = m_caret.m_logFont.lfStrikeOut = 0;
        }
        node = m_caret.GetNode();
        if (node && node->InsertChar(&m_caret, text, record))
            FinishEdit(FALSE);
        m_caret.m_logFont = saved;
        CommitUndoRecord(record);
    } catch (...) {
    }
    return 0;
}

// ---- Keys --------------------------------------------------------------------

namespace {

// Keys that move the caret within its line or to the next line.
bool IsCaretKey(UINT key)
{
    switch (key) {
    case VK_END: case VK_HOME:
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
        return true;
    default:
        return false;
    }
}

} // namespace

void CTovikView::OnKeyDown(UINT key, UINT, UINT)
{
    try {
        // Movement keys go by where the lines stand: the caret's paragraph
        // and its neighbours for a character or a line, every paragraph for
        // a page. The other keys edit at the caret, whose paragraph is
        // placed with the caret.
        if (IsCaretKey(key) || key == VK_PRIOR || key == VK_NEXT)
            CompleteComposition();
        if (key == VK_PRIOR || key == VK_NEXT)
            PlaceDeferredNodes();
        else if (IsCaretKey(key))
            PlaceDeferredNear(m_caret.GetNode());
        const BOOL vertical = m_mapper.IsVertical();
        if (key == VK_PRIOR || key == VK_NEXT) {
            const bool up = key == VK_PRIOR;
            if (vertical)
                OnHScroll(up ? SB_PAGEDOWN : SB_PAGEUP, 0, nullptr);
            else
                OnVScroll(up ? SB_PAGEUP : SB_PAGEDOWN, 0, nullptr);
        } else if (m_viewMode.mode == kModeNormal || m_viewMode.mode == kModeNameBox) {
            MoveCaretByKey(key, vertical);
            if (key != VK_SHIFT)
                ScrollToCaret();
        }
    } catch (...) {
    }
    Default();
}

void CTovikView::MoveCaretByKey(UINT key, BOOL vertical)
{
    if (!m_caret.GetNode())
        return;
    const BOOL shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // The keys as the writing direction turns them.
    enum Move { kNone, kBack, kForward, kPrevLine, kNextLine, kLineStart, kLineEnd } move = kNone;
    switch (key) {
    case VK_END: move = kLineEnd; break;
    case VK_HOME: move = kLineStart; break;
    case VK_LEFT: move = vertical ? kNextLine : kBack; break;
    case VK_UP: move = vertical ? kBack : kPrevLine; break;
    case VK_RIGHT: move = vertical ? kPrevLine : kForward; break;
    case VK_DOWN: move = vertical ? kForward : kNextLine; break;
    default: return;
    }
    switch (move) {
    case kLineEnd: m_bVerticalMove = FALSE; m_caret.MoveEnd(shift); break;
    case kLineStart: m_bVerticalMove = FALSE; m_caret.MoveHome(shift); break;
    case kPrevLine: m_bVerticalMove = TRUE; m_caret.MoveUp(shift); break;
    case kNextLine: m_bVerticalMove = TRUE; m_caret.MoveDown(shift); break;
    case kBack:
    case kForward: {
        m_bVerticalMove = FALSE;
        const bool back = move == kBack;
        // Past the nodes the caret cannot stand before, without extending.
        for (int guard = 0; guard < 10000; ++guard) {
            const CEditNode* node = m_caret.GetNode();
            if (!node || ((node->m_nKind & kKindFlagEditNode) && node->IsCaretStop()))
                break;
            if (!(back ? m_caret.MoveLeft(FALSE) : m_caret.MoveRight(FALSE)))
                break;
        }
        if (back)
            m_caret.MoveLeft(shift);
        else
            m_caret.MoveRight(shift);
        break;
    }
    default: break;
    }
    PlaceCaret(TRUE);
    Invalidate(FALSE);
}

// ---- Input method ----------------------------------------------------------------

void CTovikView::CheckInputMethod()
{
    const DWORD properties = ImmGetProperty(::GetKeyboardLayout(0), IGP_PROPERTY);
    const CTovikApp* app = GetTovikApp();
    const CString caption = app ? app->m_strAppTitle : CString();
    if (!(properties & IME_PROP_UNICODE))
        vako::ui::ShowMessageBox(vako::ui::LoadResourceString(IDS_IME_NO_UNICODE), caption, MB_ICONINFORMATION);
    if (m_mapper.IsVertical()) {
        const DWORD ui = ImmGetProperty(::GetKeyboardLayout(0), IGP_UI);
        if (!(ui & (UI_CAP_2700 | UI_CAP_ROT90 | UI_CAP_ROTANY)))
            vako::ui::ShowMessageBox(vako::ui::LoadResourceString(IDS_IME_NO_VERTICAL), caption, MB_ICONINFORMATION);
    }
    SetImeOpen(TRUE);
}

void CTovikView::SetImeOpen(BOOL open)
{
    HIMC context = ImmGetContext(Handle());
    if (!context)
        return;
    if (ImmGetOpenStatus(context) != (open ? TRUE : FALSE))
        ImmSetOpenStatus(context, open);
    ImmReleaseContext(Handle(), context);
}

LRESULT CTovikView::OnImeNotify(WPARAM code, LPARAM)
{
    try {
        if (code == IMN_SETOPENSTATUS) {
            const CPoint caret = GetCaretPos();
            SetImeCompositionPos(Handle(), POINT{caret.x, caret.y});
        }
    } catch (...) {
    }
    return 0;
}

LOGFONTA CTovikView::CompositionFont() const { return CompositionFontAt(m_caret.m_logFont, m_mapper); }

void CTovikView::UpdateImeWindow()
{
    if (!GetWidget() || GetFocus() != this)
        return;
    HIMC context = ImmGetContext(Handle());
    if (!context)
        return;
    POINT anchor = m_ptImeAnchor;
    DocToClient(&anchor);
    // The candidate list's place goes first while a composition stands,
    // last when none does: the input method then hears of one move only.
    const BOOL composing = m_compositionRun.Stands();
    if (composing)
        PlaceCandidateWindow(context);
    COMPOSITIONFORM form{CFS_POINT, anchor, RECT{}};
    ImmSetCompositionWindow(context, &form);
    const LOGFONTA font = CompositionFont();
    ImmSetCompositionFontA(context, &font);
    if (!composing)
        PlaceCandidateWindow(context);
    ImmReleaseContext(Handle(), context);
}

std::vector<RECT> CTovikView::CompositionCells() const
{
    std::vector<RECT> cells;
    for (const CEditNode* node : m_compositionRun.Characters()) {
        RECT box = node->CanvasBox();
        DocRectToClient(&box);
        CRect cell(box);
        cell.NormalizeRect();
        cells.push_back(cell);
    }
    return cells;
}

void CTovikView::PlaceCandidateWindow(HIMC context)
{
    CANDIDATEFORM form{0, CFS_DEFAULT, POINT{}, RECT{}};
    const std::vector<RECT> cells = CompositionCells();
    if (!cells.empty()) {
        form.dwStyle = CFS_EXCLUDE;
        form.ptCurrentPos = m_ptImeAnchor;
        DocToClient(&form.ptCurrentPos);
        CRect area(cells.front());
        for (const RECT& cell : cells)
            area.UnionRect(area, cell);
        form.rcArea = area;
    }
    ImmSetCandidateWindow(context, &form);
}

LRESULT CTovikView::OnImeComposition(WPARAM, LPARAM lParam)
{
    try {
        if (lParam & GCS_RESULTSTR)
            InsertImeResult();
        if (lParam & GCS_COMPSTR)
            ReadComposition();
    } catch (...) {
    }
    return 0;
}

void CTovikView::InsertImeResult()
{
    HIMC context = ImmGetContext(Handle());
    if (!context)
        return;
    // Read at the length the input method gives: a fixed buffer would drop
    // a long sentence whole.
    const BOOL unicode = (ImmGetProperty(::GetKeyboardLayout(0), IGP_PROPERTY) & IME_PROP_UNICODE) != 0;
    std::u16string result;
    if (unicode) {
        const LONG bytes = ImmGetCompositionStringW(context, GCS_RESULTSTR, nullptr, 0);
        if (bytes > 0) {
            result.resize(size_t(bytes) / 2);
            if (ImmGetCompositionStringW(context, GCS_RESULTSTR, result.data(), DWORD(bytes)) != bytes)
                result.clear();
        }
    } else {
        const LONG bytes = ImmGetCompositionStringA(context, GCS_RESULTSTR, nullptr, 0);
        if (bytes > 0) {
            std::string ansi(size_t(bytes), '\0');
            if (ImmGetCompositionStringA(context, GCS_RESULTSTR, ansi.data(), DWORD(bytes)) == bytes)
                result = AnsiToUtf16(ansi);
        }
    }
    ImmReleaseContext(Handle(), context);
    CEditNode* node = m_caret.GetNode();
    if (result.empty() || !node || !node->GetEditParent())
        return;
    // The commit takes the composition's place, and its step the removal
    // of the selection the composition stood over.
    const BOOL stood = m_compositionRun.Stands();
    const ScreenState before = CaptureScreenState();
    std::unique_ptr<CEditUndoRecord> begun = m_compositionRun.TakeOutForCommit(m_caret);
    if (begun && begun->GetCount() > 0)
        if (CTovikDoc* document = GetDocument())
            document->SetModifiedFlag(TRUE);
    if (InsertUnitsAsTyped(result, TRUE, begun ? begun.release() : nullptr) == 0 && stood) {
        if (CEditNode* caretNode = m_caret.GetNode())
            caretNode->MarkParagraphModified(TRUE);
        LayoutAndInvalidate(before, {m_caret.GetNode()});
        PlaceCaret(TRUE);
    }
}

// The composition as the toolkit's text fields show it: in the line, where
// the text will go, laid out as that text, instead of in a window over the
// text after the caret.
void CTovikView::ReadComposition()
{
    CompositionStrings read;
    if (!ReadCompositionStrings(Handle(), read))
        return;
    m_composition = std::move(read);
    // The composition draws its own cursor: the caret at its end would be
    // a second one.
    const BOOL composing = !m_composition.composition.empty();
    if (composing != m_bCaretHiddenForComposition && m_bSystemCaretShown) {
        if (composing)
            HideCaret();
        else
            ShowCaret();
    }
    m_bCaretHiddenForComposition = composing;
    if (composing || m_compositionRun.Stands())
        LayOutComposition();
}

BOOL CTovikView::InsertComposedCharacter(CEditCaret& caret, const CStringW& character)
{
    // In the font the committed character takes.
    CStringW text = character;
    const LOGFONTA saved = caret.m_logFont;
    ApplyTypedFont(text);
    CEditNode* node = caret.GetNode();
    const BOOL done = node && node->InsertChar(&caret, text, nullptr);
    caret.m_logFont = saved;
    return done;
}

void CTovikView::LayOutComposition()
{
    const std::u16string& text = m_composition.composition;
    if (!text.empty() && !m_compositionRun.Stands())
        LeaveLockedKanbunBlock();
    // The cells as they stood: their marks go with them.
    for (const RECT& cell : CompositionCells())
        InvalidateRect(&cell, FALSE);
    const ScreenState before = CaptureScreenState();
    CEditNode* const was = m_caret.GetNode();
    const BOOL changed =
        text.empty() ? m_compositionRun.Clear(m_caret, GetUndoHistory())
                     : m_compositionRun.Show(m_caret, text, [this](CEditCaret& caret, const CStringW& character) {
                           return InsertComposedCharacter(caret, character);
                       });
    if (changed) {
        std::vector<CEditNode*> touched{m_caret.GetNode()};
        if (was && was != m_caret.GetNode() && was->GetParent())
            touched.push_back(was);
        for (CEditNode* node : touched)
            if (node)
                node->MarkParagraphModified(TRUE);
        LayoutAndInvalidate(before, touched);
    }
    PlaceCaret(FALSE);
    for (const RECT& cell : CompositionCells())
        InvalidateRect(&cell, FALSE);
}

void CTovikView::DrawCompositionMarks(CDC& memory, const RECT& clip)
{
    std::vector<RECT> cells = CompositionCells();
    if (cells.empty())
        return;
    // Where the paint's copy to the window reads the bitmap: the client's
    // pixels moved by the screen origin.
    const auto shifted = [this](const RECT& rect) {
        CRect moved(rect);
        moved.OffsetRect(m_ptScreenOrigin.x, m_ptScreenOrigin.y);
        return RECT(moved);
    };
    for (RECT& cell : cells)
        cell = shifted(cell);
    ::DrawCompositionMarks(memory, cells, m_compositionRun.Starts(), m_composition, m_mapper.IsVertical(),
                           shifted(clip));
}

void CTovikView::CompleteComposition()
{
    if (!m_composition.composition.empty()) {
        if (HIMC context = ImmGetContext(Handle())) {
            ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
            ImmReleaseContext(Handle(), context);
        }
    }
    if (!m_compositionRun.Stands())
        return;
    // An input method that kept its composition: it leaves the tree.
    m_composition = CompositionStrings{};
    const ScreenState before = CaptureScreenState();
    if (m_compositionRun.Clear(m_caret, GetUndoHistory())) {
        if (CEditNode* node = m_caret.GetNode())
            node->MarkParagraphModified(TRUE);
        LayoutAndInvalidate(before, {m_caret.GetNode()});
    }
    if (m_bCaretHiddenForComposition && m_bSystemCaretShown)
        ShowCaret();
    m_bCaretHiddenForComposition = FALSE;
    PlaceCaret(FALSE);
}
