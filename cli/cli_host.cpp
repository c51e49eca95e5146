#include "cli/cli_host.h"

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>

#include "cli/stop_signals.h"
#include "core/printable_text.h"

namespace servotune::cli {

namespace {

// The question goes to the terminal itself, not to a standard output that may be redirected
// to a file, where the user would never see what the program waits for. Ctrl-C answers No.
bool askOnTheTerminal(const std::string& question) {
  std::ofstream terminal("/dev/tty");
  std::ostream& asked = terminal.is_open() ? terminal : std::cerr;
  asked << question << " [y/N] " << std::flush;
  if (!waitForInputUnlessStopped()) {
    asked << "no" << std::endl;
    return false;
  }
  std::string answer;
  std::getline(std::cin, answer);
  return answer == "y" || answer == "Y" || answer == "yes";
}

}  // namespace

std::optional<form::FileChoice> CliHost::openFile(const std::string&, int) {
  return std::nullopt;
}

std::optional<form::FileChoice> CliHost::saveFile(const std::string&, int) {
  return std::nullopt;
}

bool CliHost::confirm(const std::string& question, form::DialogOffset) {
  // The question names the package's model tag, which may hold any bytes.
  const std::string shown = core::printableText(question);
  if (!confirmAnswer && askOnTerminal && ::isatty(STDIN_FILENO) == 1)
    return askOnTheTerminal(shown);
  std::cout << shown << (confirmAnswer ? " yes" : " no") << '\n';
  return confirmAnswer;
}

void CliHost::showError(const std::string& caption, const std::string& text) {
  std::cerr << caption << ": " << text << '\n';
}

void CliHost::openUrl(const std::string& address) {
  std::cout << address << '\n';
}

}  // namespace servotune::cli
