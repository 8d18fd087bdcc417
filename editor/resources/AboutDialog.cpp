// The about box's template (dialog 100).
#include "editor/resources/EditorResources.h"

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/MessageBox.h"

namespace vako::editor {

void RegisterAboutDialog()
{
    DialogTemplate about;
    about.id = 100;
    about.title = "バージョン情報";
    about.cx = 235;
    about.cy = 55;
    about.controls = {
        LText("ソルヴァロ　英語 - 問題作成エディタ", IDC_STATIC, 40, 10, 180, 8),
        LText("Vako Version 1.0", IDC_STATIC, 40, 25, 119, 8),
        DefPushButton("OK", IDOK, 178, 7, 50, 14),
    };
    vako::ui::RegisterDialogResource(std::move(about));
}

} // namespace vako::editor
