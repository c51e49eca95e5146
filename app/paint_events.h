#pragma once

// Lets the window repaint and answer the desktop while an operation still runs on the window's
// thread, without letting anything reach the core meanwhile: user input and close requests are
// dropped, the window's timers do not fire and device notifications wait in their sockets.
// Nothing but painting and the window system's own traffic runs, so an operation between two
// of its exchanges cannot be entered again.

class QWidget;

namespace servotune::app {

void processPaintEvents(QWidget* window);

}  // namespace servotune::app
