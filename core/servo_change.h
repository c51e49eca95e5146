#pragma once

// Whether an operation that changes the servo (a write, restoring the defaults, a firmware
// update) is running, for the stop signals: a program holds them while one runs, so that no
// servo is left half written by us. Process-wide and free of locks, so that a thread that
// watches for signals may ask while the operation runs in another.

namespace servotune::core {

// Marks an operation that changes the servo while it lives; marks may nest. SIGPIPE is
// ignored meanwhile: output that can no longer be written is dropped and the operation goes on.
class ServoChange {
 public:
  ServoChange();
  ~ServoChange();
  ServoChange(const ServoChange&) = delete;
  ServoChange& operator=(const ServoChange&) = delete;
};

// What the program does once the last change has ended while a stop signal was held: it ends
// the program as that signal would have. It runs in the thread that ended the change, with
// SIGPIPE still ignored. Without one, the signal stays held and nothing happens.
using HeldSignalRelease = void (*)(int signal);
void setHeldSignalRelease(HeldSignalRelease release);

// Whether a change runs now, for a thread other than the one that runs it: the window's, which
// does not close meanwhile.
bool servoChangeRunning();

// For whoever takes the stop signals. While a change runs, holds the signal (the first one
// held wins) and returns true. Otherwise returns false and lets no change start any more: the
// caller ends the program now.
bool holdStopSignal(int signal);

}  // namespace servotune::core
