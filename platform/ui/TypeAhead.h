// Keys typed on as a window of the program closes reach the window that
// takes the keys next, as they do on the system whose dialogs the layer
// models (its keys wait in the program's queue and go to the window that
// has the keys when they are read).
//
// On X the window system gives a key to the window that has the keys when
// the key is pressed: a teacher who closes a dialog with Escape or Return
// and types on at once sends the first letters to the dialog, which is
// closing. The toolkit hands each key to the input method as it reads it
// and acts on its answer later, so such a letter either reaches the input
// method in the dialog's field, where the close throws the composition
// away, or reaches the toolkit for a window that is gone. Either way the
// first letter of the next word is lost (えかほ for "nekaho"). The keeper
// holds such keys back and sends them again, in order, to the window that
// takes the keys next. A closing dialog that had the keys gives them back
// to the window it stood over at once, as the system the layer models does
// when a dialog ends. A window manager would otherwise move them to a
// window of its own or to the window under the pointer while it looks for
// the next, and a key typed meanwhile would go there; without a window
// manager nothing else gives them back: the window under the pointer would
// get the keys while the toolkit counts no window active, and the input
// method, never told, would leave every word in Latin letters.
//
// A key also waits while a key typed before it is still with the input
// method (CInputMethodKeys): the toolkit acts on a key the input method has
// only when it answers, and a key read once the answer to an earlier one
// has moved the keys (Alt+O opens a menu) would go past the keys in between
// (the Return meant to choose the menu's item before its Down). Keys typed on
// as a dialog closes so reach the window in the order typed, every press
// with its release, and none reaches the closing dialog's input method.
#pragma once

namespace vako::ui {

// Installs the keeper for the application (once; later calls do nothing).
void KeepTypeAhead();

}
