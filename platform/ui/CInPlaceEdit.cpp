#include "platform/ui/CInPlaceEdit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTimer>

int CInPlaceEdit::GetTextWidth() const
{
    auto* line = qobject_cast<QLineEdit*>(GetWidget());
    return line ? line->fontMetrics().horizontalAdvance(line->text()) : 0;
}

void CInPlaceEdit::PostNcDestroy()
{
    QTimer::singleShot(0, qApp, [this] { delete this; });
}
