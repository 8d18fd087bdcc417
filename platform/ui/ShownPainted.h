// A window shown while the program is busy starting (a start-up notice) is
// mapped by the window system at once but painted only when the program
// reads its events again: a window manager shows it black until then. The
// window is drawn as soon as the window system has put it on the screen.
#pragma once

class CWnd;

namespace vako::ui {

// Waits, reading no input, until the shown WINDOW is on the screen (a
// second at most) and paints it there.
void PaintOnceShown(CWnd& window);

}
