#include "platform/ui/CInPlaceEdit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTimer>

CInPlaceEdit::CInPlaceEdit() = default;
CInPlaceEdit::~CInPlaceEdit() = default;

int CInPlaceEdit::GetTextWidth() const
{
    auto* line = qobject_cast<QLineEdit*>(GetWidget());
    return line ? line->fontMetrics().horizontalAdvance(line->text()) : 0;
}

QWidget* CInPlaceEdit::CreateWidget(QWidget* parent)
{
    QWidget* widget = CEdit::CreateWidget(parent);
    m_goneWithParent = std::make_unique<QObject>();
    QObject::connect(widget, &QObject::destroyed, m_goneWithParent.get(), [this] {
        DetachWidget();
        QTimer::singleShot(0, qApp, [this] { delete this; });
    });
    return widget;
}

void CInPlaceEdit::PostNcDestroy()
{
    m_goneWithParent.reset();
    QTimer::singleShot(0, qApp, [this] { delete this; });
}
