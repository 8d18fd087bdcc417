#include "editor/ui/CMiniEditWnd.h"

#include "editor/resources/ResourceIds.h"
#include "formula/CEditKan.h"
#include "formula/CEditKunten.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditUndoRecord.h"
#include "model/CEditUndoReplay.h"
#include "model/CFontDefaults.h"
#include "model/CharClasses.h"
#include "model/CInstalledFontList.h"
#include "model/EditKinds.h"
#include "platform/CDC.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CompositionPainter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kHundredthsPerInch = 2540;
constexpr int kLayoutDpi = 96;
// A line long enough for one block when the window has no size yet.
constexpr LONG kDefaultLineLength = 100000;
constexpr int kFrameGrowth = 2;
constexpr int kCaretEdge = 2;

// What a part covers: its own box grown over its children's boxes (a
// part placed through its characters keeps no box of its own).
RECT BoundsOf(const CEditNode& node)
{
    RECT bounds = node.CanvasBox();
    bool any = bounds.right > bounds.left || bounds.bottom > bounds.top;
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const CEditNode* child = node.GetEditChild(i);
        if (!child)
            continue;
        const RECT& r = child->CanvasBox();
        if (r.right <= r.left && r.bottom <= r.top)
            continue;
        if (!any) {
            bounds = r;
            any = true;
            continue;
        }
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
    return bounds;
}

// The parts framed on the picture: six in type A, four in type B.
std::vector<CEditNode*> FramedParts(const CEditKan& block)
{
    std::vector<CEditNode*> parts = {block.GetOpenBracketPart()};
    if (!block.IsTypeB()) {
        parts.push_back(block.GetCloseBracketPart());
        parts.push_back(block.GetPunctuationPart());
    }
    parts.push_back(block.GetReturnMarkPart());
    parts.push_back(block.GetRightKanaPart());
    parts.push_back(block.GetLeftKanaPart());
    return parts;
}

CEditNode* KuntenPartAround(CEditNode* node)
{
    for (CQVXMLNode* up = node; up; up = up->GetParent()) {
        CEditNode* edit = up->AsEditNode();
        if (edit && edit->m_nKind == kKindEditKunten)
            return edit;
    }
    return nullptr;
}

} // namespace

CMiniEditWnd::CMiniEditWnd() : m_history(kUndoLimit + 1)
{
    m_mapper.SetResolution(CEditMapper::kDefaultDpi, CEditMapper::kDefaultDpi, CEditMapper::kDefaultZoom);
    m_mapper.SetVertical(TRUE);
    m_mapper.SetOrigin(0, 0);
    m_defaultFont = GetDefaultTextFont(TRUE);
    m_defaultFont.lfHeight = -kDefaultCharSize;
    m_caret.Reset();
    m_caret.m_logFont = m_defaultFont;
    SetCharSize(kDefaultCharSize);
    MapCommand(ID_EDIT_COPY, [this] { Copy(); });
    MapCommand(ID_EDIT_CUT, [this] { Cut(); });
    MapCommand(ID_EDIT_PASTE, [this] { Paste(); });
    MapMessage(WM_PALETTE_CHAR, [this](WPARAM wParam, LPARAM lParam) {
        return InsertPaletteChar(WCHAR(wParam & 0xFFFF), reinterpret_cast<const LOGFONTA*>(lParam));
    });
}

CMiniEditWnd::~CMiniEditWnd() { ClearUndo(); }

BOOL CMiniEditWnd::Create(const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent, id))
        return FALSE;
    EnableInputMethod(TRUE);
    SetImeOpen(Handle(), TRUE);
    return TRUE;
}

UINT CMiniEditWnd::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

// ---- size and mapping ---------------------------------------------------------------

void CMiniEditWnd::SetCharSize(LONG size)
{
    size = std::abs(size);
    if (size == 0)
        size = kDefaultCharSize;
    m_nCharSize = size;
    m_mapper.SetZoom(int(kZoomNumerator / double(size)));
    m_nLayoutValue1 = MulDiv(size, 300, kDefaultCharSize);
    m_nLayoutValue2 = MulDiv(size, 100, kDefaultCharSize);
}

