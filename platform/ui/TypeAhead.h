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
// The toolkit reads every event the window system has queued, then hands
// on at once what it made of them for its windows, and acts on what the
// input method answered only after that: the answer to each key it hands
// to the input method, and what the answer does (a composition shown or
// committed, a key handed back), come as messages of their own, read
// later: a key the input method did not take, or a click, read after such
// a key went past it. All input (keys, clicks,
// the wheel, the pointer's moves, a window manager's request that a window
// close: the save question it opens takes no key typed before it) reaches
// the windows in the order given:
// after a key handed to the input method, or one that may close a dialog,
// whatever comes next waits until the toolkit has acted on that key's
// answer, and goes on then, one event at a time, each once the toolkit has
// acted on the one before it. The answer ends the wait, however late it
// comes: a key the input method takes without a word (a mode key) holds
// nothing beyond it. (fcitx5 sends what it does with a key after its
// answer: the wait ends once it has answered a question asked after it.)
// No wait lasts beyond a bound (3 s): an input method that has not
// answered by then counts as gone until it answers, and the input goes on
// in order as typed (the key it held too, once; what it makes of that key
// when it goes on is taken back), the window answering as before. Keys typed on as a dialog closes reach the window
// that takes the keys next, in the order typed, every press with its
// release; a click goes to the window it was given to.
#pragma once

namespace vako::ui {

// Installs the keeper for the application (once; later calls do nothing).
void KeepTypeAhead();

}
