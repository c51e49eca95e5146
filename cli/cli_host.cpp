#include "cli/cli_host.h"

#include <iostream>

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