void CMiniEditWnd::CopyMapper(const CEditMapper& mapper)
{
    m_mapper.CopyFrom(mapper);
    m_mapper.SetOrigin(0, 0);
    SetCharSize(m_nCharSize);
}

// ---- the block ----------------------------------------------------------------------

CEditKan* CMiniEditWnd::GetBlock() const
{
    CQVXMLNode* first = m_root.GetFirstChild();
    return first && first->m_nKind == kKindEditKan ? dynamic_cast<CEditKan*>(first) : nullptr;
}

CEditKan* CMiniEditWnd::ReplaceBlock(CEditKan* block)
{
    EndComposition(FALSE);
    CEditKan* previous = GetBlock();
    if (block)
        m_root.InsertChildAt(0, block);
    if (previous)
        previous->Detach();
    m_caret.ClearSelection();
    m_caret.PutBefore(m_root.FirstCaretLeaf());
    m_root.SetDirtyAll(TRUE);
    Repaint();
    return previous;
}

void CMiniEditWnd::SetType(LONG type)
{
    CEditKan* block = GetBlock();
    if (!block)
        return;
    // Type B has no punctuation and no closing bracket: the switch deletes
    // them, and SetKanType moves the caret out of them itself.
    if (type != 0 && !block->IsTypeB()) {
        ForgetStepsNaming(block->GetPunctuationPart());
        ForgetStepsNaming(block->GetCloseBracketPart());
    }
    block->SetKanType(type, &m_caret, nullptr);
    m_caret.ClearSelection();
    m_caret.PutBefore(m_root.FirstCaretLeaf());
    Repaint();
}

namespace {

CEditNode* MarkPartOf(const CEditKan& block, CMiniEditWnd::MarkPart part)
{
    switch (part) {
    case CMiniEditWnd::MarkPart::OpenBracket: return block.GetOpenBracketPart();
    case CMiniEditWnd::MarkPart::CloseBracket: return block.GetCloseBracketPart();
    case CMiniEditWnd::MarkPart::Punctuation: return block.GetPunctuationPart();
    case CMiniEditWnd::MarkPart::ReturnMarks: return block.GetReturnMarkPart();
    }
    return nullptr;
}

bool IsWithin(const CEditNode* node, const CEditNode* subtree)
{
    return node && (node == subtree || CQVXMLNode::IsAncestorOf(subtree, node));
}

} // namespace

void CMiniEditWnd::SetPartText(MarkPart part, const CStringW& text, const char* face)
{
    CEditKan* block = GetBlock();
    if (!block)
        return;
    CEditNode* changed = MarkPartOf(*block, part);
    // The setter deletes the part's characters and its line end: the caret
    // and the selection must not stand on them, nor a step name them.
    if (changed) {
        if (IsWithin(m_caret.GetNode(), changed) || IsWithin(m_caret.m_pAnchor, changed))
            m_caret.PutBefore(nullptr);
        ForgetStepsNaming(changed);
    }
    LOGFONTA font{};
    const LOGFONTA* installed = face && FindInstalledFont(face, &font) ? &font : nullptr;
    switch (part) {
    case MarkPart::OpenBracket: block->SetOpenBracketText(text, installed); break;
    case MarkPart::CloseBracket: block->SetCloseBracketText(text, installed); break;
    case MarkPart::Punctuation: block->SetPunctuationText(text, installed); break;
    case MarkPart::ReturnMarks: block->SetReturnMarkText(text, installed); break;
    }
    m_bPartTextSet = TRUE;
    if (changed)
        m_caret.PutBefore(changed->GetEditChild(0));
    Repaint();
}

