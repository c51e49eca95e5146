// servotune-emulated-adapter: runs a program against adapters emulated in a umockdev test bed,
// so that it takes the real device path (libudev, hidapi, a hidraw node) with no hardware. The
// adapters and servos are the simulator's, set up as --simulate sets them up; the first adapter
// has the serial number EMU0001, a second one EMU0002. Ends as the program ended.

#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "core/device_choice.h"
#include "core/simulator_options.h"
#include "device/clock.h"
#include "sim/sim_controller.h"
#include "tests/hidraw/preload.h"
#include "tests/hidraw/test_bed.h"

namespace {

using namespace servotune;

constexpr int kUsageError = 2;
constexpr int kFailure = 1;
constexpr int kCannotRun = 127;
constexpr int kSignalledBase = 128;
constexpr const char* kFirstSerial = "EMU0001";
constexpr const char* kSecondSerial = "EMU0002";

volatile sig_atomic_t programPid = 0;

extern "C" void passOn(int signal) {
  if (programPid > 0)
    ::kill(programPid, signal);
}

// A Ctrl-C or Ctrl-\ reaches the program from the terminal itself; a SIGTERM or SIGHUP sent to us
// is passed on. Either way we stay to take the bed down once the program has ended. Handlers, not
// SIG_IGN: the program must not inherit an ignored signal.
void passSignalsOn() {
  struct sigaction action {};
  action.sa_handler = passOn;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
  action.sa_handler = [](int) {};
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGQUIT, &action, nullptr);
}

// The program's wait status.
int run(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::execvp(argv[0], argv.data());
    // Another thread may hold a lock of the streams: only system calls until the end.
    const char* reason = std::strerror(errno);
    for (const char* part :
         std::initializer_list<const char*>{"Cannot run ", argv[0], ": ", reason, "\n"})
      ::write(STDERR_FILENO, part, std::strlen(part));
    ::_exit(kCannotRun);
  }
  programPid = child;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The bed itself reaches its /sys through the preload.
  emulation::runUnderPreload(argv);
  CLI::App cli{
      "servotune-emulated-adapter: runs PROGRAM against simulated adapters that the kernel, "
      "emulated by umockdev, shows as USB HID devices with hidraw nodes"};
  core::DeviceOptions options;
  options.simulate = "type3";
  const auto families = CLI::IsMember(core::kSimulatedFamilies);
  cli.add_option("--family", options.simulate, "The servo in the adapter (default type3)")
      ->check(families);
  cli.add_option("--second-adapter", options.simSecondAdapter,
                 "Plug in a second adapter with a servo of this family")
      ->check(families);
  core::addSimulatorSettings(cli, options, "Simulator settings, as with --simulate");
  cli.footer("PROGRAM [ARGS...] follow the options: the program to run and its arguments.");
  cli.prefix_command();
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    cli.exit(error);
    return error.get_exit_code() == 0 ? 0 : kUsageError;
  }
  const std::vector<std::string> program = cli.remaining();
  if (program.empty()) {
    std::cerr << cli.help() << "PROGRAM is missing.\n";
    return kUsageError;
  }

  int status = 0;
  try {
    // The nodes wait out the servo's work in real time themselves.
    device::RecordingClock clock;
    core::Devices devices = core::chooseDevices(options, clock);
    sim::SimController& simulator = *devices.simulator;
    // No program hears the simulator itself: what it has to say (a state file it cannot write)
    // goes to our stderr.
    simulator.setMessageHandler([](const std::string& text) { std::cerr << text << '\n'; });
    simulator.adapter().setSerialNumber(kFirstSerial);
    simulator.secondAdapter().setSerialNumber(kSecondSerial);
    {
      emulation::TestBed bed;
      bed.plug(simulator.adapter());
      if (!options.simSecondAdapter.empty())
        bed.plug(simulator.secondAdapter());
      passSignalsOn();
      status = run(program);
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return kFailure;
  }
  if (WIFSIGNALED(status)) {
    std::signal(WTERMSIG(status), SIG_DFL);
    std::raise(WTERMSIG(status));
    return kSignalledBase + WTERMSIG(status);
  }
  return WEXITSTATUS(status);
}
