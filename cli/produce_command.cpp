/*
 * Adds the produce command, which writes one parameter file to servo after servo. produce loads
 * the profile through a FileSession for the given family and opens the CSV log if one is named. It
 * then attaches the adapter with the log on stderr. Last, it hands a ProductionRun and a bench of
 * pause, stop and clock callbacks to runProduction, which prints a line per unit on stdout.
 */
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/file_session.h"
#include "cli/input_clash.h"
#include "cli/production_report.h"
#include "cli/session.h"
#include "cli/stop_signals.h"
#include "cli/terminal.h"
#include "fileio/utf8_path.h"

namespace servotune::cli {

namespace {

constexpr int kFailed = 1;

struct ProduceOptions {
  std::string profile;
  std::string family;
  bool verify = false;
  std::string log;
};

// The profile and the log are checked first: a bad one refuses before any servo is touched.
int produce(const GlobalOptions& options, const ProduceOptions& produce) {
  FileSession file(produce.family);
  if (!file.open(produce.profile))
    return kFailed;
  // The profile is the family and working block that the file loaded into the file session's core.
  const production::Profile profile{file.core().state.family, file.core().state.workingBlock};
  std::string error;
  std::optional<production::ProductionLog> log =
      produce.log.empty()
          ? std::nullopt
          : production::ProductionLog::open(fileio::pathFromUtf8(produce.log), error);
  // Only a named log that failed to open is an error; an empty --log means no CSV, and the run
  // gets a null log.
  if (!produce.log.empty() && !log) {
    std::cerr << error << ".\n";
    return kFailed;
  }
  // Session output goes to stderr, so stdout carries only the unit lines and the summary.
  Session session(options, std::cerr);
  if (!session.attach())
    return kFailed;
  std::cerr << "Production run of " << produce.profile
            << ": plug in one servo after another; Ctrl-C ends the run.\n";
  // Ctrl-C, SIGTERM and a closed terminal end the run once the unit in hand is done, and so
  // does a reader of the unit lines that has gone away.
  requestStopOnSignal();
  production::ProductionRun run(session.core(), profile, produce.verify, log ? &*log : nullptr);
  const production::ProductionBench bench{
      [&] { session.waitForEvents(form::kPollIntervalMs); },
      [] { return stopRequested() || outputReaderGone(); },
      [] { return production::localTimeText(std::time(nullptr)); },
      {}};
  return runProduction(run, bench, std::cout);
}

}  // namespace

void addProduceCommand(CLI::App& app, GlobalOptions& options) {
  auto produceOptions = std::make_shared<ProduceOptions>();
  CLI::App* command = app.add_subcommand(
      "produce",
      "Write a parameter file to one servo after another, each plugged into the adapter in "
      "turn; Ctrl-C ends the run with a summary");
  command->add_option("PROFILE", produceOptions->profile, "Parameter file to write (*.svo)")
      ->required();
  command->add_option("--family", produceOptions->family, "Servo family the profile belongs to")
      ->required()
      ->check(CLI::IsMember({"type3", "type4", "legacy"}));
  command->add_flag("--verify", produceOptions->verify,
                    "Read each servo's parameters back and compare them with what was sent");
  command->add_option("--log", produceOptions->log,
                      "Append one CSV row per unit to this file (created with a header row)");
  command->footer(
      "Each unit prints one line. The exit status is 0 when no unit failed (a servo of "
      "another family, a failed write or verify), else 1.");
  command->callback([&options, produceOptions] {
    refuseInputClash({{"the profile", produceOptions->profile}},
                     {{"the log", produceOptions->log}});
    endCommand(produce(options, *produceOptions));
  });
}

}  // namespace servotune::cli
