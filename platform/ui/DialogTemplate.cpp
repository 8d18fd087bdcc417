#include "platform/ui/DialogTemplate.h"

#include "platform/ui/Resources.h"

#include <map>

namespace vako::ui {

namespace {
std::map<std::pair<ResourceModule, UINT>, DialogTemplate>& Dialogs()
{
    static std::map<std::pair<ResourceModule, UINT>, DialogTemplate> dialogs;
    return dialogs;
}
} // namespace

void RegisterDialogResource(DialogTemplate dialog)
{
    UINT id = dialog.id;
    Dialogs()[{ActiveResourceModule(), id}] = std::move(dialog);
}

const DialogTemplate* FindDialogResource(UINT id)
{
    return FindInModules(Dialogs(), id);
}

} // namespace vako::ui
