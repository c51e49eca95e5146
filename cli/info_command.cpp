/*
 * Adds the info command, which attaches the adapter, waits for a servo and prints three lines from
 * the form's information labels: name, manufacture and firmware. A nonzero status is thrown as
 * CLI::RuntimeError, whose exit code main returns.
 */
#include <iostream>

#include "cli/commands.h"
#include "cli/session.h"
#include "core/printable_text.h"

namespace servotune::cli {

namespace {

int printServoInformation(Session& session) {
  if (!session.attach())
    return 1;
  if (!session.waitForServo()) {
    std::cerr << "No servo identified in the adapter.\n";
    return 1;
  }
  form::MainForm& form = session.core().form;
  const form::InformationLabels labels =
      form.informationLabels(form.parameterPages.activePage() == &form.reducedPage);
  std::cout << core::printableText(labels.name.text()) << '\n'
            << core::printableText(labels.manufacture.text()) << '\n'
            << core::printableText(labels.firmware.text()) << '\n';
  return 0;
}

int runInfo(const GlobalOptions& options) {
  Session session(options);
  return printServoInformation(session);
}

}  // namespace

void addInfoCommand(CLI::App& app, GlobalOptions& options) {
  CLI::App* info = app.add_subcommand(
      "info", "Wait for a servo and print its name, manufacture date and firmware version");
  info->callback([&options] {
    if (const int status = runInfo(options); status != 0)
      throw CLI::RuntimeError(status);
  });
}

}  // namespace servotune::cli
