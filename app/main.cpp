// servotune: the desktop window. Builds the core on the real adapter or the simulator,
// mirrors it in the main window and runs the event loop until the window closes.

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <exception>
#include <memory>

#include "app/confirm_dialog.h"
#include "app/main_window.h"
#include "app/qt_host.h"
#include "app/screenshot.h"
#include "app/simulator_window.h"
#include "app/theme.h"
#include "core/core.h"
#include "core/device_choice.h"
#include "core/standard_streams.h"
#include "device/clock.h"
#include "fileio/file_size_limit.h"
#include "sim/sim_state.h"

namespace {

using namespace servotune;

constexpr int kUsageError = 2;

// False, after telling the user why, when the simulated servo could not be kept.
bool keepSimulatedServo(const app::SimulatorWindow& window, const std::string& dir) {
  if (dir.empty() || !window.servo())
    return true;
  std::string error;
  if (sim::saveState(*window.servo(), dir, error))
    return true;
  QMessageBox::warning(nullptr, core::kApplicationTitle, QString::fromStdString(error));
  return false;
}

struct Options : core::DeviceOptions {
  std::string screenshot;  // PNG file for a picture of the window, or empty
};

int run(QApplication& application, const Options& options) {
  device::SystemClock clock;
  core::Devices devices = core::chooseDevices(options, clock);
  app::QtHost host;
  core::Core core(*devices.controller, clock, host, core::Settings::fromEnvironment());

  app::MainWindow window(core);
  auto* dialog = new app::ConfirmDialog(&window);
  host.attach(&window, dialog);
  core.start();

  std::unique_ptr<app::SimulatorWindow> simulatorWindow;
  if (devices.simulator != nullptr) {
    simulatorWindow = std::make_unique<app::SimulatorWindow>(
        *devices.simulator,
        [&core](const std::function<void()>& handler) { core.guarded(handler); });
    simulatorWindow->move(window.frameGeometry().right() + 16, window.y());
    simulatorWindow->show();
  }
  window.show();
  window.watchDevices();
  if (!options.screenshot.empty())
    app::screenshotWhenRead(core, window, QString::fromStdString(options.screenshot));
  const int status = application.exec();
  if (simulatorWindow && !keepSimulatedServo(*simulatorWindow, options.simState))
    return 1;
  return status;
}

// The command line is read before Qt starts, so that --help, --version and a usage error
// need no display.
int runProgram(int argc, char** argv) {
  CLI::App cli{"servotune: configure programmable RC servos through the USB adapter"};
  cli.set_version_flag("--version", std::string("servotune ") + SERVOTUNE_VERSION);
  Options options;
  CLI::Option* simulate =
      cli.add_option("--simulate", options.simulate,
                     "Use the built-in simulator with a servo of this family instead of hardware "
                     "(type3, type4, type2, legacy, none)")
          ->check(CLI::IsMember({"type3", "type4", "type2", "legacy", "none"}));
  cli.add_option("--sim-state", options.simState,
                 "Directory that keeps the simulated servo's memory between runs")
      ->needs(simulate);
  cli.add_option("--sim-boot-version", options.simBootVersion,
                 "Version text of the simulated servo's boot loader (4 characters, default V1.3)")
      ->check(CLI::Validator(core::simBootVersionProblem, "TEXT"))
      ->needs(simulate);
  cli.add_option("--sim-boot-id", options.simBootId,
                 "Boot identity of the simulated servo's boot loader (4 hex digits, default A50F)")
      ->check(CLI::Validator(core::simBootIdProblem, "HHHH"))
      ->needs(simulate);
  cli.add_option("--sim-report-us", options.simReportUs,
                 "Real time in microseconds that each report to the simulated adapter takes")
      ->check(CLI::Range(0, core::kSimReportUsMax))
      ->needs(simulate);
  cli.add_option("--sim-erase-ms", options.simEraseMs,
                 "Real time in milliseconds that the simulated boot loader's erase takes "
                 "(default 0)")
      ->check(CLI::Range(0, core::kSimEraseMsMax))
      ->needs(simulate);
  cli.add_option("--sim-silent-after", options.simSilentAfterMs,
                 "The simulated adapter falls silent this many milliseconds after start: it "
                 "takes every report and answers none")
      ->type_name("MS")
      ->check(CLI::NonNegativeNumber)
      ->needs(simulate);
  cli.add_option("--screenshot", options.screenshot,
                 "Once the servo is identified, click Read, save a PNG picture of the window "
                 "to this file and quit");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version end with 0; anything else the command line got wrong is a usage error.
    cli.exit(error);
    return error.get_exit_code() == 0 ? 0 : kUsageError;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName("servotune");
  QApplication::setWindowIcon(QIcon(":/artwork/servotune.svg"));
  app::applyDarkStyle();
  try {
    return run(application, options);
  } catch (const std::exception& error) {
    QMessageBox::critical(nullptr, core::kApplicationTitle, QString::fromUtf8(error.what()));
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!core::openMissingStandardDescriptors())
    return 1;
  fileio::reportFileSizeLimitAsWriteError();
  return core::finishStandardOutput(runProgram(argc, argv), "servotune");
}
