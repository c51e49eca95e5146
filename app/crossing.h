#pragma once

// The one rule between the window's thread and the device thread, in one place: the window's
// input goes to the model as a call queued on the device thread, and the model's changes come
// back to the widgets as copies, in calls queued on the window's thread. Neither side touches
// the other's objects.

#include <functional>

#include "app/device_thread.h"
#include "app/mailbox.h"

namespace servotune::app {

class Crossing {
 public:
  // Runs one piece of the user's input on the device thread, knowing whether Shift was held
  // when the user gave it.
  using InputRunner = std::function<void(bool shiftHeld, const std::function<void()>& input)>;

  Crossing(Mailbox& window, DeviceThread& device, InputRunner runInput)
      : window_(window), device_(device), runInput_(std::move(runInput)) {}

  // On the window's thread: the input runs on the device thread after what came before it,
  // unless the program is ending by then.
  void toDevice(std::function<void()> input);
  // On the device thread: the call runs on the window's thread after what came before it.
  void toWindow(std::function<void()> call) { window_.post(std::move(call)); }

 private:
  Mailbox& window_;
  DeviceThread& device_;
  InputRunner runInput_;
};

}  // namespace servotune::app
