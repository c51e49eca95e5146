#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <iostream>

#include "cli/stop_signals.h"
#include "cli/terminal.h"

namespace servotune::cli {

bool writesToTerminal(const std::ostream& stream) {
  if (&stream == &std::cout)
    return ::isatty(STDOUT_FILENO) == 1;
  return &stream == &std::cerr && ::isatty(STDERR_FILENO) == 1;
}

bool readsFromTerminal() {
  return ::isatty(STDIN_FILENO) == 1;
}

bool askOnTheTerminal(const std::string& question) {
  std::ofstream terminal("/dev/tty");
  std::ostream& asked = terminal.is_open() ? terminal : std::cerr;
  PendingQuestion pending;
  asked << question << " [y/N] " << std::flush;
  if (!pending.waitForInput()) {
    asked << "no" << std::endl;
    return false;
  }
  std::string answer;
  std::getline(std::cin, answer);
  return answer == "y" || answer == "Y" || answer == "yes";
}

bool outputReaderGone() {
  pollfd output{STDOUT_FILENO, 0, 0};
  return !std::cout || (::poll(&output, 1, 0) == 1 && (output.revents & POLLERR) != 0);
}

}  // namespace servotune::cli
