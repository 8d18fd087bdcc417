#include "editor/CTovikView.h"

#include "editor/CTovikDoc.h"

IMPLEMENT_DYNCREATE(CTovikView, CView)

CTovikView::CTovikView() = default;

CTovikDoc* CTovikView::GetDocument() const { return dynamic_cast<CTovikDoc*>(m_pDocument); }

void CTovikView::OnDraw(CDC* dc)
{
    RECT client{};
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(0x80, 0x80, 0x80));
}
