#include "editor/CTovikView.h"
#include "editor/resources/ResourceIds.h"

#include "editor/CTovikDoc.h"
#include "editor/RectsOutside.h"
#include "editor/resources/ResourceIds.h"
#include "model/CDrawingResources.h"
#include "model/CEditContainer.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditPrint.h"
#include "model/CFontDefaults.h"
#include "model/CharClasses.h"
#include "model/ProgramFlags.h"
#include "platform/Imm.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

IMPLEMENT_DYNCREATE(CTovikView, CView)

namespace {

constexpr int kHundredthsPerInch = 2540;
constexpr UINT kZoomComboId = 32779;
constexpr UINT kZoomComboEnter = 13; // Enter in the zoom combo, from the tool bar
constexpr UINT kPagePaneId = 59143;
constexpr int kLayoutDpi = 96;
// Room above and below a paragraph's boxes that its decorations (numbered
// underlines, ruby, borders) may draw into.
constexpr LONG kDecorationSlack = 500;
// Room above and below a character's box that its glyph may draw into: a
// paint (a band of one) draws the characters whose boxes come this near.
constexpr LONG kGlyphSlack = 200;
// Posted after a layout that left paragraphs to be placed later.
constexpr UINT kMsgPlaceDeferred = WM_USER + 0x120;
// Posted by the first paint after an open: the heap room of the open goes
// once the worksheet is on the screen.
constexpr UINT kMsgEndOpenBurst = WM_USER + 0x121;
// Posted by the first paint after a long piece of work: the window answers
// again once the loop has done what the work posted before that paint.
constexpr UINT kMsgEndBusy = WM_USER + 0x122;

const char* const kBitmapFailed =
    "描画用ビットマップの作成に失敗しました。\n\nディスプレイの解像度または色数を減らして下さい。";

constexpr DWORD kKindBitCharacter = kKindFlagTextLeaf;
constexpr DWORD kKindBitsFormatSource = 0x22000000;
constexpr DWORD kKindKanbunBlock = 0xa0001011;

BOOL IsVisibleCharacter(const CEditNode* node)
{
    if (!node)
        return FALSE;
    const DWORD kind = node->m_nKind;
    return (kind & kKindFlagEditNode) && !(kind & kKindFlagLineEnd) && node->IsCaretStop() &&
           (kind & kKindBitCharacter);
}

CEditNode* PrevEditSibling(const CEditNode* node)
{
    CQVXMLNode* prev = node ? node->GetPrevSibling() : nullptr;
    return prev ? prev->AsEditNode() : nullptr;
}

// The bounds of a node's layout boxes (a container's boxes, else the node's
// own box), document units; empty when it has none.
RECT NodeBounds(const CEditNode& node)
{
    RECT bounds{};
    bool any = false;
    auto add = [&](const RECT& r) {
        if (r.right <= r.left && r.bottom <= r.top)
            return;
        if (!any)
            bounds = r;
        else {
            bounds.left = std::min(bounds.left, r.left);
            bounds.top = std::min(bounds.top, r.top);
            bounds.right = std::max(bounds.right, r.right);
            bounds.bottom = std::max(bounds.bottom, r.bottom);
        }
        any = true;
    };
    if (const CEditContainer* container = node.AsEditContainer()) {
        for (int i = 0; i < container->GetBoxCount(); ++i) {
            if (const CEditBox* box = container->GetBox(i))
                add(box->BoxRect());
        }
    }
    if (!any)
        add(node.CanvasBox());
    return bounds;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

CTovikView::CTovikView() : m_deskBrush(kDeskColor)
{
    m_nameBoxTracker.m_nStyle |= kViewTrackerStyle;
    MapCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    MapCommand(ID_EDIT_REDO, [this] { OnEditRedo(); });
    MapUpdate(ID_EDIT_UNDO, [](CCmdUI* cmdUI) { cmdUI->Enable(TRUE); });
    MapUpdate(ID_EDIT_REDO, [](CCmdUI* cmdUI) { cmdUI->Enable(TRUE); });
    MapCommand(ID_FILE_PRINT, [this] { OnFilePrintCommand(FALSE); });
    MapCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintCommand(TRUE); });
    MapCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreviewCommand(); });
    MapControl(kZoomComboId, CBN_SELCHANGE, [this] { OnZoomComboChange(); });
    MapCommand(ID_ZOOM_DIALOG, [this] { OnZoomDialog(); });
    MapNotify(kZoomComboId, kZoomComboEnter, [this](NMHDR*, LRESULT*) { OnZoomComboChange(); });
    MapUpdate(kPagePaneId, [this](CCmdUI* cmdUI) { OnUpdatePagePane(cmdUI); });
    MapCommand(ID_EDIT_CLEAR, [this] { OnEditClear(); });
    MapCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    MapCommand(ID_EDIT_CUT, [this] { OnEditCut(); });
    MapCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    MapCommand(ID_COPY_PLAIN_TEXT, [this] { OnCopyPlainText(); });
    MapCommand(ID_COPY_OBJECT, [this] { OnCopyObject(); });
    for (UINT id : {ID_EDIT_COPY, ID_EDIT_CUT, ID_COPY_PLAIN_TEXT, ID_COPY_OBJECT})
        MapUpdate(id, [this](CCmdUI* cmdUI) { cmdUI->Enable(m_caret.m_pAnchor != nullptr); });
    MapUpdate(ID_EDIT_PASTE, [](CCmdUI*) {});
    MapCommand(ID_EDIT_NAME_BOX, [this] { OnEditNameBox(); });
    MapUpdate(ID_EDIT_NAME_BOX, [](CCmdUI* cmdUI) { cmdUI->Enable(TRUE); });
    // No object server exists here: nothing to insert an object from.
    for (UINT id : {UINT(ID_INSERT_OBJECT), UINT(ID_INSERT_OBJECT_FLOAT)})
        MapUpdate(id, [](CCmdUI* cmdUI) { cmdUI->Enable(FALSE); });
    MapUpdate(ID_EDIT_CLEAR, [this](CCmdUI* cmdUI) { cmdUI->Enable(m_caret.GetNode() != nullptr); });
    MapMessage(WM_PALETTE_CHAR, [this](WPARAM unit, LPARAM font) { return InsertPaletteChar(unit, font); });
    MapMessage(kMsgPlaceDeferred, [this](WPARAM, LPARAM) {
        m_bDeferredPlacementPosted = FALSE;
        if (CEditPrint* root = GetRoot())
            root->LeaveMovesWaiting();
        return LRESULT(0);
    });
    MapMessage(kMsgEndBusy, [this](WPARAM, LPARAM) {
        m_bBusyEndPosted = FALSE;
        EndBusyCursor();
        return LRESULT(0);
    });
    MapMessage(kMsgEndOpenBurst, [this](WPARAM, LPARAM) {
        m_bOpenBurstEndPosted = FALSE;
        if (CTovikDoc* document = GetDocument())
            document->EndOpenBurst();
        return LRESULT(0);
    });
    MapQuestionCommands();
    MapAnswerCommands();
    MapFormatCommands();
    MapSmallCommands();
    MapDialogCommands();
    MapKanbunCommands();
    MapResearchCommands();
    m_mapper.SetVertical(FALSE);
    m_mapper.SetOrigin(0, 0);
    m_mapper.SetResolution(CEditMapper::kDefaultDpi, CEditMapper::kDefaultDpi, CEditMapper::kDefaultZoom);
    CreateOffscreenBitmap();
}

