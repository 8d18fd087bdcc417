#include "platform/ui/PrintSystemNotice.h"

#include "platform/ui/PrintSystem.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QStyle>

namespace vako::ui {

namespace {

// A warning sign and text at the top of dialog.
void ShowNotice(QDialog* dialog, const char* name, const QString& text)
{
    auto* layout = qobject_cast<QBoxLayout*>(dialog->layout());
    if (!layout)
        return;
    auto* notice = new QWidget(dialog);
    notice->setObjectName(name);
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(notice);
    const int side = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog);
    icon->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, dialog).pixmap(side, side));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* label = new QLabel(text, notice);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    layout->insertWidget(0, notice);
}

} // namespace

void ShowPrintSystemNotice(QDialog* dialog)
{
    const PrintRefusal* refusal = PrintSystemGate::Current();
    if (!refusal || refusal->IsEmpty())
        return;
    ShowNotice(dialog, "printSystemNotice",
               QString::fromStdString(refusal->cause) +
                   QString::fromUtf8("\nプリンタには印刷できません。PDF ファイルには出力できます。"));
}

void ShowGoneDefaultNotice(QDialog* dialog, const PrintRefusal& gone, const std::string& chosenInstead)
{
    if (gone.IsEmpty())
        return;
    QString text = QString::fromUtf8("既定のプリンタに選ばれている") + QString::fromStdString(gone.cause);
    if (!chosenInstead.empty())
        text += QString::fromUtf8("\n代わりに、印刷システムの既定のプリンタ「%1」を選んでいます。")
                    .arg(QString::fromStdString(chosenInstead));
    ShowNotice(dialog, "goneDefaultNotice", text);
}

} // namespace vako::ui
