#include "editor/resources/EditorResources.h"
#include "editor/resources/GlyphTables.h"
#include "editor/resources/ResourceIds.h"

namespace vako::editor {

void RegisterEditorResources()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterStrings();
    RegisterMenus();
    RegisterPictures();
    RegisterGlyphTables();
    RegisterDialogPictures();
    RegisterDialogs();
    RegisterAboutDialog();
    RegisterPaletteDialogs();
}

} // namespace vako::editor
