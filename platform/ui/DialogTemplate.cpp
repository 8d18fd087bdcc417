#include "platform/ui/DialogTemplate.h"

#include <map>

namespace vako::ui {

namespace {
std::map<UINT, DialogTemplate>& Dialogs()
{
    static std::map<UINT, DialogTemplate> dialogs;
    return dialogs;
}
} // namespace

void RegisterDialogResource(DialogTemplate dialog)
{
    UINT id = dialog.id;
    Dialogs()[id] = std::move(dialog);
}

const DialogTemplate* FindDialogResource(UINT id)
{
    auto it = Dialogs().find(id);
    return it == Dialogs().end() ? nullptr : &it->second;
}

} // namespace vako::ui