// A view that goes before its busy cursor ended gives the pointer back.
CTovikView::~CTovikView() { EndBusyCursor(); }

CTovikDoc* CTovikView::GetDocument() const
{
    return m_pTovikDoc ? m_pTovikDoc : dynamic_cast<CTovikDoc*>(m_pDocument);
}

CEditUndoHistory* CTovikView::GetUndoHistory() const
{
    CTovikDoc* document = GetDocument();
    return document ? &document->GetUndoHistory() : m_pStandaloneHistory;
}

CEditPrint* CTovikView::GetRoot() const
{
    const CTovikDoc* document = GetDocument();
    CEditPrint* root = document ? document->GetPrint() : m_pStandaloneRoot;
    return root && root->m_nKind == kKindEditPrint ? root : nullptr;
}

void CTovikView::CreateOffscreenBitmap()
{
    const SIZE wanted = OffscreenBitmapSizeFor(0, 0);
    if (!MakeOffscreenBitmap(wanted.cx, wanted.cy))
        AfxMessageBox(kBitmapFailed);
}

// The bitmap is a band of the client area: as wide as the view, kBandRows
// high. A paint draws its region band by band, each band copied to the
// window as it is done; a bitmap the height of the view held megabytes of
// pixels the window's own buffer already holds, for no paint is seen
// before it is copied. The width grows in steps as the view grows and is
// kept when the view shrinks, so a window dragged wider does not make one
// on every move.
SIZE CTovikView::OffscreenBitmapSizeFor(int width, int height) const
{
    constexpr int kStep = 128;
    RECT client{};
    GetClientRect(&client);
    const LONG atLeast = std::max<LONG>({client.right - client.left, LONG(width), 1});
    (void)height;
    return SIZE{(atLeast + kStep - 1) / kStep * kStep, kBandRows};
}

BOOL CTovikView::MakeOffscreenBitmap(int width, int height)
{
    m_bitmap.DeleteObject();
    m_nBitmapWidth = m_nBitmapHeight = 0;
    HDC screen = ::GetDC(nullptr);
    if (!screen)
        return FALSE;
    if (m_bitmap.CreateCompatibleBitmap(screen, width, height)) {
        m_nBitmapWidth = width;
        m_nBitmapHeight = height;
    }
    ::ReleaseDC(nullptr, screen);
    return m_bitmap.GetSafeHandle() != nullptr;
}

BOOL CTovikView::CoverClientWithBitmap()
{
    const SIZE wanted = OffscreenBitmapSizeFor(m_nBitmapWidth, m_nBitmapHeight);
    if (m_bitmap.GetSafeHandle() && wanted.cx == m_nBitmapWidth && wanted.cy == m_nBitmapHeight)
        return TRUE;
    return MakeOffscreenBitmap(wanted.cx, wanted.cy);
}

void CTovikView::OnDisplayChange(UINT bitsPerPixel, int width, int height)
{
    CView::OnDisplayChange(bitsPerPixel, width, height);
    CreateOffscreenBitmap();
}

BOOL CTovikView::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    try {
        if (window == this && hitTest == HTCLIENT) {
            HCURSOR cursor = m_mapper.IsVertical() ? AfxLoadCursor(IDC_VERTICAL_TEXT) : LoadCursor(nullptr, IDC_IBEAM);
            vako::ui::SetWindowCursor(this, cursor);
            return TRUE;
        }
    } catch (...) {
    }
    // Default processing: the window's own cursor, the arrow.
    vako::ui::SetWindowCursor(this, LoadCursor(nullptr, IDC_ARROW));
    return CView::OnSetCursor(window, hitTest, message);
}

// ---- Window -----------------------------------------------------------------

BOOL CTovikView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_HSCROLL | WS_VSCROLL;
    return CView::PreCreateWindow(cs);
}

void CTovikView::OnSize(UINT, int cx, int cy)
{
    if (!CoverClientWithBitmap())
        AfxMessageBox(kBitmapFailed);
    SIZE size{cx, cy};
    UpdateScrollBars(&size);
}

void CTovikView::OnSetFocus(CWnd*)
{
    UpdateCaret();
    Default();
}

void CTovikView::OnKillFocus(CWnd*)
{
    Default();
    DestroyCaret();
    m_bSystemCaretShown = FALSE;
}

void CTovikView::OnDestroy()
{
    // The rest of a layout cut short is laid out while the view can.
    KillTimer(kFinishLayoutTimer);
    if (CEditPrint* root = GetRoot(); root && root == m_pResumedRoot) {
        root->FinishPendingLayout();
        root->SetLayoutResumer(nullptr);
    }
    m_pResumedRoot = nullptr;
    EndBusyCursor();
    CView::OnDestroy();
}

// A pause after the edits: the layout below the pages in view is finished,
// and the page count and the scroll bars show the whole document again.
void CTovikView::OnTimer(UINT_PTR id)
{
    if (id != kFinishLayoutTimer) {
        CView::OnTimer(id);
        return;
    }
    KillTimer(kFinishLayoutTimer);
    CEditPrint* root = GetRoot();
    if (!root)
        return;
    const LONG pagesBefore = root->GetPageCountSoFar();
    // The rest of a long worksheet may take a moment: the pointer says so
    // while it is laid out.
    BeginWaitCursor();
    root->FinishPendingLayout();
    EndWaitCursor();
    UpdateScrollBars();
    if (root->GetPageCountSoFar() != pagesBefore)
        Invalidate();
}

