// The parts of the editor's resources, registered by RegisterEditorResources.
#pragma once

namespace vako::editor {
void RegisterMenus();
// The view's context menus (registered by RegisterMenus).
void RegisterContextMenus();
void RegisterStrings();
void RegisterPictures();
void RegisterDialogPictures();
void RegisterDialogs();
void RegisterAboutDialog();
void RegisterPaletteDialogs();
}