void CMiniEditWnd::ForgetStepsNaming(const CEditNode* doomed)
{
    // A step that names a node deleted without a step of its own could not
    // be undone or redone: the history goes as a whole, since the steps
    // before and after it build on it.
    if (doomed && m_history.IsReferencedByStep(doomed))
        ClearUndo();
}

void CMiniEditWnd::BindKuntenNode()
{
    CEditKan* block = GetBlock();
    CEditNode* kanji = block ? block->GetKanjiPart() : nullptr;
    if (!kanji)
        return;
    CEditNode* first = kanji->FirstCaretLeaf();
    CEditNode* last = kanji->LastCaretLeaf();
    m_caret.PutBefore(last);
    m_caret.m_pAnchor = first;
}

// ---- layout, caret, painting ---------------------------------------------------------

int CMiniEditWnd::ClientWidth() const
{
    RECT client{};
    if (GetWidget())
        GetClientRect(&client);
    return client.right;
}

int CMiniEditWnd::ClientHeight() const
{
    RECT client{};
    if (GetWidget())
        GetClientRect(&client);
    return client.bottom;
}

void CMiniEditWnd::Layout(CDC* dc)
{
    if (!dc) {
        if (!m_layoutDC) {
            auto memory = std::make_unique<CDC>();
            if (!memory->CreateCompatibleDC(nullptr))
                return;
            m_layoutDC = std::move(memory);
        }
        dc = m_layoutDC.get();
    }
    try {
        const int pixels = m_mapper.IsVertical() ? ClientHeight() : ClientWidth();
        const LONG lineLength =
            pixels > 0 ? MulDiv(pixels, kHundredthsPerInch * 100, m_mapper.GetDpiY() * m_mapper.GetZoom())
                       : kDefaultLineLength;
        CEditLayoutParams record;
        record.m_nAvailWidth = lineLength;
        record.m_nChildAvailWidth = lineLength;
        record.m_nReserved12 = m_nLayoutValue1;
        record.m_nReserved13 = m_nLayoutValue2;
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(kHundredthsPerInch, kHundredthsPerInch);
        dc->SetViewportExt(kLayoutDpi, kLayoutDpi);
        dc->SetWindowOrg(0, 0);
        m_root.Measure(dc, &m_mapper, &record);
        dc->SetMapMode(MM_TEXT);
        CEditLayoutParams place;
        place.m_nPage = 1;
        place.m_nReserved12 = m_nLayoutValue1;
        place.m_nReserved13 = m_nLayoutValue2;
        m_root.Place(&place, m_mapper.IsVertical());
    } catch (...) {
    }
}

RECT CMiniEditWnd::LogicalToClient(RECT rect, int width) const
{
    m_mapper.LRectToDRect(&rect);
    if (m_mapper.IsVertical()) {
        rect.left += width;
        rect.right += width;
    }
    return rect;
}

void CMiniEditWnd::PrepareDC(CDC* dc, int width) const
{
    // The block's lines run from the right edge of the window.
    dc->SetMapMode(MM_TEXT);
    dc->SetWindowOrg(m_mapper.IsVertical() ? -width : 0, 0);
}

