/*
 * Adds the export-image and import-image commands, which move a servo's raw parameters to and from
 * a service image file. Each command's callback opens a Session, runs its step and passes the exit
 * status to endCommand. Both steps first attach the adapter and wait for a servo, and return 1
 * when any stage fails.
 */
#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/session.h"
#include "cli/verification_report.h"

namespace servotune::cli {

namespace {

constexpr int kFailed = 1;

int exportImage(Session& session, const std::string& file) {
  if (!session.attachServo())
    return kFailed;
  core::Core& core = session.core();
  if (core.exportImage(file).succeeded())
    return 0;
  const device::ServoFamily family = core.state.family;
  // A failed export of a type-4 or type-2 servo gets a line saying that nothing was written; for
  // other families nothing more is printed here.
  if (family == device::ServoFamily::Type4 || family == device::ServoFamily::Type2) {
    std::cerr << "A " << device::familyName(family)
              << " servo has no service image; nothing was written.\n";
  }
  return kFailed;
}

struct ImportOptions {
  std::string file;
  bool verify = false;
};

int importImage(Session& session, const ImportOptions& import) {
  if (!session.attachServo())
    return kFailed;
  core::Core& core = session.core();
  // An image may name fewer bytes than the block holds: the others keep the servo's own values,
  // not the zeros a new process starts with.
  if (core.state.family != device::ServoFamily::None &&
      !core.parameters.readBlock(core.state.workingBlock)) {
    std::cerr << "Cannot read the servo's parameters; nothing was written.\n";
    return kFailed;
  }
  if (!core.importImage(import.file).succeeded())
    return kFailed;
  // Without --verify the import succeeds as soon as the write does; with it, the read-back
  // comparison decides the status.
  return !import.verify || verifyAndReport(core) ? 0 : kFailed;
}

}  // namespace

void addImageCommands(CLI::App& app, GlobalOptions& options) {
  // The parsed values live in shared_ptrs that the callbacks copy, because the callbacks run
  // during parsing, after addImageCommands has returned.
  auto exportFile = std::make_shared<std::string>();
  CLI::App* exportCommand = app.add_subcommand(
      "export-image",
      "Read the servo (type-3 or legacy) and save its raw parameters as a service image");
  exportCommand->add_option("FILE", *exportFile, "Service image to write (*.svc)")->required();
  exportCommand->callback([&options, exportFile] {
    Session session(options);
    endCommand(exportImage(session, *exportFile));
  });

  auto import = std::make_shared<ImportOptions>();
  CLI::App* importCommand = app.add_subcommand(
      "import-image", "Write the raw parameters of a service image to the servo it was made from");
  importCommand->add_option("FILE", import->file, "Service image to read (*.svc)")->required();
  importCommand->add_flag("--verify", import->verify,
                          "Read the parameters back and compare them with what was sent");
  importCommand->callback([&options, import] {
    Session session(options);
    endCommand(importImage(session, *import));
  });
}

}  // namespace servotune::cli