int CTovikView::ClientWidth() const
{
    RECT client{};
    GetClientRect(&client);
    return client.right - client.left;
}

// ---- Coordinates ---------------------------------------------------------------

void CTovikView::DocToClient(LPPOINT point) const
{
    m_mapper.LPtoDP(point);
    if (m_mapper.IsVertical())
        point->x += ClientWidth();
}

void CTovikView::DocRectToClient(LPRECT rect) const
{
    m_mapper.LRectToDRect(rect);
    if (m_mapper.IsVertical()) {
        const int width = ClientWidth();
        rect->left += width;
        rect->right += width;
    }
}

void CTovikView::ClientToDoc(LPPOINT point) const
{
    if (m_mapper.IsVertical()) {
        point->x += m_ptScreenOrigin.x;
        point->y += m_ptScreenOrigin.y;
    }
    m_mapper.DPtoLP(point);
}

void CTovikView::ClientRectToDoc(LPRECT rect) const
{
    POINT a{rect->left, rect->top};
    POINT b{rect->right, rect->bottom};
    ClientToDoc(&a);
    ClientToDoc(&b);
    *rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// ---- Mapping of device contexts -------------------------------------------------

void CTovikView::SetupMapping(CDC* dc) const
{
    const int extent = MulDiv(kHundredthsPerInch, 100, m_mapper.GetZoom());
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetViewportExt(m_mapper.GetDpiX(), m_mapper.GetDpiY());
    dc->SetWindowExt(extent, extent);
}

void CTovikView::SetScreenOrigin(CDC* dc)
{
    dc->SetMapMode(MM_TEXT);
    m_ptScreenOrigin = POINT{m_mapper.IsVertical() ? -ClientWidth() : 0, 0};
    dc->SetWindowOrg(m_ptScreenOrigin.x, m_ptScreenOrigin.y);
}

void CTovikView::OnPrepareDC(CDC* dc, CPrintInfo* info)
{
    SetupMapping(dc);
    if (!info && !dc->IsPrinting())
        SetScreenOrigin(dc);
}

// ---- State ---------------------------------------------------------------------

SIZE CTovikView::GetPageSize() const
{
    const CEditPrint* root = GetRoot();
    return root ? root->GetPageSize() : SIZE{0, 0};
}

RECT CTovikView::GetPageMargins() const
{
    const CEditPrint* root = GetRoot();
    return root ? root->GetMargins() : RECT{};
}

void CTovikView::ResetEditState()
{
    m_ptScreenOrigin = POINT{0, 0};
    const CEditPrint* root = GetRoot();
    const BOOL vertical = root ? IsVerticalWriting() : DefaultWritingMode() != 0;
    m_mapper.SetVertical(vertical);
    m_mapper.SetZoom(DefaultZoom());
    m_mapper.Attach(nullptr);

    // The program's default text face follows the writing direction: the
    // "@" face turns the glyphs for vertical writing.
    LOGFONTA text = GetDefaultTextFont(vertical);
    const bool atFace = text.lfFaceName[0] == '@';
    if (vertical != atFace) {
        char face[LF_FACESIZE] = {};
        if (vertical)
            std::snprintf(face, sizeof(face), "@%.*s", static_cast<int>(sizeof(face)) - 2, text.lfFaceName);
        else
            std::snprintf(face, sizeof(face), "%s", text.lfFaceName + 1);
        std::memcpy(text.lfFaceName, face, sizeof(face));
        GetFontDefaults().SetDefaultTextFont(text, vertical);
    }

    m_pSelection = nullptr;
    m_bLeadBytePending = FALSE;
    m_nLeadByte = 0;
    m_defaultTextFont = GetDefaultTextFont(vertical);
    m_defaultTextFont.lfHeight = -std::abs(GetDefaultTextSize());
    m_defaultTextFont.lfWidth = 0;
    m_defaultMathFont = GetDefaultMathLetterFont();
    m_defaultMathFont.lfHeight = -std::abs(GetDefaultMathLetterSize());
    m_defaultMathFont.lfWidth = 0;
    const int border = std::max(GetSystemMetrics(SM_CXBORDER), 1);
    m_rcCaret = RECT{0, 0, border, 10 * border};
    m_ptImeAnchor = POINT{0, 0};
    // A tree put in place of the one the composition stood in.
    m_compositionRun.Forget();
    m_bVerticalMove = FALSE;
    m_nRememberedX = 0;
    m_viewMode = CEditViewMode{};
    m_caret.Reset();
    m_caret.m_logFont = m_defaultTextFont;
    m_savedCaret.Reset();
    m_pFieldParagraph = nullptr;
    m_fieldParagraphs.RemoveAll();
    m_pPicture = nullptr;
    m_bFreshDrag = FALSE;
    m_ptDragStart = POINT{};
    m_bFirstDrag = TRUE;
    m_bExtendDrag = FALSE;
    m_ptAnchor = POINT{};
    m_pLastDragNode = nullptr;
    m_mapper.SetOrigin(0, 0);
}

void CTovikView::OnInitialUpdate()
{
    if (!m_pTovikDoc)
        m_pTovikDoc = dynamic_cast<CTovikDoc*>(m_pDocument);
    ResetEditState();
    EnableInputMethod(TRUE);
    if (GetWidget())
        CheckInputMethod();
    // Every paint covers each pixel it is asked for (OnPaint): the toolkit
    // need not clear them first.
    vako::ui::SetOpaquePainting(this, TRUE);
    CEditPrint* root = GetRoot();
    if (!root) {
        if (CTovikDoc* document = GetDocument())
            document->EndOpenBurst();
        return;
    }
    // A long worksheet takes a while to lay out and show: the pointer says
    // so until the window answers.
    ShowBusyUntilAnswered();
    CEditNode* first = root->GetEditChild(0);
    if (CEditNode* caretNode = first ? first->GetEditChild(0) : nullptr)
        m_caret.PutBefore(caretNode);
    m_mapper.SetOrigin(0, 0);
    LayoutDocument();
    // Giving the open's heap room back to the system takes several
    // milliseconds of the kernel's: with a window it waits for the first
    // paint (OnPaint), without one nothing is waited for.
    if (CTovikDoc* document = GetDocument(); document && !GetWidget())
        document->EndOpenBurst();
    UpdateScrollBars();
    ShowZoomInCombo(m_mapper.GetZoom());
    NotifyWritingDirection();
    m_pSelection = nullptr;
    Invalidate();
}

// ---- Layout ----------------------------------------------------------------------

void CTovikView::LayoutDocument(CDC* dc)
{
    const bool layoutOnScreen = dc == nullptr;
    if (!dc) {
        if (!m_layoutDC) {
            auto memory = std::make_unique<CDC>();
            if (!memory->CreateCompatibleDC(nullptr))
                return;
            m_layoutDC = std::move(memory);
        }
        dc = m_layoutDC.get();
        SetupMapping(dc);
    }
    CEditPrint* root = GetRoot();
    if (!root)
        return;
    ++m_nLayoutCount;
    try {
        MirrorEditedNameBox();
        CEditLayoutParams record;
        const int mode = dc->GetMapMode();
        const CSize windowExt = dc->GetWindowExt();
        const CSize viewportExt = dc->GetViewportExt();
        const CPoint windowOrg = dc->GetWindowOrg();
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(kHundredthsPerInch, kHundredthsPerInch);
        dc->SetViewportExt(kLayoutDpi, kLayoutDpi);
        dc->SetWindowOrg(0, 0);
        // On the screen only the pages in view are placed at once; the rest
        // follows when the event loop is idle (or sooner, when needed). The
        // measure and the dealing stop below them; the rest is laid out when
        // something reads it, or after a pause (see OnTimer).
        const bool screen = layoutOnScreen && GetWidget();
        if (screen) {
            const auto [first, last] = PagesNear(ShownDocRect());
            root->DeferPlacementOutside(std::max(first, LONG(1)), std::max(last, LONG(1)));
            if (m_pResumedRoot != root) {
                m_pResumedRoot = root;
                std::weak_ptr<CTovikView*> self = m_pSelf;
                root->SetLayoutResumer([self] {
                    if (const auto view = self.lock())
                        (*view)->LayoutDocument();
                });
            }
        }
        root->Measure(dc, &m_mapper, &record);
        dc->SetMapMode(mode);
        if (mode == MM_ANISOTROPIC) {
            dc->SetWindowExt(windowExt);
            dc->SetViewportExt(viewportExt);
        }
        dc->SetWindowOrg(windowOrg);
        CEditLayoutParams place;
        place.m_nPage = 1;
        root->Place(&place, m_mapper.IsVertical());
        root->DeferPlacementOutside(0, 0);
        if (root->HasDeferredPlacement() && !m_bDeferredPlacementPosted)
            m_bDeferredPlacementPosted = PostMessage(kMsgPlaceDeferred);
        if (root->HasPendingLayout())
            SetTimer(kFinishLayoutTimer, kFinishLayoutDelayMs);
    } catch (...) {
        // A node that cannot be laid out leaves the rest as it was.
        root->DeferPlacementOutside(0, 0);
    }
}

void CTovikView::PlaceDeferredNodes()
{
    if (CEditPrint* root = GetRoot(); root && (root->HasDeferredPlacement() || root->HasUnplacedMoves()))
        root->PlaceAllDeferred();
}

void CTovikView::PlaceDeferredNear(const CEditNode* node)
{
    if (CEditPrint* root = GetRoot(); root && node && (root->HasDeferredPlacement() || root->HasUnplacedMoves()))
        root->PlaceDeferredNear(node);
}

void CTovikView::PlaceDeferredHolding(const CEditNode* node)
{
    if (CEditPrint* root = GetRoot(); root && node && (root->HasDeferredPlacement() || root->HasUnplacedMoves()))
        root->PlaceDeferredHolding(node);
}

// ---- Painting ----------------------------------------------------------------------

void CTovikView::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    RECT clip = dc.m_rcPaint;
    clip.left = std::max(clip.left, client.left);
    clip.top = std::max(clip.top, client.top);
    clip.right = std::min(clip.right, client.right);
    clip.bottom = std::min(clip.bottom, client.bottom);
    m_rcLastPaint = clip;
    if (clip.right <= clip.left || clip.bottom <= clip.top)
        return;
    try {
        bool drawn = false;
        // A paint before the view's size is known still finds the bitmap
        // covering it; a failure was told when the view was sized.
        if (CoverClientWithBitmap()) {
            CDC memory;
            if (memory.CreateCompatibleDC(&dc)) {
                drawn = true;
                CBitmap* previous = memory.SelectObject(&m_bitmap);
                for (LONG top = clip.top; top < clip.bottom; top += m_nBitmapHeight)
                    PaintBand(dc, memory, RECT{clip.left, top, clip.right, std::min(clip.bottom, top + m_nBitmapHeight)});
                memory.SelectObject(previous);
                memory.DeleteDC();
            }
        }
        // The window is painted opaque: without the bitmap it shows the desk.
        if (!drawn)
            dc.FillRect(&clip, &m_deskBrush);
        DrawTrackers(&dc);
    } catch (...) {
        m_bPainting = FALSE;
    }
    PlaceCaret(FALSE);
    if (CTovikDoc* document = GetDocument(); document && document->HoldsOpenBurst() && !m_bOpenBurstEndPosted)
        m_bOpenBurstEndPosted = PostMessage(kMsgEndOpenBurst);
    // What the work posted before this paint (the placing left for later)
    // runs before the busy cursor goes; a window that cannot post ends it
    // now.
    if (m_bBusyCursor && !m_bBusyEndPosted) {
        m_bBusyEndPosted = PostMessage(kMsgEndBusy);
        if (!m_bBusyEndPosted)
            EndBusyCursor();
    }
}

