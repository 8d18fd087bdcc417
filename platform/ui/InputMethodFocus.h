// Keeps the input method told which window of the program has the keys.
//
// The toolkit tells the input method of a focus change only when the
// window it counts active changes. On X it counts a window active for a
// short while after the window lost the keys, in case they come straight
// back: when they do (a quick switch to another program's window and
// back), it tells the input method nothing, although the other program
// may have taken the input method's focus in between. Keys then reach the
// window untranslated (Latin letters in place of a composition) until the
// user switches windows again. The keeper watches the window system's own
// focus events: when a window of the program takes the keys while the
// toolkit still counts it active, it tells the input method again, once
// then and once more at the next key (by then every other program has
// said what it had to). And when the first key after a window took the
// keys comes before the toolkit has activated that window (the user types
// on as a dialog closes), the toolkit activates it, and so tells the input
// method, before the key reaches the input method. A dialog's field lets go
// of the keys as the dialog closes, and a focus change a window no longer
// active reports is followed by the active window's: the input method is
// told of the window that takes the keys last, with a window manager (which
// gives them back before the toolkit destroys the dialog) as without. The
// keys a window manager takes for a key of its own (Alt+F4) and gives
// straight back never left the window: the toolkit does not count the
// window inactive meanwhile, the input method is not told again, and the
// composition standing goes on.
#pragma once

namespace vako::ui {

// Installs the keeper for the application (once; later calls do nothing).
void KeepInputMethodFocus();

// Whether the object that has the keys takes its input through the input
// method now (the toolkit then hands each key to the input method first).
bool FocusTakesInputMethod();

}
