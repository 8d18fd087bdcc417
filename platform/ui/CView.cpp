#include "platform/ui/CView.h"

#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/QtWndWidget.h"

#include <QKeyEvent>

IMPLEMENT_DYNAMIC(CView, CWnd)

namespace {

// The toolkit's default processing of Tab and Shift+Tab hands the focus to
// the next widget of the window; a view that takes those keys (its dialog
// code says so) gets them in its handlers, and its default processing
// leaves them there, so that the text typed next still reaches the view.
class CViewWidget : public vako::ui::CWndWidget<QWidget> {
public:
    using CWndWidget::CWndWidget;

protected:
    bool event(QEvent* event) override
    {
        if (m_wnd && IsFocusMoveKey(event) && (m_wnd->OnGetDlgCode() & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) {
            return vako::ui::DispatchToWindow(m_wnd, this, event, [](QEvent* key) {
                key->accept();
                return true;
            });
        }
        return CWndWidget::event(event);
    }

private:
    // The keys with which the toolkit moves the focus: Tab and Shift+Tab
    // without Ctrl or Alt.
    static bool IsFocusMoveKey(const QEvent* event)
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }
};

} // namespace

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

int CView::OnCreate(LPCREATESTRUCT)
{
    if (m_pCreateContext && m_pCreateContext->m_pCurrentDoc)
        m_pCreateContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr);
}

QWidget* CView::CreateWidget(QWidget* parent) { return new CViewWidget(this, parent); }

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

BOOL CView::OnCmdMsg(UINT id, int code, void* extra)
{
    if (CWnd::OnCmdMsg(id, code, extra))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra);
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}
