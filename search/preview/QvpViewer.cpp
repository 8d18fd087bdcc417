#include "search/preview/QvpViewer.h"

#include "platform/CDC.h"
#include "platform/CodePage.h"
#include "platform/Dib.h"
#include "platform/SharedLibrary.h"
#include "platform/ui/MessageBox.h"
#include "search/preview/PreviewResourceIds.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kLineStep = 20;
constexpr int kWheelDelta = 120;

// The library's entry: a packed device-independent bitmap of the print
// file (code page 932 path) that the caller frees with free(); null when
// no picture could be made.
using MakePreviewBitmapFunction = void* (*)(const char*);

vako::CSharedLibrary& PreviewLibrary()
{
    static vako::CSharedLibrary library;
    return library;
}
MakePreviewBitmapFunction s_entry = nullptr;

// The packed bitmap as a bitmap of the window layer; the block is freed.
std::unique_ptr<CBitmap> TakePackedBitmap(void* block)
{
    std::unique_ptr<CBitmap> bitmap;
    DibLayout layout;
    if (ParseDibHeader(block, sizeof(BITMAPINFOHEADER), layout)) {
        const size_t size = layout.bitsOffset + layout.rowBytes * size_t(layout.height);
        DibImage image;
        if (DecodePackedDib(block, size, image)) {
            bitmap = std::make_unique<CBitmap>();
            if (!bitmap->CreateBitmap(image.width, image.height, 1, 32, image.pixels.data()))
                bitmap.reset();
        }
    }
    std::free(block);
    return bitmap;
}

int Width(const RECT& rect) { return int(rect.right - rect.left); }
int Height(const RECT& rect) { return int(rect.bottom - rect.top); }

} // namespace

QvpViewer::QvpViewer() : m_scroll(this, kLineStep, kLineStep) {}

QvpViewer::~QvpViewer()
{
    if (GetSafeHwnd())
        DestroyWindow();
    FreePicture();
    if (m_usesLibrary)
        UnloadPreviewLibrary();
}

bool QvpViewer::IsLibraryLoaded() { return PreviewLibrary().IsLoaded(); }

