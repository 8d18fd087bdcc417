#include "editor/resources/EditorResources.h"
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
    RegisterDialogPictures();
    RegisterDialogs();
    RegisterAboutDialog();
}

} // namespace vako::editor
