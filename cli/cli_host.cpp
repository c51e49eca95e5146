/*
 * Answers the form's host calls for the command line: file dialogs return no choice, confirm uses
 * the preset answer or the terminal, errors go to stderr and addresses to stdout.
 */
#include "cli/cli_host.h"

#include <iostream>
#include <string>

#include "cli/terminal.h"
#include "core/printable_text.h"

namespace servotune::cli {

std::optional<form::FileChoice> CliHost::openFile(const std::string&, int) {
  return std::nullopt;
}

std::optional<form::FileChoice> CliHost::saveFile(const std::string&, int) {
  return std::nullopt;
}

bool CliHost::confirm(const std::string& question, form::DialogOffset) {
  // The question names the package's model tag, which may hold any bytes.
  const std::string shown = core::printableText(question);
  // The terminal is asked only when the preset answer is No, asking is enabled and stdin is a
  // terminal. Otherwise the question is printed with the preset answer, so the output shows what
  // was decided.
  if (!confirmAnswer && askOnTerminal && readsFromTerminal())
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
