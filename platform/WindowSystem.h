// Where the windows a program shows would be seen. Without a display the
// toolkit either stops the program (an X display named but not answering,
// a Wayland platform it has no plug-in for) or, where a program chose the
// drawing-only platform as a fallback, the program waits for ever behind
// windows nobody sees. Programs whose work is their windows ask first and
// end with a message instead.
//
// The display is asked once a process, and the platform chosen from its
// answer is the one the toolkit starts: it is written into
// QT_QPA_PLATFORM, so that neither the toolkit nor a library loaded later
// (with its own copy of this layer) decides again on an answer of its own.
#pragma once

#include <string>

namespace vako {

// The status a program that must show windows ends with when there is no
// display to show them on (as the updater's does).
inline constexpr int kExitNoDisplay = 2;

// How long an X display is given to greet a program that must show its
// windows: a server on a busy machine, or one restarting, may greet after
// several seconds, and every other program of the desktop waits for it.
inline constexpr int kDisplayAnswerSeconds = 30;
// How long drawing waits for it: drawing needs no display, and one that has
// not greeted by then is drawn without (off screen) all the same.
inline constexpr int kDrawingDisplayAnswerSeconds = 5;

struct DisplayChoice {
    // The toolkit platform to start: "xcb" for an X display that answered,
    // a Wayland platform the toolkit has a plug-in for and whose
    // compositor accepts connections, or the platform the caller named in
    // QT_QPA_PLATFORM (other than X and Wayland: the toolkit's to judge).
    std::string platform;
    // Why windows shown now would not be seen, in English for standard
    // error; empty when they would.
    std::string missingReason;
};

// The display of this process, asked on the first call (of this or of
// SettleToolkitPlatform, with the bound of the one that asked); later calls
// give the same answer. A Wayland display the toolkit cannot use (no
// plug-in, no compositor answering) gives way to DISPLAY when one is named.
const DisplayChoice& ChosenDisplay();

// For a program that must show windows: true when they would be seen (and
// QT_QPA_PLATFORM then names the platform chosen); otherwise false, and
// standard error says why ("<program>: no display to show its windows
// on: ...").
bool RequireDisplay();

// For drawing, which needs no display: when the platform is this layer's
// to choose (QT_QPA_PLATFORM unset, or naming a Wayland platform the
// toolkit has no plug-in for), QT_QPA_PLATFORM is set to the platform
// chosen, or to the drawing-only one when there is no display (an X
// display that has not greeted within kDrawingDisplayAnswerSeconds is none).
void SettleToolkitPlatform();

// Whether QT_QPA_PLATFORM names a platform that only draws in memory
// (offscreen, minimal), where windows shown are seen by nobody.
bool DrawsOffScreenByChoice();

} // namespace vako
