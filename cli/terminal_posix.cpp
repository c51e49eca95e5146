/*
 * Answers the command line's questions about the terminal on Linux: isatty on the standard
 * descriptors, the controlling terminal through /dev/tty, and a zero-timeout poll on stdout to see
 * whether its reader has gone.
 */
#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <iostream>

#include "cli/terminal.h"

namespace servotune::cli {

// Linux's streams write bytes as they come.
void prepareStandardStreams() {}

bool writesToTerminal(const std::ostream& stream) {
  if (&stream == &std::cout)
    return ::isatty(STDOUT_FILENO) == 1;
  // Any stream other than std::cout or std::cerr counts as no terminal.
  return &stream == &std::cerr && ::isatty(STDERR_FILENO) == 1;
}

bool readsFromTerminal() {
  return ::isatty(STDIN_FILENO) == 1;
}

void tellTheTerminal(const std::string& text) {
  std::ofstream terminal("/dev/tty");
  // When /dev/tty cannot be opened, the text goes to stderr instead.
  std::ostream& told = terminal.is_open() ? terminal : std::cerr;
  told << text << std::flush;
}

bool outputReaderGone() {
  pollfd output{STDOUT_FILENO, 0, 0};
  // No events are asked and the timeout is 0, so poll returns at once; POLLERR still comes back
  // for a pipe whose read end has closed.
  return !std::cout || (::poll(&output, 1, 0) == 1 && (output.revents & POLLERR) != 0);
}

}  // namespace servotune::cli