// One band of a paint (client coordinates, at most the bitmap's height):
// drawn into the bitmap's rows from the top, then copied to the window.
// Only what was drawn goes to the window, in both writing directions: the
// rest of the bitmap may be stale.
void CTovikView::PaintBand(CDC& window, CDC& memory, const RECT& band)
{
    m_rcPaintClip = band;
    m_bPainting = TRUE;
    OnPrepareDC(&memory, nullptr);
    // The band's first row is the bitmap's first.
    memory.SetWindowOrg(m_ptScreenOrigin.x, m_ptScreenOrigin.y + band.top);
    FillDeskAroundPages(&memory, band);
    OnDraw(&memory);
    m_bPainting = FALSE;
    DrawCompositionMarks(memory, band);
    window.BitBlt(band.left, band.top, band.right - band.left, band.bottom - band.top, &memory,
                  band.left + m_ptScreenOrigin.x, band.top + m_ptScreenOrigin.y, SRCCOPY);
}

void CTovikView::ShowBusyUntilAnswered()
{
    // Without a window no paint comes to end it.
    if (m_bBusyCursor || !GetWidget())
        return;
    BeginWaitCursor();
    m_bBusyCursor = TRUE;
    // A work that changes nothing on the screen still gets the paint that
    // ends it: one pixel.
    const RECT pixel{0, 0, 1, 1};
    InvalidateRect(&pixel, FALSE);
}