BOOL QvpViewer::Create(UINT id, const RECT& rect, CWnd* parent)
{
    LoadPreviewLibrary();
    if (!CWnd::Create(nullptr, "QvpViewer", WS_CHILD | WS_TABSTOP | WS_HSCROLL | WS_VSCROLL, rect, parent,
                      id))
        return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

void QvpViewer::LoadPreviewLibrary()
{
    if (m_usesLibrary)
        return;
    ++s_useCount;
    vako::CSharedLibrary& library = PreviewLibrary();
    if (!library.IsLoaded()) {
        // Only a library named by an absolute folder is loaded, never one
        // found through the loader's search path.
        CString path = m_libraryFolder;
        if (!path.IsEmpty() && path[path.GetLength() - 1] != '/')
            path += "/";
        path += LibraryFileName();
        // The library draws through its own copy of the font and glyph
        // caches, which live as long as its image.
        const auto unload = vako::CSharedLibrary::Unload::KeepMapped;
        if (m_libraryFolder.IsEmpty() || !library.Load(AnsiToUtf8(path.str()), unload)) {
            const std::string why = library.Error().empty() ? AnsiToUtf8(path.str()) : library.Error();
            vako::ui::ShowMessageBox(Utf8ToAnsiPath(why).c_str(), "Error", MB_ICONINFORMATION);
            --s_useCount;
            throw QvpViewerException(0);
        }
        s_entry = reinterpret_cast<MakePreviewBitmapFunction>(library.Symbol("MakePreviewBitmap"));
        if (!s_entry) {
            --s_useCount;
            library.Free();
            throw QvpViewerException(0);
        }
    }
    m_usesLibrary = true;
}

void QvpViewer::UnloadPreviewLibrary()
{
    if (!m_usesLibrary)
        return;
    m_usesLibrary = false;
    if (--s_useCount == 0 && PreviewLibrary().IsLoaded()) {
        PreviewLibrary().Free();
        s_entry = nullptr;
    }
}

std::unique_ptr<CBitmap> QvpViewer::MakePicture(const CString& path)
{
    if (path.IsEmpty())
        return nullptr;
    void* block = s_entry ? s_entry(path.str().c_str()) : nullptr;
    std::unique_ptr<CBitmap> picture = block ? TakePackedBitmap(block) : nullptr;
    if (!picture)
        throw QvpViewerException(1);
    return picture;
}

CBitmap* QvpViewer::LoadPlaceholder()
{
    m_placeholder.DeleteObject();
    if (!AfxLoadPictureBitmap(m_rightToLeft ? IDB_PREVIEW_PLACEHOLDER_TALL : IDB_PREVIEW_PLACEHOLDER, m_placeholder))
        throw QvpViewerException(1);
    return &m_placeholder;
}

void QvpViewer::FreePicture()
{
    m_current = nullptr;
    m_picture.reset();
    m_placeholder.DeleteObject();
}

void QvpViewer::ShowFile(const CString& path)
{
    FreePicture();
    try {
        m_picture = MakePicture(path);
    } catch (...) {
        UpdateScrollRange();
        throw;
    }
    m_current = m_picture.get();
    UpdateScrollRange();
}

void QvpViewer::ShowPlaceholder()
{
    FreePicture();
    try {
        m_current = LoadPlaceholder();
    } catch (...) {
        UpdateScrollRange();
        throw;
    }
    UpdateScrollRange();
}

void QvpViewer::UpdateScrollRange()
{
    BITMAP size{};
    if (m_current && m_current->GetBitmap(&size)) {
        m_pictureWidth = size.bmWidth;
        m_pictureHeight = size.bmHeight;
    } else {
        m_pictureWidth = m_pictureHeight = 0;
    }
    if (!GetSafeHwnd())
        return;
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMax = m_pictureWidth;
    SetScrollInfo(SB_HORZ, &info, TRUE);
    info.nMax = m_pictureHeight;
    SetScrollInfo(SB_VERT, &info, TRUE);
    OnSizeChanged();
    ResetScroll();
    Invalidate();
}

void QvpViewer::OnSizeChanged()
{
    if (!GetSafeHwnd())
        return;
    GetClientRect(&m_client);
    const int width = Width(m_client);
    const int height = Height(m_client);
    if (width + m_scrollX > m_pictureWidth)
        m_scrollX = width >= m_pictureWidth ? 0 : m_pictureWidth - width;
    else if (m_rightToLeft)
        m_scrollX += Width(m_previousClient) - width;
    if (height + m_scrollY > m_pictureHeight)
        m_scrollY = height >= m_pictureHeight ? 0 : m_pictureHeight - height;
    m_previousClient = m_client;
    SCROLLINFO info;
    info.fMask = SIF_PAGE | SIF_POS;
    info.nPage = UINT(std::max(width, 0));
    info.nPos = m_scrollX;
    SetScrollInfo(SB_HORZ, &info, TRUE);
    info.nPage = UINT(std::max(height, 0));
    info.nPos = m_scrollY;
    SetScrollInfo(SB_VERT, &info, TRUE);
}

void QvpViewer::ResetScroll()
{
    const int width = Width(m_client);
    SetPosition(SB_HORZ, m_rightToLeft ? std::max(0, m_pictureWidth - width) : 0);
    SetPosition(SB_VERT, 0);
}

void QvpViewer::SetPosition(int bar, int position)
{
    (bar == SB_HORZ ? m_scrollX : m_scrollY) = position;
    if (!GetSafeHwnd())
        return;
    SCROLLINFO info;
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(bar, &info, TRUE);
}

void QvpViewer::Scroll(int bar, UINT code, UINT position)
{
    const bool horizontal = bar == SB_HORZ;
    const int page = horizontal ? Width(m_client) : Height(m_client);
    const int maximum = std::max(0, (horizontal ? m_pictureWidth : m_pictureHeight) - page);
    const int old = horizontal ? m_scrollX : m_scrollY;
    int next = old;
    switch (code) {
    case SB_LINEUP: next = old - kLineStep; break;
    case SB_LINEDOWN: next = old + kLineStep; break;
    case SB_PAGEUP: next = old - page; break;
    case SB_PAGEDOWN: next = old + page; break;
    case SB_TOP: next = 0; break;
    case SB_BOTTOM: next = maximum; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = int(position); break;
    default: return; // the end of a scroll changes nothing
    }
    SetPosition(bar, std::clamp(next, 0, maximum));
    Invalidate(FALSE);
    UpdateWindow();
}

void QvpViewer::OnHScroll(UINT code, UINT position, CScrollBar*)
{
    if (Height(m_client) == 0)
        return;
    Scroll(SB_HORZ, code, position);
}

void QvpViewer::OnVScroll(UINT code, UINT position, CScrollBar*) { Scroll(SB_VERT, code, position); }

BOOL QvpViewer::OnMouseWheel(UINT flags, short delta, CPoint point)
{
    // Fine steps (a touch pad's) add up until they make a notch.
    m_wheelRemainder += delta;
    const int notches = m_wheelRemainder / kWheelDelta;
    m_wheelRemainder -= notches * kWheelDelta;
    if (notches != 0)
        m_scroll.OnMouseWheel(flags, short(notches * kWheelDelta), point);
    return TRUE;
}

void QvpViewer::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (!m_scroll.OnKeyDown(key))
        CWnd::OnKeyDown(key, repeat, flags);
}

BOOL QvpViewer::PreTranslateMessage(MSG* message)
{
    return m_scroll.PreTranslate(message) ? TRUE : CWnd::PreTranslateMessage(message);
}

void QvpViewer::OnLButtonDown(UINT, CPoint) { SetFocus(); }

void QvpViewer::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    OnSizeChanged();
}

void QvpViewer::OnDestroy()
{
    FreePicture();
    UnloadPreviewLibrary();
    CWnd::OnDestroy();
}

void QvpViewer::OnPaint()
{
    CPaintDC dc(this);
    Draw(&dc);
}

void QvpViewer::Draw(CDC* dc)
{
    const int width = Width(m_client);
    const int height = Height(m_client);
    const RECT client{0, 0, width, height};
    dc->FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
    if (!m_current)
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    CBitmap* old = memory.SelectObject(m_current);
    const int x = m_rightToLeft && m_pictureWidth < width ? width - m_pictureWidth : 0;
    dc->BitBlt(x, 0, width, height, &memory, m_scrollX + m_originX, m_scrollY + m_originY, SRCCOPY);
    memory.SelectObject(old);
}
