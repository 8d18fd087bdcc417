#include "platform/ui/Cursor.h"

#include "platform/ui/CWnd.h"
#include "platform/ui/QtWndWidget.h"
#include "platform/ui/Resources.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include <map>

struct CursorRecord {
    int id;
    Qt::CursorShape shape;
    QCursor picture{}; // a cursor of the program's own (shape Qt::BitmapCursor)
};

namespace {
// The widget property naming the program's cursor a window shows.
constexpr const char* kCursorIdProperty = "vakoCursorId";
} // namespace

HCURSOR LoadCursor(void*, int id)
{
    static std::map<int, CursorRecord> cursors = {
        {IDC_ARROW, {IDC_ARROW, Qt::ArrowCursor}},         {IDC_IBEAM, {IDC_IBEAM, Qt::IBeamCursor}},
        {IDC_WAIT, {IDC_WAIT, Qt::WaitCursor}},            {IDC_CROSS, {IDC_CROSS, Qt::CrossCursor}},
        {IDC_SIZENWSE, {IDC_SIZENWSE, Qt::SizeFDiagCursor}}, {IDC_SIZENESW, {IDC_SIZENESW, Qt::SizeBDiagCursor}},
        {IDC_SIZEWE, {IDC_SIZEWE, Qt::SizeHorCursor}},     {IDC_SIZENS, {IDC_SIZENS, Qt::SizeVerCursor}},
        {IDC_SIZEALL, {IDC_SIZEALL, Qt::SizeAllCursor}},   {IDC_HAND, {IDC_HAND, Qt::PointingHandCursor}},
    };
    auto it = cursors.find(id);
    return it == cursors.end() ? nullptr : &it->second;
}

HCURSOR AfxLoadCursor(UINT id)
{
    static std::map<UINT, CursorRecord> cursors;
    if (auto it = cursors.find(id); it != cursors.end())
        return &it->second;
    HICON icon = AfxLoadPictureIcon(id);
    if (!icon)
        return nullptr;
    const PictureTemplate* picture = vako::ui::FindPictureResource(id);
    const QPixmap pixmap = vako::ui::ToolkitIcon(icon).pixmap(QSize(picture->width, picture->height));
    DestroyIcon(icon);
    CursorRecord record{int(id), Qt::BitmapCursor, QCursor(pixmap, picture->width / 2, picture->height / 2)};
    return &cursors.emplace(id, record).first->second;
}

namespace vako::ui {

void SetWindowCursor(CWnd* window, HCURSOR cursor)
{
    QWidget* widget = window ? window->GetWidget() : nullptr;
    if (!widget)
        return;
    if (cursor && cursor->shape == Qt::BitmapCursor) {
        if (widget->property(kCursorIdProperty).toInt() != cursor->id) {
            widget->setCursor(cursor->picture);
            widget->setProperty(kCursorIdProperty, cursor->id);
        }
        return;
    }
    widget->setProperty(kCursorIdProperty, QVariant());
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
    case Qt::BitmapCursor: return widget->property(kCursorIdProperty).toInt();
    case Qt::SizeHorCursor: return IDC_SIZEWE;
    case Qt::SizeVerCursor: return IDC_SIZENS;
    case Qt::IBeamCursor: return IDC_IBEAM;
    case Qt::PointingHandCursor: return IDC_HAND;
    default: return IDC_ARROW;
    }
}

void SetOpaquePainting(CWnd* window, BOOL opaque)
{
    if (QWidget* widget = window ? window->GetWidget() : nullptr)
        widget->setAttribute(Qt::WA_OpaquePaintEvent, opaque != FALSE);
}

} // namespace vako::ui