void CTovikView::EndBusyCursor()
{
    if (!m_bBusyCursor)
        return;
    m_bBusyCursor = FALSE;
    EndWaitCursor();
}

void CTovikView::DrawTrackers(CDC* dc)
{
    // A paint while the tracker tracks (its loop lets the window paint)
    // leaves the rectangle being tracked as it is.
    auto frame = [this, dc](CRectTracker& tracker, const CEditNode* node) {
        PlaceDeferredHolding(node);
        RECT box = node->CanvasBox();
        DocRectToClient(&box);
        const CRect tracked = tracker.m_rect;
        tracker.m_rect = box;
        tracker.Draw(dc);
        tracker.m_rect = tracked;
    };
    switch (m_viewMode.mode) {
    case kModeNormal:
        if (const CEditNode* node = m_caret.GetNode(); node && node->m_nKind == kKindEditObject)
            frame(m_objectTracker, node);
        break;
    case kModePicture:
        if (m_pPicture)
            frame(m_pictureTracker, m_pPicture);
        break;
    case kModeFieldWidth:
        if (m_pFieldParagraph) {
            frame(m_fieldTracker, m_pFieldParagraph);
            for (POSITION pos = m_fieldParagraphs.GetHeadPosition(); pos;) {
                auto* paragraph = static_cast<CEditNode*>(m_fieldParagraphs.GetNext(pos));
                if (!paragraph || paragraph == m_pFieldParagraph)
                    continue;
                PlaceDeferredHolding(paragraph);
                RECT box = paragraph->CanvasBox();
                DocRectToClient(&box);
                const POINT corners[8] = {{box.left, box.top},
                                          {(box.left + box.right) / 2, box.top},
                                          {box.right, box.top},
                                          {box.right, (box.top + box.bottom) / 2},
                                          {box.right, box.bottom},
                                          {(box.left + box.right) / 2, box.bottom},
                                          {box.left, box.bottom},
                                          {box.left, (box.top + box.bottom) / 2}};
                for (const POINT& p : corners)
                    dc->PatBlt(p.x - 2, p.y - 2, 5, 5, DSTINVERT);
            }
        }
        break;
    case kModeNameBox:
        if (m_viewMode.nameBox)
            frame(m_nameBoxTracker, m_viewMode.nameBox);
        break;
    default:
        break;
    }
}

RECT CTovikView::ClipBoxInDoc(const RECT& clientClip) const
{
    RECT doc = clientClip;
    ClientRectToDoc(&doc);
    return doc;
}

std::vector<RECT> CTovikView::PageRectsNear(const RECT& clipDoc) const
{
    std::vector<RECT> pages;
    const CEditPrint* root = GetRoot();
    if (!root)
        return pages;
    const SIZE page = root->GetPageSize();
    for (LONG i = 1; i <= root->GetPageCountSoFar(); ++i) {
        RECT rect{root->m_nHorizontalPageGap, (i - 1) * page.cy + i * root->m_nVerticalPageGap, 0, 0};
        rect.right = rect.left + page.cx;
        rect.bottom = rect.top + page.cy;
        if (rect.bottom < clipDoc.top || rect.top > clipDoc.bottom)
            continue;
        m_mapper.LRectToDRect(&rect);
        pages.push_back(rect);
    }
    return pages;
}

void CTovikView::DrawPages(CDC* dc, const RECT& clipDoc)
{
    for (const RECT& rect : PageRectsNear(clipDoc))
        dc->FillSolidRect(&rect, RGB(0xFF, 0xFF, 0xFF));
}

// The pages are filled white over whatever lies beneath them: the desk is
// filled only around them, so that no pixel is filled twice. dc is
// prepared; clip is in client coordinates.
void CTovikView::FillDeskAroundPages(CDC* dc, const RECT& clip)
{
    const RECT area{clip.left + m_ptScreenOrigin.x, clip.top + m_ptScreenOrigin.y, clip.right + m_ptScreenOrigin.x,
                    clip.bottom + m_ptScreenOrigin.y};
    std::vector<RECT> pages;
    if (GetRoot())
        pages = PageRectsNear(ClipBoxInDoc(clip));
    for (const RECT& gap : vako::RectsOutside(area, pages))
        dc->FillRect(&gap, &m_deskBrush);
}

void CTovikView::DrawVisibleNodes(CDC* dc, const RECT& clipDoc)
{
    CEditPrint* root = GetRoot();
    // Lines run along the document's x in both writing directions; margin
    // labels stand beside their lines, so only the extent across the lines
    // decides whether a paragraph can meet the clip box.
    auto meets = [&clipDoc](const CEditNode& node) {
        const RECT bounds = NodeBounds(node);
        if (bounds.right <= bounds.left && bounds.bottom <= bounds.top)
            return true;
        return bounds.bottom + kDecorationSlack >= clipDoc.top && bounds.top - kDecorationSlack <= clipDoc.bottom;
    };
    // A box not placed on its own page has no place to be drawn at.
    for (CEditNode* box : root->PlacedNameBoxes()) {
        if (meets(*box)) {
            CEditLayoutParams record;
            box->Draw(dc, &m_mapper, &record);
        }
    }
    // On screen a paragraph draws only the characters of its lines near the
    // clip box (its decorations, drawn apart, all); a print draws each
    // page's whole.
    const RECT shown{clipDoc.left, clipDoc.top - kGlyphSlack, clipDoc.right, clipDoc.bottom + kGlyphSlack};
    const auto [first, last] = ChildrenNear(clipDoc);
    for (int i = first; i <= last; ++i) {
        CEditNode* child = root->GetEditChild(i);
        if (child && meets(*child)) {
            CEditLayoutParams record;
            if (!dc->IsPrinting())
                record.m_pShownArea = &shown;
            child->Draw(dc, &m_mapper, &record);
        }
    }
}

