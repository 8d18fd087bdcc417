#include "platform/ui/PrintSystemNotice.h"

#include "platform/ui/PrintSystem.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QStyle>

namespace vako::ui {

void ShowPrintSystemNotice(QDialog* dialog)
{
    const PrintRefusal* refusal = PrintSystemGate::Current();
    auto* layout = qobject_cast<QBoxLayout*>(dialog->layout());
    if (!refusal || refusal->IsEmpty() || !layout)
        return;
    auto* notice = new QWidget(dialog);
    notice->setObjectName("printSystemNotice");
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(notice);
    const int side = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog);
    icon->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, dialog).pixmap(side, side));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(QString::fromStdString(refusal->cause) +
                                QString::fromUtf8("\nプリンタには印刷できません。PDF ファイルには出力できます。"),
                            notice);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    layout->insertWidget(0, notice);
}

} // namespace vako::ui
