#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/button_actions.h"
#include "cli/cli_host.h"
#include "cli/commands.h"
#include "cli/editor_values.h"
#include "cli/session.h"
#include "core/core.h"
#include "device/clock.h"

namespace servotune::cli {

namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

// show and set work on files only; no device is ever looked for.
class NoDevices : public device::HidController {
 public:
  std::unique_ptr<device::HidDevice> checkOutById(std::uint16_t, std::uint16_t) override {
    return nullptr;
  }
  void enumerate() override {}
};

bool openInto(core::Core& core, CliHost& host, const std::string& path) {
  host.nextOpen = form::FileChoice{path, 1};
  return runAction(core, host, core.form.openButton);
}

bool saveTo(core::Core& core, CliHost& host, const std::string& path) {
  host.nextSave = form::FileChoice{path, 1};
  return runAction(core, host, core.form.saveButton);
}

void printValues(const core::Core& core, bool json) {
  const auto values = editorValues(core.editor, core.state.family);
  if (json)
    std::cout << values.dump() << std::endl;
  else
    std::cout << editorText(values);
}

struct ReadOptions {
  bool json = false;
  std::string output;
};

int runRead(const GlobalOptions& options, const ReadOptions& read) {
  Session session(options, read.json ? std::cerr : std::cout);
  if (!attachServo(session))
    return kFailed;
  core::Core& core = session.core();
  if (!runAction(core, session.host(), core.form.readButton))
    return kFailed;
  printValues(core, read.json);
  if (!read.output.empty() && !saveTo(core, session.host(), read.output))
    return kFailed;
  return 0;
}

int runWrite(const GlobalOptions& options, const std::string& file) {
  Session session(options);
  if (!attachServo(session))
    return kFailed;
  core::Core& core = session.core();
  if (!openInto(core, session.host(), file))
    return kFailed;
  return runAction(core, session.host(), core.form.writeButton, "Success write parameter!")
             ? 0
             : kFailed;
}

int runDefault(const GlobalOptions& options) {
  Session session(options);
  if (!attachServo(session))
    return kFailed;
  core::Core& core = session.core();
  return runAction(core, session.host(), core.form.defaultButton, "Success to default!") ? 0
                                                                                         : kFailed;
}

// A core without devices, the family taken as current, and the file opened into the editor.
class FileSession {
 public:
  explicit FileSession(const std::string& familyName) : core_(devices_, clock_, host_) {
    core_.start();
    core_.state.family = device::familyFromName(familyName).value_or(device::ServoFamily::None);
  }

  bool open(const std::string& file) {
    if (openInto(core_, host_, file))
      return true;
    for (const std::string& line : core_.form.log.lines()) {
      if (isErrorLine(line))
        std::cerr << line << '\n';
    }
    return false;
  }

  core::Core& core() { return core_; }
  CliHost& host() { return host_; }

 private:
  NoDevices devices_;
  device::SystemClock clock_;
  CliHost host_;
  core::Core core_;
};

struct FileOptions {
  std::string file;
  std::string family;
  bool json = false;
  std::vector<std::string> settings;
  std::string output;
};

int runShow(const FileOptions& show) {
  FileSession session(show.family);
  if (!session.open(show.file))
    return kFailed;
  printValues(session.core(), show.json);
  return 0;
}

int runSet(const FileOptions& set) {
  FileSession session(set.family);
  if (!session.open(set.file))
    return kFailed;
  core::Core& core = session.core();
  for (const std::string& setting : set.settings) {
    const std::string refused = applySetting(core.editor, core.state.family, setting);
    if (!refused.empty()) {
      std::cerr << refused << "; nothing was written.\n";
      return kUsage;
    }
  }
  const std::string& output = set.output.empty() ? set.file : set.output;
  return saveTo(core, session.host(), output) ? 0 : kFailed;
}

void finish(int status) {
  if (status != 0)
    throw CLI::RuntimeError(status);
}

void addFileOptions(CLI::App& command, FileOptions& options) {
  command.add_option("FILE", options.file, "Parameter file (95 bytes, or 22 for legacy)")
      ->required();
  command.add_option("--family", options.family, "Servo family the file belongs to")
      ->required()
      ->check(CLI::IsMember({"type3", "type4", "legacy"}));
}

}  // namespace

void addParamCommands(CLI::App& app, GlobalOptions& options) {
  auto read = std::make_shared<ReadOptions>();
  CLI::App* readCommand = app.add_subcommand("read", "Read the servo's parameters and print them");
  readCommand->add_flag("--json", read->json, "Print the values as one JSON object");
  readCommand->add_option("-o,--output", read->output, "Also save them to this parameter file");
  readCommand->callback([&options, read] { finish(runRead(options, *read)); });

  auto writeFile = std::make_shared<std::string>();
  CLI::App* writeCommand =
      app.add_subcommand("write", "Open a parameter file and write it to the servo");
  writeCommand->add_option("FILE", *writeFile, "Parameter file")->required();
  writeCommand->callback([&options, writeFile] { finish(runWrite(options, *writeFile)); });

  app.add_subcommand("default", "Make the servo restore its factory parameters")
      ->callback([&options] { finish(runDefault(options)); });

  auto show = std::make_shared<FileOptions>();
  CLI::App* showCommand =
      app.add_subcommand("show", "Print the parameters of a file, without a device");
  addFileOptions(*showCommand, *show);
  showCommand->add_flag("--json", show->json, "Print the values as one JSON object");
  showCommand->callback([show] { finish(runShow(*show)); });

  auto set = std::make_shared<FileOptions>();
  CLI::App* setCommand = app.add_subcommand(
      "set", "Change values of a parameter file (KEY=VALUE, applied in order), without a device");
  addFileOptions(*setCommand, *set);
  setCommand->add_option("SETTINGS", set->settings, "KEY=VALUE pairs")->required();
  setCommand->add_option("-o,--output", set->output, "Save here instead of over FILE");
  setCommand->callback([set] { finish(runSet(*set)); });
}

}  // namespace servotune::cli
