// Japanese for the texts of the toolkit's print and page setup dialogs that
// its own Japanese catalogue lacks (the page field, two-sided printing, the
// properties' advanced tab and the dialogs' conflict and range messages).
#pragma once

#include <QTranslator>

namespace vako::qt {

class CPrintDialogTexts final : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override;
    bool isEmpty() const override { return false; }
};

} // namespace vako::qt
