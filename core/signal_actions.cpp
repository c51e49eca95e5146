/*
 * Installs the signal's action through sigaction with an empty mask and SA_RESTART, handing the
 * replaced action to before.
 */
#include "core/signal_actions.h"

namespace servotune::core {

void setSignalAction(int signal, void (*handler)(int), struct sigaction* before) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal, &action, before);
}

}  // namespace servotune::core
