#pragma once

// What the Simulator window does to the virtual devices, on the thread that owns them: plugs and
// unplugs the adapter, takes the servo out of its socket and puts it back, chooses the family of
// the next servo and makes the adapter fall silent. The window shows what state() says.

#include <optional>

#include "device/servo_family.h"
#include "sim/sim_controller.h"

namespace servotune::sim {

class SimPanel {
 public:
  struct State {
    bool plugged = false;
    bool inserted = false;
    device::ServoFamily family = device::ServoFamily::Type3;
    bool answers = true;
  };

  explicit SimPanel(SimController& simulator) : simulator_(simulator) {}

  State state();
  void toggleAdapter();
  void toggleServo();
  // Swaps the servo out of the adapter for a fresh one of the family, with the same boot
  // loader settings; only while the socket is empty, so that the program sees a removal and a
  // plug-in.
  void chooseFamily(device::ServoFamily family);
  void setAnswers(bool answers) { simulator_.adapter().setAnswers(answers); }

 private:
  device::ServoFamily family() const;
  SimServo freshServo(device::ServoFamily family, const BootSettings& boot);

  SimController& simulator_;
  std::optional<SimServo> removedServo_;
};

}  // namespace servotune::sim
