#pragma once

// One attachment to the adapter (real or simulated) with the core, driven by a small event
// loop: hot-plug events and the 300 ms poll, with the log printed as it grows.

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

class Session {
 public:
  // Throws std::runtime_error for an unknown family or an unreadable simulator state. The log
  // goes to logStream, so that a command printing JSON can keep stdout for it.
  explicit Session(const GlobalOptions& options, std::ostream& logStream = std::cout);
  ~Session();

  core::Core& core() { return *core_; }
  CliHost& host() { return host_; }

  // Runs the first enumeration and waits up to 3 s for the adapter to be announced; prints
  // a message naming the adapter's ids when none comes.
  bool attach();
  // Runs poll ticks every 300 ms until a servo is identified, at most maxTicks of them.
  bool waitForServo(int maxTicks = 5);

 private:
  void pumpEvents(int timeoutMs);
  void saveSimulatorState();

  GlobalOptions options_;
  device::SystemClock clock_;
  CliHost host_;
  std::unique_ptr<device::HidController> controller_;
  sim::SimController* simulator_ = nullptr;
  std::unique_ptr<LogPrinter> printer_;  // outlives the core that it follows
  std::unique_ptr<core::Core> core_;
};

}  // namespace servotune::cli