void CMiniEditWnd::DrawPicture(CDC* dc, int width, int height)
{
    const RECT all{0, 0, width, height};
    dc->FillSolidRect(&all, RGB(255, 255, 255));
    // The sunken frame: grey and white outside, black and silver inside.
    const auto line = [dc](int x1, int y1, int x2, int y2, COLORREF color) {
        const RECT r{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
        dc->FillSolidRect(&r, color);
    };
    line(0, 0, width - 1, 0, RGB(128, 128, 128));
    line(0, 0, 0, height - 1, RGB(128, 128, 128));
    line(0, height - 1, width - 1, height - 1, RGB(255, 255, 255));
    line(width - 1, 0, width - 1, height - 1, RGB(255, 255, 255));
    line(1, 1, width - 2, 1, RGB(0, 0, 0));
    line(1, 1, 1, height - 2, RGB(0, 0, 0));
    line(1, height - 2, width - 2, height - 2, RGB(192, 192, 192));
    line(width - 2, 1, width - 2, height - 2, RGB(192, 192, 192));
    Layout();
    const CPoint oldOrigin = dc->GetWindowOrg();
    PrepareDC(dc, width);
    CEditLayoutParams draw;
    m_root.Draw(dc, &m_mapper, &draw);
    if (m_caret.m_pAnchor && m_caret.GetNode())
        m_root.DrawSelection(dc, &m_mapper, &m_caret);
    dc->SetWindowOrg(oldOrigin.x, oldOrigin.y);
    // Every part framed in the picture, its box grown by 2 pixels.
    m_partFrames.clear();
    if (const CEditKan* block = GetBlock()) {
        CBrush frame(RGB(0, 0, 0));
        for (CEditNode* part : FramedParts(*block)) {
            if (!part)
                continue;
            RECT box = LogicalToClient(BoundsOf(*part), width);
            box.left -= kFrameGrowth;
            box.top -= kFrameGrowth;
            box.right += kFrameGrowth;
            box.bottom += kFrameGrowth;
            dc->FrameRect(&box, &frame);
            m_partFrames.push_back(box);
        }
    }
    if (const std::vector<RECT> cells = CompositionCells(); !cells.empty())
        DrawCompositionMarks(*dc, cells, m_compositionRun.Starts(), m_composition, m_mapper.IsVertical(), all);
    m_bPainted = TRUE;
}

void CMiniEditWnd::OnPaint()
{
    CPaintDC dc(this);
    const int width = ClientWidth();
    const int height = ClientHeight();
    if (width <= 0 || height <= 0)
        return;
    CDC memory;
    CBitmap picture;
    if (!memory.CreateCompatibleDC(&dc) || !picture.CreateCompatibleBitmap(&dc, width, height))
        return;
    CBitmap* previous = memory.SelectObject(&picture);
    DrawPicture(&memory, width, height);
    dc.BitBlt(0, 0, width, height, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
}

BOOL CMiniEditWnd::HasPainted(BOOL clear)
{
    const BOOL painted = m_bPainted;
    if (clear)
        m_bPainted = FALSE;
    return painted;
}

void CMiniEditWnd::Repaint()
{
    if (GetWidget())
        Invalidate(FALSE);
}

void CMiniEditWnd::UpdateCaret(BOOL copyFormat)
{
    CEditNode* node = m_caret.GetNode();
    if (!node)
        return;
    m_rcCaret = node->CanvasBox();
    if (copyFormat) {
        CQVXMLNode* before = node->GetPrevSibling();
        const CEditNode* source = before ? before->AsEditNode() : nullptr;
        if (source && (source->m_nKind & kKindFlagTextLeaf))
            m_caret.m_logFont = source->Format().m_logFont;
        else if (node->m_nKind & kKindFlagTextLeaf)
            m_caret.m_logFont = node->Format().m_logFont;
        else
            m_caret.m_logFont = m_defaultFont;
    }
    if (GetWidget() && GetFocus() == this)
        ShowSystemCaret();
}

void CMiniEditWnd::ShowSystemCaret()
{
    const RECT box = LogicalToClient(m_rcCaret, ClientWidth());
    const int width = std::max<int>(1, box.right - box.left);
    if (m_mapper.IsVertical()) {
        // Across the top of the next character's cell: the box is the
        // cell as it stands on the screen, its right edge the column's.
        CreateSolidCaret(width, kCaretEdge);
        SetCaretPos(POINT{box.right - width, box.top});
    } else {
        CreateSolidCaret(kCaretEdge, std::max<int>(1, box.bottom - box.top));
        SetCaretPos(POINT{box.left, box.top});
    }
    // The composition draws its own cursor, and the input method's list
    // keeps clear of it (UpdateImeWindow).
    if (m_compositionRun.Stands())
        HideCaret();
    else
        ShowCaret();
    UpdateImeWindow();
}

void CMiniEditWnd::OnSetFocus(CWnd* oldWindow)
{
    UpdateCaret(FALSE);
    ShowSystemCaret();
}

void CMiniEditWnd::OnKillFocus(CWnd* newWindow)
{
    // The toolkit has had the input method commit before the focus left;
    // what it kept is dropped, never left in the block.
    EndComposition(FALSE);
    DestroyCaret();
}

// ---- editing ------------------------------------------------------------------------

void CMiniEditWnd::SelectAll()
{
    CEditNode* part = KuntenPartAround(m_caret.GetNode());
    if (!part)
        return;
    CEditNode* first = part->FirstCaretLeaf();
    CEditNode* last = part->LastCaretLeaf();
    if (!first || !last)
        return;
    m_caret.PutBefore(last);
    m_caret.m_pAnchor = first;
    Repaint();
}

BOOL CMiniEditWnd::EditStep(const std::function<BOOL(CEditNode*, CEditUndoRecord*)>& change,
                            CEditUndoRecord* begun)
{
    std::unique_ptr<CEditUndoRecord> record(begun ? begun : new CEditUndoRecord);
    try {
        if (!m_caret.GetHolder())
            return FALSE;
        if (m_caret.HasSelection() && m_caret.DeleteSelection(record.get())) {
            Layout();
            UpdateCaret(TRUE);
            Repaint();
        }
        CEditNode* holder = m_caret.GetHolder();
        const BOOL changed = holder ? change(holder, record.get()) : FALSE;
        if (changed) {
            Layout();
            UpdateCaret(TRUE);
            Repaint();
        }
        if (record->GetCount() > 0)
            PushUndo(record.release());
        return changed;
    } catch (...) {
        return FALSE;
    }
}

LRESULT CMiniEditWnd::InsertPaletteChar(WCHAR unit, const LOGFONTA* face)
{
    EndComposition(TRUE);
    if (GetWidget() && GetFocus() != this)
        SetFocus();
    const LOGFONTA saved = m_caret.m_logFont;
    if (face) {
        LOGFONTA installed{};
        if (FindInstalledFont(face->lfFaceName, &installed)) {
            LOGFONTA font = m_caret.m_logFont;
            std::memcpy(font.lfFaceName, installed.lfFaceName, sizeof font.lfFaceName);
            font.lfCharSet = installed.lfCharSet;
            font.lfPitchAndFamily = installed.lfPitchAndFamily;
            font.lfWeight = 400;
            font.lfItalic = 0;
            font.lfUnderline = 0;
            font.lfStrikeOut = 0;
            m_caret.m_logFont = font;
        }
    }
    EditStep([this, unit](CEditNode* holder, CEditUndoRecord* undo) {
        return holder->InsertChar(&m_caret, CStringW(std::u16string(1, unit).c_str()), undo);
    });
    m_caret.m_logFont = saved;
    return 0;
}

void CMiniEditWnd::PushUndo(CEditUndoRecord* record) { m_history.PushUndoRecord(record); }

void CMiniEditWnd::ClearUndo() { m_history.ClearUndoHistory(&m_root, nullptr); }

void CMiniEditWnd::Undo() { ReplayStep(TRUE); }

void CMiniEditWnd::Redo() { ReplayStep(FALSE); }

void CMiniEditWnd::ReplayStep(BOOL undo)
{
    EndComposition(TRUE);
    try {
        CEditUndoRecord* step = undo ? m_history.NextUndoRecord() : m_history.NextRedoRecord();
        if (!step)
            return;
        CEditUndoReplay replay(m_history);
        const CEditUndoReplayResult result = undo ? replay.Undo(*step) : replay.Redo(*step);
        if (result.caretNode) {
            m_caret.ClearSelection();
            m_caret.PutBefore(result.caretNode);
        }
        m_root.SetDirtyAll(TRUE);
        Layout();
        UpdateCaret(TRUE);
        Repaint();
    } catch (...) {
    }
}
