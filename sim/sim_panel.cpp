#include "sim/sim_panel.h"

namespace servotune::sim {

SimPanel::State SimPanel::state() {
  return {simulator_.isPlugged(SimController::kAdapterIdentity),
          simulator_.adapter().servo.has_value(), family(), simulator_.adapter().answers()};
}

// The family of the servo in the socket, else of the one that comes in next.
device::ServoFamily SimPanel::family() const {
  const std::optional<SimServo>& socket = simulator_.adapter().servo;
  if (socket)
    return socket->family();
  return removedServo_ ? removedServo_->family() : State{}.family;
}

void SimPanel::toggleAdapter() {
  if (simulator_.isPlugged(SimController::kAdapterIdentity))
    simulator_.unplugAdapter();
  else
    simulator_.plugAdapter();
}

void SimPanel::toggleServo() {
  std::optional<SimServo>& socket = simulator_.adapter().servo;
  if (socket) {
    removedServo_ = std::move(socket);
    socket.reset();
  } else {
    socket = removedServo_ ? std::move(removedServo_) : freshServo(family(), BootSettings{});
    removedServo_.reset();
  }
}

void SimPanel::chooseFamily(device::ServoFamily family) {
  if (simulator_.adapter().servo)
    return;
  removedServo_ =
      freshServo(family, removedServo_ ? removedServo_->bootLoader().settings() : BootSettings{});
}

// A new servo takes the place of the one kept between runs, where one is kept.
SimServo SimPanel::freshServo(device::ServoFamily family, const BootSettings& boot) {
  SimServo fresh = SimServo::make(family);
  fresh.bootLoader().setSettings(boot);
  if (simulator_.adapter().servoMemory)
    fresh.keepIn(simulator_.adapter().servoMemory);
  return fresh;
}

}  // namespace servotune::sim
