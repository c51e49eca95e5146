#pragma once

// One attachment to the adapter (the real one or the simulator) with the core, for a program
// that drives it on one thread in a small event loop of its own: it waits for hot-plug events
// with the wait its owner gives, handles them, and runs poll ticks back to back, without the
// window's 300 ms timer.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/device_choice.h"
#include "device/clock.h"
#include "device/hid.h"
#include "form/host.h"

namespace servotune::core {

constexpr int kAdapterWaitMs = 3000;

// Waits up to timeoutMs for the descriptor to become readable (-1: there is none, only the time
// passes); true when it did.
using EventWait = std::function<bool(int fd, int timeoutMs)>;

// How the wait for the adapter ended.
struct Attachment {
  enum class Result {
    Attached,
    InUse,         // another program holds it; the log has said so
    NotAnswering,  // claimed, but its status check went unanswered
    NotFound,
    SerialShared,  // more than one adapter has the serial number chosen
  };
  Result result = Result::NotFound;
  std::string adapter;     // NotAnswering: its device path
  int sharingSerial = 0;   // SerialShared: how many adapters have it
  std::string adapterIds;  // "USB vendor id 0x0471, product id 0x13AA"

  explicit operator bool() const { return result == Result::Attached; }
};

class AdapterSession {
 public:
  // Throws std::runtime_error for an unknown family or an unreadable simulator state.
  AdapterSession(const DeviceOptions& options, device::Clock& clock, form::Host& host,
                 EventWait wait);
  // Gives the adapter back.
  ~AdapterSession();
  AdapterSession(const AdapterSession&) = delete;
  AdapterSession& operator=(const AdapterSession&) = delete;

  // Puts the core into its start-up state with the adapter chosen; whoever follows the log
  // subscribes to it before.
  void start();
  Core& core() { return *core_; }

  // Runs the first enumeration and waits up to 3 s for the adapter (the one chosen, else the
  // first) to be announced.
  Attachment attach();
  // Runs poll ticks back to back until a servo is identified or a whole probe cycle (two
  // completed ticks in a row) found none.
  bool waitForServo();
  // Waits up to timeoutMs for hot-plug events and handles them.
  void waitForEvents(int timeoutMs);

 private:
  bool chosenAdapterIsUnique(Attachment& attachment);

  DeviceOptions options_;
  EventWait wait_;
  std::unique_ptr<device::HidController> controller_;
  std::unique_ptr<Core> core_;
};

// The adapters connected now, claimed or not, without claiming any.
std::vector<device::DeviceListing> listAdapters(const DeviceOptions& options, device::Clock& clock);

}  // namespace servotune::core
