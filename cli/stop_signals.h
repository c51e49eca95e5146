#pragma once

// The command line's stop signals: on Linux SIGINT (Ctrl-C), SIGQUIT (Ctrl-\), SIGTERM and
// SIGHUP (a closed terminal); on Windows the console's Ctrl+C, Ctrl+Break and close events.
// None ever cuts an exchange with the adapter short. Outside an operation that changes the
// servo, a stop signal ends the program at once, as it would have. During one it is held (a
// first Ctrl-C on a terminal says so, as a first Ctrl-\ or Ctrl+Break does); the operation ends
// as it would have, then the program ends as the signal would have.

#include <optional>
#include <string>
#include <string_view>

namespace servotune::cli {

// What a first Ctrl-C during a change says on a terminal.
inline constexpr std::string_view kFinishingFirst =
    "\nInterrupted: the servo is being changed; servotune-cli finishes that first, then ends.\n";

// On Linux SIGPIPE is ignored for the program's whole life, so that a closed output fails the
// command's writes, as a full disk does, instead of ending it. Call first in main(), before any
// other thread starts.
void watchStopSignals();

// From now on a stop signal only asks the program to stop, once what it does now is done: the
// production run asks stopRequested() between units.
void requestStopOnSignal();
bool stopRequested();

// A question to the user, from just before it is shown until it is answered. Nothing has been
// changed while it waits, so Ctrl-C answers it at once instead of being held until the user types
// an answer; the signal is still held, and the program ends as it would once the operation has
// ended. Open it before the question is shown, so that a Ctrl-C typed the moment the question
// shows is taken as its answer, not told as held.
class PendingQuestion {
 public:
  PendingQuestion();
  ~PendingQuestion();
  PendingQuestion(const PendingQuestion&) = delete;
  PendingQuestion& operator=(const PendingQuestion&) = delete;

  // The line the user types at the terminal, without its line end; nothing, at once, when a stop
  // signal comes first while a change to the servo runs.
  std::optional<std::string> readLine();
};

}  // namespace servotune::cli