RECT CTovikView::ShownDocRect() const
{
    // From the client width now (the screen origin is recorded only when a
    // paint prepares its context).
    RECT client{};
    GetClientRect(&client);
    const LONG shift = m_mapper.IsVertical() ? -(client.right - client.left) : 0;
    POINT a{client.left + shift, client.top};
    POINT b{client.right + shift, client.bottom};
    m_mapper.DPtoLP(&a);
    m_mapper.DPtoLP(&b);
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

std::pair<LONG, LONG> CTovikView::PagesNear(const RECT& area) const
{
    const CEditPrint* root = GetRoot();
    if (!root)
        return {0, -1};
    const LONGLONG step = LONGLONG(root->GetPageSize().cy) + root->m_nVerticalPageGap;
    if (step <= 0)
        return {1, CEditPrint::kMaxPages};
    // Page k spans from (k - 1) x step + gap to k x step: it meets the area
    // when k x step >= top and (k - 1) x step + gap <= bottom.
    auto floorDiv = [step](LONGLONG a) { return a >= 0 ? a / step : -((-a + step - 1) / step); };
    const LONGLONG top = LONGLONG(area.top) - kDecorationSlack;
    const LONGLONG bottom = LONGLONG(area.bottom) + kDecorationSlack;
    const LONGLONG first = std::max<LONGLONG>(1, -floorDiv(-top));
    const LONGLONG last = std::max<LONGLONG>(0, floorDiv(bottom - root->m_nVerticalPageGap) + 1);
    return {static_cast<LONG>(std::min<LONGLONG>(first, CEditPrint::kMaxPages)),
            static_cast<LONG>(std::min<LONGLONG>(last, CEditPrint::kMaxPages))};
}

std::pair<int, int> CTovikView::ChildrenNear(const RECT& area) const
{
    const CEditPrint* root = GetRoot();
    int first = std::numeric_limits<int>::max();
    int last = -1;
    if (!root)
        return {first, last};
    const auto [firstPage, lastPage] = PagesNear(area);
    for (LONG page = firstPage; page <= std::min(lastPage, root->GetPageCountSoFar()); ++page) {
        const auto [from, to] = root->GetChildRangeOfPage(page);
        first = std::min(first, from);
        last = std::max(last, to);
    }
    return {first, last};
}

void CTovikView::OnDraw(CDC* dc)
{
    CEditPrint* root = GetRoot();
    if (!root)
        return;
    RECT clientClip{};
    if (m_bPainting) {
        clientClip = m_rcPaintClip;
    } else {
        GetClientRect(&clientClip);
        if (clientClip.right <= clientClip.left || clientClip.bottom <= clientClip.top)
            clientClip = RECT{0, 0, m_nBitmapWidth, m_nBitmapHeight};
    }
    if (clientClip.right <= clientClip.left || clientClip.bottom <= clientClip.top)
        return;
    // Outside a window (no client area) the whole canvas is drawn.
    RECT clipDoc = ClipBoxInDoc(clientClip);
    if (!GetWidget()) {
        const SIZE canvas = root->GetCanvasSize();
        clipDoc = RECT{0, 0, canvas.cx, canvas.cy};
    }
    try {
        if (root->HasDeferredPlacement() || root->HasUnplacedMoves()) {
            // A selection may reach paragraphs anywhere: all are placed.
            if (m_caret.m_pAnchor) {
                root->PlaceAllDeferred();
            } else {
                const auto [first, last] = PagesNear(clipDoc);
                root->PlaceDeferred(first, last);
            }
        }
        DrawPages(dc, clipDoc);
        DrawVisibleNodes(dc, clipDoc);
        if (dc->IsPrinting())
            return;
        if (m_caret.m_pAnchor && m_caret.GetNode())
            root->DrawSelection(dc, &m_mapper, &m_caret);
        DrawSelectionFrame(dc);
    } catch (...) {
        // Drawing ends silently.
    }
}

void CTovikView::DrawSelectionFrame(CDC* dc)
{
    const CEditNode* node = m_caret.GetNode();
    const CEditNode* parent = node ? node->GetEditParent() : nullptr;
    if (!parent || parent->m_nKind == kKindEditSentence || parent->m_nKind == kKindEditPrint)
        return;
    RECT box = parent->CanvasBox();
    m_mapper.LRectToDRect(&box);
    box.left -= 1;
    box.top -= 1;
    box.right += 2;
    box.bottom += 2;
    const int rop = dc->SetROP2(R2_XORPEN);
    CGdiObject* brush = dc->SelectStockObject(NULL_BRUSH);
    dc->FrameRect(&box, GetHalftoneBrush());
    if (brush)
        dc->SelectObject(brush);
    dc->SetROP2(rop);
}

void CTovikView::RedrawSelection()
{
    CEditPrint* root = GetRoot();
    if (!root || !m_caret.m_pAnchor || !m_caret.GetNode())
        return;
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    root->DrawSelection(&dc, &m_mapper, &m_caret);
}

// ---- Caret -------------------------------------------------------------------------

const CEditNode* CTovikView::FindFormatSource(const CEditNode* node, BOOL takeFormat, BOOL& useDefaultFont) const
{
    useDefaultFont = FALSE;
    const CEditNode* prev = PrevEditSibling(node);
    if (node->m_nKind & kKindBitCharacter) {
        if (IsVisibleCharacter(prev))
            return prev;
        const CEditNode* source = nullptr;
        for (const CEditNode* walk = prev; walk; walk = PrevEditSibling(walk)) {
            if ((walk->m_nKind & kKindBitCharacter) && walk->IsCaretStop()) {
                // Past what is not shown (a hidden points label at the end
                // of a heading), the character seen before the caret gives
                // the format; a line end there gives none of its own.
                if (IsVisibleCharacter(walk))
                    source = walk;
                break;
            }
            if (walk->m_nKind & (kKindBitCharacter | kKindBitsFormatSource)) {
                source = walk;
                break;
            }
        }
        if (!source)
            source = node;
        if (!takeFormat)
            return nullptr;
        if (source->m_nKind == kKindKanbunBlock) {
            useDefaultFont = TRUE;
            return nullptr;
        }
        return source;
    }
    if (IsVisibleCharacter(prev) || !takeFormat)
        return nullptr;
    for (const CEditNode* walk = prev; walk; walk = PrevEditSibling(walk)) {
        if (walk->m_nKind == kKindKanbunBlock) {
            CEditNode* kanji = const_cast<CEditNode*>(walk)->GetEditChild(1);
            return kanji ? kanji->FirstCaretLeaf() : nullptr;
        }
        if (walk->m_nKind & (kKindBitCharacter | kKindBitsFormatSource))
            return walk;
    }
    return nullptr;
}

int CTovikView::PlaceCaret(BOOL takeFormat)
{
    try {
        const CEditNode* node = m_caret.GetNode();
        if (!node)
            return 0;
        PlaceDeferredHolding(node);
        PlaceDeferredHolding(m_caret.m_pAnchor);
        const RECT& box = node->CanvasBox();
        m_rcCaret = RECT{box.left, box.top, box.right - box.left, box.bottom - box.top};
        // While a composition stands the input method's point stays at its
        // start, and the format stays the caret's own.
        const auto& composed = m_compositionRun.Characters();
        const RECT& start = composed.empty() ? box : composed.front()->CanvasBox();
        m_ptImeAnchor = POINT{start.left, start.top};
        if (m_compositionRun.Stands())
            takeFormat = FALSE;
        BOOL useDefaultFont = FALSE;
        const CEditNode* source = FindFormatSource(node, takeFormat, useDefaultFont);
        if (useDefaultFont)
            m_caret.m_logFont = GetDefaultTextFont(m_mapper.IsVertical());
        else if (source && takeFormat)
            m_caret.TakeTypingFormat(source->Format());
        return UpdateCaret();
    } catch (...) {
        return 0;
    }
}

int CTovikView::UpdateCaret()
{
    const int shown = ShowSystemCaret();
    UpdateImeWindow();
    return shown;
}

RECT CTovikView::SystemCaretRect() const
{
    POINT point{m_rcCaret.left, m_rcCaret.top};
    DocToClient(&point);
    SIZE size{m_rcCaret.right, m_rcCaret.bottom}; // width, height
    m_mapper.LSizeToDSize(&size);
    const int thickness = std::max(GetSystemMetrics(SM_CXEDGE), 1);
    if (m_mapper.IsVertical()) {
        // A horizontal bar as wide as the caret is tall, left of the point.
        const int width = size.cx;
        return RECT{point.x - width, point.y, point.x, point.y + thickness};
    }
    return RECT{point.x, point.y, point.x + thickness, point.y + size.cy};
}

int CTovikView::ShowSystemCaret()
{
    if (!m_bVerticalMove)
        m_nRememberedX = m_rcCaret.left;
    m_rcSystemCaret = SystemCaretRect();
    if (!GetWidget() || GetFocus() != this)
        return 1;
    const int width = m_rcSystemCaret.right - m_rcSystemCaret.left;
    const int height = m_rcSystemCaret.bottom - m_rcSystemCaret.top;
    // A caret that stays where it is keeps blinking undisturbed: placing it
    // from a paint must not schedule another paint.
    if (m_bSystemCaretShown && SameRect(m_rcShownCaret, m_rcSystemCaret))
        return 1;
    DestroyCaret();
    CreateSolidCaret(width, height);
    SetCaretPos(POINT{m_rcSystemCaret.left, m_rcSystemCaret.top});
    if (!m_bCaretHiddenForComposition)
        ShowCaret();
    m_bSystemCaretShown = TRUE;
    m_rcShownCaret = m_rcSystemCaret;
    return 1;
}

void CTovikView::FinishEdit(BOOL takeFormat)
{
    if (CTovikDoc* document = GetDocument())
        document->SetModifiedFlag(TRUE);
    if (CEditNode* node = m_caret.GetNode())
        node->MarkParagraphModified(TRUE);
    const ScreenState before = CaptureScreenState();
    LayoutAndInvalidate(before, {m_caret.GetNode()});
    PlaceCaret(takeFormat);
}

// ---- Update hints ---------------------------------------------------------------------

void CTovikView::OnUpdate(CView*, LPARAM hint, CObject* hintObject)
{
    try {
        auto* node = dynamic_cast<CEditNode*>(hintObject);
        switch (hint) {
        case kHintObjectFrame:
            if (node && node->m_nKind == kKindEditObject) {
                PlaceDeferredHolding(node);
                CRectTracker tracker;
                tracker.m_nStyle = kViewTrackerStyle;
                RECT box = node->CanvasBox();
                DocRectToClient(&box);
                tracker.m_rect = box;
                RECT area{};
                tracker.GetTrueRect(&area);
                InvalidateRect(&area);
            }
            break;
        case kHintReset:
            ResetEditState();
            break;
        case kHintNode:
            if (node) {
                PlaceDeferredHolding(node);
                InvalidateDocRect(node->CanvasBox());
            }
            break;
        case kHintLayout:
        case kHintLayout3:
        case kHintZoom:
            LayoutDocument();
            // A part hidden since (the answer display changed) gives the
            // caret up: what is typed next shows.
            if (m_caret.LeaveHiddenBlock())
                PlaceCaret(TRUE);
            UpdateScrollBars();
            Invalidate();
            break;
        default:
            break;
        }
    } catch (...) {
    }
}

// ---- Repainting what changed ------------------------------------------------------------

void CTovikView::InvalidateDocRect(RECT rect, int growLeftTop, int growRightBottom)
{
    if (!GetWidget())
        return;
    DocRectToClient(&rect);
    RECT client{};
    GetClientRect(&client);
    rect.left = std::max(rect.left - growLeftTop, client.left);
    rect.top = std::max(rect.top - growLeftTop, client.top);
    rect.right = std::min(rect.right + growRightBottom, client.right);
    rect.bottom = std::min(rect.bottom + growRightBottom, client.bottom);
    if (rect.left < rect.right && rect.top < rect.bottom)
        InvalidateRect(&rect, FALSE);
}

CTovikView::ScreenState CTovikView::CaptureScreenState() const
{
    ScreenState state = CaptureSelectionOnly();
    state.caret = m_rcShownCaret;
    state.caretShown = m_bSystemCaretShown;
    state.layout = SnapshotLayout();
    return state;
}

std::vector<CTovikView::ParagraphPlace> CTovikView::SnapshotLayout() const
{
    std::vector<ParagraphPlace> places;
    const CEditPrint* root = GetRoot();
    if (!root || !GetWidget())
        return places;
    const auto [first, last] = ChildrenNear(ShownDocRect());
    const CEditNode& layer = root->GetNameBoxLayer();
    places.reserve(size_t(std::max(last - first + 1, 0) + layer.GetChildCount()));
    for (int i = 0; i < layer.GetChildCount(); ++i) {
        if (const CEditNode* box = layer.GetEditChild(i))
            places.push_back(ParagraphPlace{box, -1, NodeBounds(*box), box->IsVisible() != FALSE,
                                            box->m_bDirty || box->IsChangedBelow()});
    }
    for (int i = first; i <= last; ++i) {
        if (const CEditNode* child = root->GetEditChild(i))
            places.push_back(ParagraphPlace{child, i, NodeBounds(*child), child->IsVisible() != FALSE, false});
    }
    return places;
}

void CTovikView::LayoutAndInvalidate(const ScreenState& before, const std::vector<CEditNode*>& touched)
{
    CEditPrint* root = GetRoot();
    if (!root)
        return;
    const LONG pagesBefore = root->GetPageCountSoFar();
    // The paragraphs (and name boxes) holding the named nodes are changed
    // whatever layout says.
    const CEditNode* layer = &root->GetNameBoxLayer();
    std::vector<const CEditNode*> holders;
    for (CEditNode* node : touched) {
        const CEditNode* top = node;
        while (top && top->GetEditParent() && top->GetEditParent() != root && top->GetEditParent() != layer)
            top = top->GetEditParent();
        if (top && (top->GetEditParent() == root || top->GetEditParent() == layer))
            holders.push_back(top);
    }
    const CPoint originBefore = m_mapper.GetOrigin();
    LayoutDocument();
    UpdateScrollBars();
    if (!GetWidget())
        return;
    // A desk grown or shrunk keeps the origin unless it now lies past the end.
    if (root->LastPlaceMovedAll() || m_mapper.GetOrigin() != originBefore) {
        Invalidate();
        return;
    }
    const std::vector<ParagraphPlace> after = SnapshotLayout();
    std::vector<int> placed = root->GetLastPlacedChildren();
    std::sort(placed.begin(), placed.end());
    const SIZE page = root->GetPageSize();
    const LONG across = page.cx + root->m_nHorizontalPageGap + 3000;
    // The whole width of the canvas: margin labels stand beside the lines.
    // The bands (document y, with the decorations' room) are marked once
    // each run of overlapping ones is joined: a key that moves the rest of
    // the window marks one area, not two per paragraph.
    std::vector<std::pair<LONG, LONG>> bands;
    auto band = [&bands](RECT bounds) {
        if (bounds.right <= bounds.left && bounds.bottom <= bounds.top)
            return;
        bands.emplace_back(bounds.top - kDecorationSlack, bounds.bottom + kDecorationSlack);
    };
    // Pages added or taken away at the end of the desk; the pages before
    // them stay where they lie.
    const LONG pagesAfter = root->GetPageCountSoFar();
    if (pagesAfter != pagesBefore) {
        const LONG firstChanged = std::min(pagesBefore, pagesAfter) + 1;
        const LONG lastChanged = std::max(pagesBefore, pagesAfter);
        const LONG gap = root->m_nVerticalPageGap;
        band(RECT{0, (firstChanged - 1) * page.cy + (firstChanged - 1) * gap, across,
                  lastChanged * page.cy + (lastChanged + 1) * gap});
    }
    std::unordered_map<const CEditNode*, const ParagraphPlace*> old;
    old.reserve(before.layout.size());
    for (const ParagraphPlace& place : before.layout)
        old.emplace(place.node, &place);
    for (const ParagraphPlace& place : after) {
        auto it = old.find(place.node);
        const bool held = std::find(holders.begin(), holders.end(), place.node) != holders.end();
        if (it == old.end()) {
            band(place.bounds);
            continue;
        }
        const ParagraphPlace& was = *it->second;
        const bool moved = place.index >= 0 && std::binary_search(placed.begin(), placed.end(), place.index);
        if (was.changed || moved || held || was.visible != place.visible || !SameRect(was.bounds, place.bounds)) {
            band(was.bounds);
            band(place.bounds);
        }
        old.erase(it);
    }
    for (const auto& [node, place] : old)
        band(place->bounds);
    std::sort(bands.begin(), bands.end());
    for (size_t i = 0; i < bands.size();) {
        auto [top, bottom] = bands[i];
        for (++i; i < bands.size() && bands[i].first <= bottom; ++i)
            bottom = std::max(bottom, bands[i].second);
        InvalidateDocRect(RECT{0, top, across, bottom}, 1, 2);
    }
    // The caret and the selection, before and after.
    if (before.caretShown) {
        RECT caret = before.caret;
        InvalidateRect(&caret, FALSE);
    }
    for (const RECT& box : before.selection)
        InvalidateDocRect(box);
    const ScreenState now = CaptureSelectionOnly();
    for (const RECT& box : now.selection)
        InvalidateDocRect(box);
}

CTovikView::ScreenState CTovikView::CaptureSelectionOnly() const
{
    ScreenState state;
    for (const CEditNode* node : m_caret.SelectedNodes())
        state.selection.push_back(node->CanvasBox());
    if (const CEditNode* node = m_caret.GetNode(); node && node->GetEditParent())
        state.selection.push_back(node->GetEditParent()->BoxRect());
    return state;
}

void CTovikView::TakeDefaultTextFont(const LOGFONTA& font, int size)
{
    for (LOGFONTA* target : {&m_defaultTextFont, &m_caret.m_logFont}) {
        target->lfCharSet = font.lfCharSet;
        target->lfOutPrecision = font.lfOutPrecision;
        target->lfClipPrecision = font.lfClipPrecision;
        target->lfQuality = font.lfQuality;
        target->lfPitchAndFamily = font.lfPitchAndFamily;
        std::memcpy(target->lfFaceName, font.lfFaceName, sizeof(target->lfFaceName));
        target->lfHeight = -std::abs(size);
        target->lfWidth = 0;
    }
}
