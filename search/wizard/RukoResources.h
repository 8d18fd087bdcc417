// The search library's resources: its dialog templates, strings and
// pictures, registered under the library's own resource module. Every
// entry point keeps that module active for the whole call
// (vako::ui::CResourceScope), so the library's string 101 and icon 128 are
// found in place of a program's resources of the same ids.
#pragma once

#include "platform/ui/Resources.h"

namespace ruko {

// The library's module, its resources registered on first use.
vako::ui::ResourceModule RukoResourceModule();

// Registration into the active module (used by RukoResourceModule).
void RegisterRukoDialogs();
// Detailed mode's pages (called by RegisterRukoDialogs).
void RegisterDetailedModeDialogs();
void RegisterRukoStrings();
void RegisterRukoPictures();

} // namespace ruko
