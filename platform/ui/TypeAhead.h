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
// takes the keys next; so too the keys the window system still gives a
// list that has closed (a field's completions: a Return given to the
// hidden list was lost, and the dialog never printed). A closing dialog
// that had the keys gives them back to the window it stood over at once,
// as the system the layer models does when a dialog ends: until a window
// manager does, the window system gives a key to the window under the
// pointer or to a window of the manager's own, and without a window
// manager nothing else gives them back (the input method, never told,
// would leave every word in Latin letters).
//
// The toolkit reads every key the window system has queued before it acts
// on any of them, and hands each to the input method as it reads it (its
// front ends are asked to answer each key before the next is read). What
// the answer does (a key handed back, a composition shown or committed)
// reaches the toolkit later, so a key read while the toolkit has not acted
// on the key before it, which the input method took, waits until it has:
// Alt's release would otherwise go before the O of Alt+O handed back. The
// keys typed after Escape or Return in a dialog wait until the toolkit has
// acted on that key: they would go to the input method for the dialog it
// is closing. Keys held go back one at a time, each once the toolkit has
// acted on the one before it, so that a key that opens a menu or a dialog
// has opened it before the next is read. Keys typed on so reach the window
// that takes the keys, in the order typed, every press with its release.
#pragma once

namespace vako::ui {

// Installs the keeper for the application (once; later calls do nothing).
void KeepTypeAhead();

}
