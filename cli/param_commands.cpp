// read, write and default: the servo's parameters, with the servo in the adapter.

#include <iostream>
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/dry_run.h"
#include "cli/editor_values.h"
#include "cli/file_session.h"
#include "cli/session.h"
#include "cli/verification_report.h"
#include "core/core.h"

namespace servotune::cli {

namespace {

constexpr int kFailed = 1;

struct ReadOptions {
  bool json = false;
  std::string output;
};

// Attaches and reads through the core, then prints the editor's values as text or JSON and, with
// -o, also saves them as a parameter file. A read that succeeds still fails the command when the
// core has no parameter layout for the family.
int readServo(Session& session, const ReadOptions& read) {
  if (!session.attachServo())
    return kFailed;
  core::Core& core = session.core();
  if (!core.read().succeeded())
    return kFailed;
  if (!core.hasParameters()) {
    std::cerr << "The parameters of a " << device::familyName(core.state.family)
              << " servo cannot be read: servotune does not know their layout.\n";
    return kFailed;
  }
  printValues(editorValues(core.editor, core.state.family), read.json);
  if (!read.output.empty() && !saveParameters(core, read.output))
    return kFailed;
  return 0;
}

struct WriteOptions {
  std::string file;
  bool verify = false;
  bool dryRun = false;
};

// A dry run goes straight to previewWrite with the file name, before any attach here. Otherwise
// the file is opened into the core first, so a file that cannot be opened ends the command before
// the write.
int writeServo(Session& session, const WriteOptions& write) {
  if (write.dryRun)
    return previewWrite(session, write.file);
  if (!session.attachServo())
    return kFailed;
  core::Core& core = session.core();
  if (!core.openParameterFile(write.file).succeeded())
    return kFailed;
  if (!core.write().succeeded())
    return kFailed;
  return !write.verify || verifyAndReport(core) ? 0 : kFailed;
}

int restoreDefaults(Session& session) {
  if (!session.attachServo())
    return kFailed;
  core::Core& core = session.core();
  // The default button's enabled state decides whether this servo can restore defaults;
  // operationAvailable prints why when it cannot.
  if (!operationAvailable(core.form.defaultButton))
    return kFailed;
  return core.restoreDefaults().succeeded() ? 0 : kFailed;
}

}  // namespace

void addParamCommands(CLI::App& app, GlobalOptions& options) {
  auto read = std::make_shared<ReadOptions>();
  CLI::App* readCommand = app.add_subcommand("read", "Read the servo's parameters and print them");
  readCommand->add_flag("--json", read->json, "Print the values as one JSON object");
  readCommand->add_option("-o,--output", read->output, "Also save them to this parameter file");
  readCommand->callback([&options, read] {
    // With --json the log goes to stderr, which keeps stdout to the single JSON object.
    Session session(options, read->json ? std::cerr : std::cout);
    endCommand(readServo(session, *read));
  });

  auto write = std::make_shared<WriteOptions>();
  CLI::App* writeCommand =
      app.add_subcommand("write", "Open a parameter file and write it to the servo");
  writeCommand->add_option("FILE", write->file, "Parameter file")->required();
  CLI::Option* verify = writeCommand->add_flag(
      "--verify", write->verify, "Read the parameters back and compare them with what was sent");
  writeCommand
      ->add_flag("--dry-run", write->dryRun,
                 "Print the fields that writing would change, and write nothing")
      ->excludes(verify);
  writeCommand->callback([&options, write] {
    Session session(options);
    endCommand(writeServo(session, *write));
  });

  app.add_subcommand("default", "Make the servo restore its factory parameters")
      ->callback([&options] {
        Session session(options);
        endCommand(restoreDefaults(session));
      });
}

}  // namespace servotune::cli
