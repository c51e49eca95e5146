#include "cli/cli_host.h"

#include <unistd.h>

#include <iostream>
#include <string>

namespace servotune::cli {

namespace {
std::optional<form::FileChoice> take(std::optional<form::FileChoice>& answer) {
  std::optional<form::FileChoice> given = std::move(answer);
  answer.reset();
  return given;
}
}  // namespace

std::optional<form::FileChoice> CliHost::openFile(const std::string&, int) {
  return take(nextOpen);
}

std::optional<form::FileChoice> CliHost::saveFile(const std::string&, int) {
  return take(nextSave);
}

bool CliHost::confirm(const std::string& question, form::DialogOffset) {
  if (!confirmAnswer && askOnTerminal && ::isatty(STDIN_FILENO) == 1) {
    std::cout << question << " [y/N] " << std::flush;
    std::string answer;
    std::getline(std::cin, answer);
    return answer == "y" || answer == "Y" || answer == "yes";
  }
  std::cout << question << (confirmAnswer ? " yes" : " no") << '\n';
  return confirmAnswer;
}

void CliHost::showError(const std::string& caption, const std::string& text) {
  errorShown = true;
  std::cerr << caption << ": " << text << '\n';
}

void CliHost::openUrl(const std::string& address) {
  std::cout << address << '\n';
}

}  // namespace servotune::cli
