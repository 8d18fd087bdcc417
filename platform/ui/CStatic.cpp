#include "platform/ui/CStatic.h"

#include "platform/ui/QtWndWidget.h"

#include "platform/GdiHandles.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace {
QLabel* Label(const CWnd* wnd) { return qobject_cast<QLabel*>(wnd->GetWidget()); }
}

QWidget* CStatic::CreateWidget(QWidget* parent) { return new vako::ui::CWndWidget<QLabel>(this, parent); }

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, nullptr, style | WS_CHILD, rect, parent, id))
        return FALSE;
    QLabel* label = Label(this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    const DWORD kind = style & 0x1F;
    if (kind == SS_BLACKFRAME) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
        return TRUE;
    }
    if (kind == SS_BITMAP) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return TRUE;
    }
    if (style & SS_SUNKEN)
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Qt::Alignment across = kind == SS_CENTER ? Qt::AlignHCenter : kind == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    label->setAlignment(across | ((style & SS_CENTERIMAGE) ? Qt::AlignVCenter : Qt::AlignTop));
    SetWindowText(text);
    return TRUE;
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap)
{
    HBITMAP previous = m_bitmap;
    m_bitmap = bitmap;
    QLabel* label = Label(this);
    if (!label)
        return previous;
    if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0) {
        label->setPixmap(QPixmap());
        return previous;
    }
    if (bitmap->selectedInto)
        bitmap->selectedInto->Flush();
    const QImage image(reinterpret_cast<const uchar*>(bitmap->pixels.data()), bitmap->width, bitmap->height,
                       bitmap->width * 4, QImage::Format_RGB32);
    label->setPixmap(QPixmap::fromImage(image.copy()));
    return previous;
}

void CStatic::SetWindowText(LPCSTR text)
{
    if (QLabel* label = Label(this))
        label->setText(vako::ui::FromAnsi(text));
}

CString CStatic::GetWindowText() const
{
    QLabel* label = Label(this);
    return label ? vako::ui::ToAnsi(label->text()) : CString();
}

BOOL CStatic::LoadPicture(UINT id)
{
    auto picture = std::make_unique<CBitmap>();
    if (!AfxLoadPictureBitmap(id, *picture))
        return FALSE;
    SetBitmap(*picture);
    m_picture = std::move(picture);
    return TRUE;
}
