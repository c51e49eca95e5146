#pragma once

// One attachment to the adapter (real or simulated) with the core, driven by a small event
// loop: hot-plug events and poll ticks, with the log printed as it grows.

#include <iostream>
#include <memory>

#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/log_printer.h"
#include "core/core.h"
#include "device/clock.h"

namespace servotune::sim {
class SimController;
}

namespace servotune::cli {

constexpr int kAdapterWaitMs = 3000;

// Whether the button's operation is there for the servo in the adapter (the decoder decides for
// Default and UPF); says so on stderr when it is not.
bool operationAvailable(const form::Button& button);

class Session {
 public:
  // Throws std::runtime_error for an unknown family or an unreadable simulator state. The log
  // goes to logStream, so that a command printing JSON can keep stdout for it.
  explicit Session(const GlobalOptions& options, std::ostream& logStream = std::cout);
  // The same, with the adapter's pauses taken on the given clock.
  Session(const GlobalOptions& options, std::ostream& logStream, device::Clock& clock);
  // Gives the adapter back.
  ~Session();

  core::Core& core() { return *core_; }
  CliHost& host() { return host_; }

  // Runs the first enumeration and waits up to 3 s for the adapter (the one chosen with
  // --adapter, else the first) to be announced; prints a message naming the adapter's ids
  // when none comes, or when the choice fits more than one adapter.
  bool attach();
  // Runs poll ticks back to back, without the window's 300 ms timer, until a servo is
  // identified or a whole probe cycle (two completed ticks in a row) found none.
  bool waitForServo();
  // Waits for the adapter and for the poll to identify a servo, as the info command does. A
  // servo the poll does not know (type-2) is left to the operation, which identifies it itself
  // or logs why it cannot.
  bool attachServo();
  // Waits up to timeoutMs for hot-plug events and handles them.
  void waitForEvents(int timeoutMs) { pumpEvents(timeoutMs); }

 private:
  void pumpEvents(int timeoutMs);
  bool chosenAdapterIsUnique();

  GlobalOptions options_;
  device::SystemClock systemClock_;
  device::Clock& clock_;
  CliHost host_;
  std::unique_ptr<device::HidController> controller_;
  sim::SimController* simulator_ = nullptr;
  std::unique_ptr<LogPrinter> printer_;  // outlives the core that it follows
  std::unique_ptr<core::Core> core_;
};

}  // namespace servotune::cli
