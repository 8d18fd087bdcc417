// CView: the window in the middle of a frame that shows a document. It
// handles commands before its document does, paints through OnDraw and
// hears of document changes through OnUpdate.
#pragma once

#include "platform/ui/CWnd.h"

class CDocument;
struct CCreateContext;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual void OnDraw(CDC* dc) {}
    virtual void OnPrepareDC(CDC* dc) {}
    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(BOOL activate, CView* activated, CView* deactivated) {}

    BOOL OnCmdMsg(UINT id, int code, void* extra) override;
    void OnPaint() override;
    int OnCreate(LPCREATESTRUCT createStruct) override;
    void OnDestroy() override;

    CDocument* m_pDocument = nullptr;

private:
    friend class CFrameWnd;
    CCreateContext* m_pCreateContext = nullptr;
};
