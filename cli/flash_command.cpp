#include <iostream>
#include <string>

#include "cli/commands.h"
#include "cli/input_clash.h"
#include "cli/session.h"
#include "core/servo_backup.h"
#include "fileio/utf8_path.h"

namespace servotune::cli {

namespace {

constexpr int kFailed = 1;

struct FlashOptions {
  std::string package;
  bool yes = false;
  std::string backup;
};

bool backUp(core::Core& core, const std::string& parameterFile) {
  const core::Backup backup = core::backUpServo(
      core, fileio::pathFromUtf8(parameterFile), [](core::BackedUp file, const auto& path) {
        std::cout << (file == core::BackedUp::Parameters ? "Backed up the servo's parameters to "
                                                         : "Backed up its service image to ")
                  << path.string() << ".\n";
      });
  if (!backup)
    std::cerr << "Cannot back up the servo: " << backup.refusal << "; nothing was flashed.\n";
  return static_cast<bool>(backup);
}

int runFlash(Session& session, const FlashOptions& flash) {
  if (!session.attach())
    return kFailed;
  // The package's model is checked against the servo the poll identifies; a servo whose
  // firmware is broken answers no identification, and the update goes on without one.
  session.waitForServo();
  core::Core& core = session.core();
  if (!operationAvailable(core.form.firmwareButton))
    return kFailed;
  // The backup is whole on disk before the boot loader hears a word.
  if (!flash.backup.empty() && !backUp(core, flash.backup))
    return kFailed;
  CliHost& host = session.host();
  host.confirmAnswer = flash.yes;
  host.askOnTerminal = !flash.yes;
  // The update reads the servo first where no servo is known, and goes on when that read fails.
  return core.updateFirmware(flash.package).succeeded() ? 0 : kFailed;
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
  command
      ->add_option("--backup", flash->backup,
                   "First save the servo's parameters to this file, and its service image (type-3 "
                   "and legacy servos) to the same name ending in .svc; a backup that cannot be "
                   "written refuses the update")
      ->check(CLI::Validator(core::backupPathProblem, "FILE"));
  command->callback([&options, flash] {
    refuseInputClash({{"the package", flash->package}},
                     {{"the backup", flash->backup},
                      {"the backup's service image",
                       flash->backup.empty()
                           ? ""
                           : core::backupImagePath(fileio::pathFromUtf8(flash->backup)).string()}});
    Session session(options);
    endCommand(runFlash(session, *flash));
  });
}

}  // namespace servotune::cli
