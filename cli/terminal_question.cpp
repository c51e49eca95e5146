/*
 * Asks a yes/no question on the terminal, and takes a stop signal during the wait as No.
 */
#include "cli/stop_signals.h"
#include "cli/terminal.h"

namespace servotune::cli {

bool askOnTheTerminal(const std::string& question) {
  PendingQuestion pending;
  tellTheTerminal(question + " [y/N] ");
  const std::optional<std::string> answer = pending.readLine();
  if (!answer) {
    tellTheTerminal("no\n");
    return false;
  }
  // Any other answer, including an empty line, is No.
  return *answer == "y" || *answer == "Y" || *answer == "yes";
}

}  // namespace servotune::cli
