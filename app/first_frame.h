#pragma once

// For start-up measurements: says on stdout when a window has drawn its first frame, so that a
// program that started this one can time it from outside.

class QWidget;

namespace servotune::app {

constexpr const char* kFirstFrameLine = "first frame";

// Prints kFirstFrameLine on its own line, once, after the window's first paint has been put on
// the screen.
void reportFirstFrame(QWidget& window);

}  // namespace servotune::app
