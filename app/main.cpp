// servotune: the desktop window. Builds the core on the real adapter or the simulator,
// mirrors it in the main window and runs the event loop until the window closes.

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>
#include <exception>
#include <memory>

#include "app/artwork.h"
#include "app/first_frame.h"
#include "app/main_window.h"
#include "app/program_end.h"
#include "app/screenshot.h"
#include "app/signal_pipe.h"
#include "app/simulator_window.h"
#include "app/theme.h"
#include "app/window_program.h"
#include "app/window_slot.h"
#include "core/core.h"
#include "core/device_choice.h"
#include "core/simulator_options.h"
#include "core/standard_streams.h"
#include "device/clock.h"

namespace {

using namespace servotune;

constexpr int kUsageError = 2;

struct Options : core::DeviceOptions {
  std::string screenshot;  // PNG file for a picture of the window, or empty
  bool reportFirstFrame = false;
};

// The core lives on the device thread once it runs; until then this thread builds the windows
// on it and takes their first state from it.
int run(QApplication& application, const Options& options) {
  device::SystemClock clock;
  core::Devices devices = core::chooseDevices(options, clock);
  app::WindowProgram<> program(*devices.controller, clock, core::Settings::fromEnvironment());
  app::MainWindow& window = *program.window;
  // A second window of the program opens offset from the first rather than exactly on it.
  const app::WindowSlot slot(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
  window.move(window.pos() + slot.offset());
  QApplication::setQuitOnLastWindowClosed(false);
  app::ProgramEnd end(window, program.deviceThread, program.windowMail, program.core,
                      [](int status) { QCoreApplication::exit(status); });
  end.cancelDialogsOf(program.host);
  const app::SignalPipe stopSignals([&end](int signal) { end.stopSignal(signal); });

  std::unique_ptr<sim::SimPanel> panel;
  std::unique_ptr<app::SimulatorWindow> simulatorWindow;
  if (devices.simulator != nullptr) {
    panel = std::make_unique<sim::SimPanel>(*devices.simulator);
    simulatorWindow = std::make_unique<app::SimulatorWindow>(*panel, program.crossing);
    simulatorWindow->move(window.frameGeometry().right() + 16, window.y());
    if (options.simSilentAfterMs != core::kNeverSilent)
      QTimer::singleShot(options.simSilentAfterMs, simulatorWindow.get(),
                         [&simulatorWindow] { simulatorWindow->refresh(); });
  }
  if (options.reportFirstFrame)
    app::reportFirstFrame(window);
  // Where the compositor places windows itself (Wayland), the window shown last lies on top: the
  // main one, so that the Simulator never covers it.
  if (simulatorWindow)
    simulatorWindow->show();
  window.show();
  // The user starts in the main window, on its Read button, also where no window manager (or a
  // reluctant one) gives a new window the focus.
  window.activateWindow();
  if (!options.screenshot.empty())
    app::screenshotWhenRead(program.core, window, program.crossing,
                            QString::fromStdString(options.screenshot),
                            [&end](int status) { end.endWith(status); });
  program.start();
  const int status = application.exec();
  // Normally over by now: the loop ends once the device thread has.
  program.deviceThread.stop();
  return status;
}

// The command line is read before Qt starts, so that --help, --version and a usage error
// need no display.
int runProgram(int argc, char** argv) {
  // Named, so that the usage line names the program rather than the path it was started by.
  CLI::App cli{"servotune: configure programmable RC servos through the USB adapter", "servotune"};
  cli.set_version_flag("--version", std::string("servotune ") + SERVOTUNE_VERSION);
  Options options;
  core::addSimulatorOptions(cli, options, "Options");
  cli.add_option("--screenshot", options.screenshot,
                 "Once the servo is identified, click Read, save a PNG picture of the window "
                 "to this file and quit");
  cli.add_flag("--report-first-frame", options.reportFirstFrame,
               "Print \"first frame\" on stdout once the main window has drawn its first frame, "
               "for start-up measurements");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // Help and version end with 0; anything else the command line got wrong is a usage error.
    cli.exit(error);
    return error.get_exit_code() == 0 ? 0 : kUsageError;
  }

  QApplication application(argc, argv);
  QApplication::setApplicationName("servotune");
  // The Wayland app id and the X11 window class, by which the desktop finds servotune.desktop.
  QApplication::setDesktopFileName("servotune");
  QApplication::setWindowIcon(app::artworkIcon(":/artwork/servotune.svg"));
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
  if (!core::prepareProgramFiles())
    return 1;
  return core::finishStandardOutput(runProgram(argc, argv), "servotune");
}
