#include "app/crossing.h"

#include <QGuiApplication>

namespace servotune::app {

// The Shift state is the one of the input event being handled, not of whenever the device
// thread comes to the input.
void Crossing::toDevice(std::function<void()> input) {
  const bool shiftHeld = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
  device_.post([this, shiftHeld, input = std::move(input)] {
    if (!device_.stopRequested())
      runInput_(shiftHeld, input);
  });
}

}  // namespace servotune::app
