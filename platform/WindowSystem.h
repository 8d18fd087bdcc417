// Whether the windows a program shows would be seen. Without a display the
// toolkit either stops the program (an X display named but not answering)
// or, where a program chose the drawing-only platform as a fallback, the
// program waits for ever behind windows nobody sees. Programs whose work is
// their windows ask first and end with a message instead.
#pragma once

#include <string>

namespace vako {

// The status a program that must show windows ends with when there is no
// display to show them on (as the updater's does).
inline constexpr int kExitNoDisplay = 2;

// Why windows shown now would not be seen, in English for standard error;
// empty when they would. An X display is asked whether it answers. A
// platform the caller chose through QT_QPA_PLATFORM (other than X) and a
// Wayland display are the toolkit's to judge: nothing is said about them.
std::string MissingDisplayReason();

// For a program that must show windows: true when they would be seen;
// otherwise false, and standard error says why ("<program>: ...").
bool RequireDisplay();

} // namespace vako
