#include <CLI/CLI.hpp>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/stop_signals.h"
#include "cli/terminal.h"
#include "core/standard_streams.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;
constexpr const char* kProgram = "servotune-cli";

int run(std::vector<std::string> words) {
  using namespace servotune::cli;
  // Named, so that the usage lines name the program rather than the path it was started by.
  CLI::App app{"servotune-cli: configure programmable RC servos through the USB adapter", kProgram};
  app.set_version_flag("--version", std::string(kProgram) + " " + SERVOTUNE_VERSION);
  GlobalOptions options;
  addGlobalOptions(app, options);
  // A command hands the options it does not know to the program, so that the global options
  // may also follow the command's name.
  app.fallthrough();
  app.require_subcommand(1);
  addInfoCommand(app, options);
  addListCommand(app, options);
  addParamCommands(app, options);
  addFileCommands(app);
  addImageCommands(app, options);
  addFlashCommand(app, options);
  addPackCommand(app);
  addProduceCommand(app, options);
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::RuntimeError& failure) {
    return failure.get_exit_code();
  } catch (const CLI::ParseError& parse) {
    // Help and version end the program successfully; anything else is a usage error.
    app.exit(parse);
    return parse.get_exit_code() == 0 ? 0 : kUsageError;
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return kFailure;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (!servotune::core::prepareProgramFiles())
    return kFailure;
  servotune::cli::prepareStandardStreams();
  servotune::cli::watchStopSignals();
  return servotune::core::finishStandardOutput(run(servotune::cli::commandLineWords(argc, argv)),
                                               kProgram);
}
