#include "platform/qt/PrintDialogTexts.h"

#include <cstring>

namespace vako::qt {

namespace {

struct DialogText {
    const char* context;
    const char* source;
    const char* japanese;
};

// The toolkit's own words, under the context it asks for them in.
constexpr DialogText kTexts[] = {
    {"QPrintSettingsOutput", "Pages", "ページ指定"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
     "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "ページ番号をカンマで区切って指定します。続くページは最初と最後のページ番号をハイフンでつなぎます。"
     "例: 3,5-7,9 と指定すると 3、5、6、7、9 ページを印刷します。"},
    {"QPrintSettingsOutput", "Double Sided Printing", "両面印刷"},
    {"QPrintSettingsOutput", "Off", "しない"},
    {"QPrintSettingsOutput", "Long side binding", "長辺綴じ"},
    {"QPrintSettingsOutput", "Short side binding", "短辺綴じ"},
    {"QPrintPropertiesWidget", "Advanced", "詳細設定"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "両立しない設定があります。設定を直してください。"},
    {"QPrintDialog", "Invalid Pages Definition", "ページ指定の誤り"},
    {"QPrintDialog",
     "%1 does not follow the correct syntax. Please use ',' to separate ranges and pages, '-' to define ranges "
     "and make sure ranges do not intersect with each other.",
     "「%1」はページ指定として読み取れません。ページ番号はカンマ (,) で区切り、続くページはハイフン (-) "
     "でつないで、範囲が重ならないように指定してください。"},
    {"QPrintDialog", "Duplex Settings Conflicts", "両面印刷の設定の矛盾"},
    {"QPrintDialog", "There are conflicts in duplex settings. Do you want to fix them?",
     "両面印刷の設定がほかの設定と両立しません。設定を直しますか?"},
    {"QPrintPropertiesDialog", "Page Setup Conflicts", "ページ設定の矛盾"},
    {"QPrintPropertiesDialog", "There are conflicts in page setup options. Do you want to fix them?",
     "ページ設定に両立しない設定があります。設定を直しますか?"},
    {"QPrintPropertiesDialog", "Advanced Option Conflicts", "詳細設定の矛盾"},
    {"QPrintPropertiesDialog", "There are conflicts in some advanced options. Do you want to fix them?",
     "詳細設定に両立しない設定があります。設定を直しますか?"},
    {"Print Device Input Slot", "Automatic", "自動選択"},
    {"Print Device Output Bin", "Automatic", "自動選択"},
};

} // namespace

QString CPrintDialogTexts::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText)
        return {};
    for (const DialogText& text : kTexts) {
        if (std::strcmp(text.context, context) == 0 && std::strcmp(text.source, sourceText) == 0)
            return QString::fromUtf8(text.japanese);
    }
    return {};
}

} // namespace vako::qt
