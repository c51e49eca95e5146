#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/session.h"
#include "firmware/firmware_update.h"

namespace servotune::cli {

namespace {

constexpr int kFailed = 1;
constexpr const char* kUpdateDone = "Success Update!";
struct FlashOptions {
  std::string package;
  bool yes = false;
};

int runFlash(Session& session, const FlashOptions& flash) {
  if (!session.attach())
    return kFailed;
  // The package's model is checked against the servo the poll identifies; a servo whose
  // firmware is broken answers no identification, and the update goes on without one.
  session.waitForServo();
  core::Core& core = session.core();
  form::Button& button = core.form.firmwareButton;
  if (!button.enabled()) {
    std::cerr << "\"" << button.caption() << "\" is not available for this servo.\n";
    return kFailed;
  }
  CliHost& host = session.host();
  host.nextOpen = form::FileChoice{flash.package, firmware::kPackageFilterIndex};
  host.confirmAnswer = flash.yes;
  host.askOnTerminal = !flash.yes;
  host.errorShown = false;
  const std::size_t before = core.form.log.lines().size();
  button.click();
  const auto& lines = core.form.log.lines();
  for (std::size_t i = before; i < lines.size(); ++i) {
    if (lines[i] == kUpdateDone)
      return host.errorShown ? kFailed : 0;
  }
  return kFailed;
}

}  // namespace

void addFlashCommand(CLI::App& app, GlobalOptions& options) {
  auto flash = std::make_shared<FlashOptions>();
  CLI::App* command = app.add_subcommand(
      "flash", "Update the servo's firmware from a package (*.sfw) through its boot loader");
  command->add_option("PACKAGE", flash->package, "The firmware package")->required();
  command->add_flag("--yes,-y", flash->yes,
                    "Answer Yes when the servo's model is unknown and the update asks whether "
                    "to go on (without it a terminal asks, anything else answers No)");
  command->callback([&options, flash] {
    Session session(options);
    endCommand(session.finish(runFlash(session, *flash)));
  });
}

}  // namespace servotune::cli
