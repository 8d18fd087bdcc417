// The about box's template (dialog 100).
#include "editor/resources/EditorResources.h"

#include "editor/resources/ResourceIds.h"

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
        PictureControl(IDC_STATIC, IDR_MAINFRAME, 11, 10, 21, 20),
        LText("ソルヴァロ　英語 - 問題作成エディタ", IDC_STATIC, 40, 10, 180, 8),
        LText("バージョン " VAKO_PACKAGE_VERSION, IDC_STATIC, 40, 25, 119, 8),
        DefPushButton("OK", IDOK, 178, 7, 50, 14),
    };
    vako::ui::RegisterDialogResource(std::move(about));
}

} // namespace vako::editor
