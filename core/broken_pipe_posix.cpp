/*
 * Ignores SIGPIPE for a time and then puts back whatever action it had before.
 */
#include <signal.h>

#include "core/broken_pipe.h"
#include "core/signal_actions.h"

namespace servotune::core {

namespace {
// Filled by ignoreBrokenPipe; each restoreBrokenPipe needs an ignoreBrokenPipe before it.
struct sigaction pipeBefore {};
}  // namespace

void ignoreBrokenPipe() {
  setSignalAction(SIGPIPE, SIG_IGN, &pipeBefore);
}

void restoreBrokenPipe() {
  ::sigaction(SIGPIPE, &pipeBefore, nullptr);
}

}  // namespace servotune::core
