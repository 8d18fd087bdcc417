// The page-setup and layout sheets' resources: their page templates and
// pictures.
#pragma once

#include "search/printsetup/PrintSetupResourceIds.h"

namespace ruko {

// Registers them into the active resource module (the search library's).
void RegisterPrintSetupResources();

} // namespace ruko
