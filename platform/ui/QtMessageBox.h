// The message-box presenter that shows the toolkit's message box.
#pragma once

namespace vako::ui {
// Installs it for the rest of the program, unless a scripted presenter is
// installed.
void InstallToolkitMessageBox();
}
