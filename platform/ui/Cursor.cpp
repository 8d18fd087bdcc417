#include "platform/ui/Cursor.h"

#include "platform/ui/CWnd.h"

#include <QCursor>
#include <QWidget>

#include <map>

struct CursorRecord {
    int id;
    Qt::CursorShape shape;
};

HCURSOR LoadCursor(void*, int id)
{
    static std::map<int, CursorRecord> cursors = {
        {IDC_ARROW, {IDC_ARROW, Qt::ArrowCursor}},         {IDC_IBEAM, {IDC_IBEAM, Qt::IBeamCursor}},
        {IDC_WAIT, {IDC_WAIT, Qt::WaitCursor}},            {IDC_CROSS, {IDC_CROSS, Qt::CrossCursor}},
        {IDC_SIZENWSE, {IDC_SIZENWSE, Qt::SizeFDiagCursor}}, {IDC_SIZENESW, {IDC_SIZENESW, Qt::SizeBDiagCursor}},
        {IDC_SIZEWE, {IDC_SIZEWE, Qt::SizeHorCursor}},     {IDC_SIZENS, {IDC_SIZENS, Qt::SizeVerCursor}},
        {IDC_SIZEALL, {IDC_SIZEALL, Qt::SizeAllCursor}},
    };
    auto it = cursors.find(id);
    return it == cursors.end() ? nullptr : &it->second;
}

namespace vako::ui {

void SetWindowCursor(CWnd* window, HCURSOR cursor)
{
    QWidget* widget = window ? window->GetWidget() : nullptr;
    if (!widget)
        return;
    Qt::CursorShape shape = cursor ? cursor->shape : Qt::ArrowCursor;
    if (widget->cursor().shape() != shape)
        widget->setCursor(shape);
}

int CursorShape(HCURSOR cursor) { return cursor ? cursor->id : 0; }

int WindowCursorShape(CWnd* window)
{
    QWidget* widget = window ? window->GetWidget() : nullptr;
    if (!widget)
        return 0;
    switch (widget->cursor().shape()) {
    case Qt::SizeHorCursor: return IDC_SIZEWE;
    case Qt::SizeVerCursor: return IDC_SIZENS;
    case Qt::IBeamCursor: return IDC_IBEAM;
    default: return IDC_ARROW;
    }
}

void SetOpaquePainting(CWnd* window, BOOL opaque)
{
    if (QWidget* widget = window ? window->GetWidget() : nullptr)
        widget->setAttribute(Qt::WA_OpaquePaintEvent, opaque != FALSE);
}

} // namespace vako::ui
