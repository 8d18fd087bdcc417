// The toolkit needs one application object before fonts can be measured or
// text drawn.
#pragma once

namespace vako::qt {

// Makes sure an application object exists, creating one for the rest of the
// program when there is none. Without a display that answers (and no
// platform named in QT_QPA_PLATFORM that the toolkit can start) the
// offscreen platform is used.
void EnsureGuiApplication();
// The same, for programs with windows: the application object made is one
// that widgets can use (one made before as a plain QGuiApplication stays).
void EnsureWidgetApplication();

} // namespace vako::qt
