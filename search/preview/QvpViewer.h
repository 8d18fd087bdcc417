// The preview window: a child window that shows the picture the preview
// library makes of a print file and scrolls it (20 pixels a line, the
// client size a page, 60 pixels a wheel notch). The library is loaded once
// for all viewers and freed with the last of them.
//
// Use: SetLibraryFolder (the folder holding libTovikPV.so), Create (id,
// rectangle, parent), then ShowFile (a print file), ShowFile with an empty
// path (nothing), or ShowPlaceholder (the no-preview picture). Create,
// ShowFile and ShowPlaceholder throw QvpViewerException; the window goes
// with its parent or with the object.
#pragma once

#include "platform/AnsiString.h"
#include "platform/GdiObject.h"
#include "platform/ui/CWnd.h"
#include "search/preview/QvpViewerException.h"
#include "search/wizard/ScrollHelper.h"

#include <memory>

class QvpViewer : public CWnd {
public:
    QvpViewer();
    ~QvpViewer() override;

    virtual BOOL Create(UINT id, const RECT& rect, CWnd* parent);
    virtual void SetLibraryFolder(const CString& folder) { m_libraryFolder = folder; }
    virtual void SetRightToLeft(BOOL rightToLeft) { m_rightToLeft = rightToLeft; }
    virtual void ShowFile(const CString& path);
    virtual void ShowPlaceholder();
    virtual void LoadPreviewLibrary();
    virtual void UnloadPreviewLibrary();
    // The picture of a print file; null for an empty path.
    virtual std::unique_ptr<CBitmap> MakePicture(const CString& path);
    virtual CBitmap* LoadPlaceholder();
    virtual void FreePicture();
    virtual void Draw(CDC* dc);
    virtual void UpdateScrollRange();
    virtual void OnSizeChanged();
    virtual void ResetScroll();

    // What is shown: its size and the scroll positions.
    int GetPictureWidth() const { return m_pictureWidth; }
    int GetPictureHeight() const { return m_pictureHeight; }
    int GetScrollX() const { return m_scrollX; }
    int GetScrollY() const { return m_scrollY; }
    BOOL HasPicture() const { return m_current != nullptr; }
    BOOL IsShowingPlaceholder() const { return m_current != nullptr && m_current == &m_placeholder; }

    // The library shared by all viewers: how many viewers use it and
    // whether it is loaded.
    static int GetLibraryUseCount() { return s_useCount; }
    static bool IsLibraryLoaded();

    // The library's file name in its folder.
    static const char* LibraryFileName() { return "libTovikPV.so"; }

protected:
    void OnPaint() override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnDestroy() override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) override;
    void OnVScroll(UINT code, UINT position, CScrollBar* bar) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    BOOL PreTranslateMessage(MSG* message) override;

private:
    // One bar's new position after a scroll action; the action's result.
    void Scroll(int bar, UINT code, UINT position);
    void SetPosition(int bar, int position);

    CString m_libraryFolder;
    std::unique_ptr<CBitmap> m_picture;
    CBitmap* m_current = nullptr; // m_picture's or the placeholder
    int m_originX = 0;
    int m_originY = 0;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    RECT m_client{};
    // The client rectangle at the last size change, this viewer's own.
    RECT m_previousClient{};
    CBitmap m_placeholder;
    BOOL m_rightToLeft = FALSE;
    bool m_usesLibrary = false;
    int m_wheelRemainder = 0;
    ScrollHelper m_scroll;

    static inline int s_useCount = 0;
};
