#pragma once

// What both programs set up of the process's signals.

#include <signal.h>

namespace servotune::core {

// The signals that ask a program to stop: SIGINT (Ctrl-C) and SIGQUIT (Ctrl-\) from the
// terminal's keys, SIGTERM, and SIGHUP (a closed terminal).
inline constexpr int kStopSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

// Sets what the signal does: run handler, or SIG_IGN or SIG_DFL, with no other signal blocked
// meanwhile and an interrupted system call restarted. The action it replaces goes to before.
void setSignalAction(int signal, void (*handler)(int), struct sigaction* before = nullptr);

}  // namespace servotune::core
