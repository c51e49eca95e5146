#pragma once

// One attachment to the adapter (real or simulated) with the core, as a command drives it: the
// core's adapter session on the command line's host, with the log printed as it grows and
// what went wrong on the way to the servo said on stderr.

#include <iostream>
#include <memory>

#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/log_printer.h"
#include "core/adapter_session.h"
#include "core/core.h"
#include "device/clock.h"

namespace servotune::cli {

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

  core::Core& core() { return adapter_.core(); }
  CliHost& host() { return host_; }

  // Runs the first enumeration and waits up to 3 s for the adapter (the one chosen with
  // --adapter, else the first) to be announced; prints a message naming the adapter's ids
  // when none comes, or when the choice fits more than one adapter.
  bool attach();
  // Runs poll ticks back to back until a servo is identified or a whole probe cycle found none.
  bool waitForServo() { return adapter_.waitForServo(); }
  // Waits for the adapter and for the poll to identify a servo, as the info command does. A
  // servo the poll does not know (type-2) is left to the operation, which identifies it itself
  // or logs why it cannot.
  bool attachServo();
  // Waits up to timeoutMs for hot-plug events and handles them.
  void waitForEvents(int timeoutMs) { adapter_.waitForEvents(timeoutMs); }

 private:
  std::string chosenAdapter_;
  device::SystemClock systemClock_;
  CliHost host_;
  std::unique_ptr<LogPrinter> printer_;  // outlives the core that it follows
  core::AdapterSession adapter_;
};

}  // namespace servotune::cli
