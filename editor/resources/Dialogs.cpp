// The editor's own dialog templates: the glyph palettes and the export
// progress dialog.
#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "platform/ui/DialogTemplate.h"

namespace vako::editor {

namespace {

constexpr DWORD kToolWindowStyle = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;

DialogTemplate PaletteTemplate(UINT id, const char* title)
{
    DialogTemplate palette;
    palette.id = id;
    palette.title = title;
    palette.style = kToolWindowStyle;
    palette.cx = 230;
    palette.cy = 170;
    return palette;
}

} // namespace

void RegisterDialogs()
{
    using vako::ui::RegisterDialogResource;
    RegisterDialogResource(PaletteTemplate(IDD_CHAR_PALETTE_BAR, "文字パレット"));
    RegisterDialogResource(PaletteTemplate(IDD_GAIJI_PALETTE_BAR, "外字パレット"));
    RegisterDialogResource(PaletteTemplate(IDD_GLYPH_PALETTE, "外字パレット"));

    DialogTemplate progress;
    progress.id = IDD_CONVERT_PROGRESS;
    progress.title = "変換中";
    progress.style = kToolWindowStyle;
    progress.cx = 154;
    progress.cy = 59;
    progress.controls = {
        LText("変換中です．．．\n\nしばらくお待ち下さい．．．", IDC_CONVERT_MESSAGE, 7, 7, 140, 30),
        ProgressControl(IDC_CONVERT_PROGRESS, 7, 42, 140, 10),
    };
    RegisterDialogResource(std::move(progress));
}

} // namespace vako::editor
