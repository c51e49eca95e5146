#include <iostream>

#include "cli/commands.h"
#include "cli/session.h"

namespace servotune::cli {

namespace {

int runInfo(const GlobalOptions& options) {
  Session session(options);
  if (!session.attach())
    return 1;
  const bool identified = session.waitForServo();
  form::MainForm& form = session.core().form;
  const form::InformationLabels labels =
      form.informationLabels(form.parameterPages.activePage() == &form.reducedPage);
  std::cout << labels.name.text() << '\n'
            << labels.manufacture.text() << '\n'
            << labels.firmware.text() << '\n';
  return identified ? 0 : 1;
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
