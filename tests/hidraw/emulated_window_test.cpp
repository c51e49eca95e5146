// The window as a process on the real device path: it hears of an adapter plugged in and out of
// the emulated kernel while it runs, as it would of a real one, claims it each time, and holds it
// against a second program.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "device/clock.h"
#include "device/protocol.h"
#include "sim/sim_adapter.h"
#include "sim/sim_servo.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/hidraw/test_bed.h"
#include "tests/support/process.h"

extern char** environ;

namespace servotune::emulation {
namespace {

using namespace std::chrono_literals;

constexpr auto kWindowAnswers = 20s;

// servotune on Qt's offscreen platform, under this test's preload and bed; its output goes to a
// file shown when the test fails. Ended with the test.
class RunningWindow {
 public:
  explicit RunningWindow(const fileio::TemporaryFolder& folder) : output_(folder / "window.txt") {
    std::vector<std::string> variables = {"QT_QPA_PLATFORM=offscreen"};
    for (char** variable = environ; *variable != nullptr; ++variable) {
      if (std::string_view(*variable).rfind("QT_QPA_PLATFORM=", 0) != 0)
        variables.emplace_back(*variable);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables)
      environment.push_back(variable.data());
    environment.push_back(nullptr);
    char* arguments[] = {const_cast<char*>(SERVOTUNE_PROGRAM), nullptr};
    const int outputFd = ::open(output_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(outputFd, STDOUT_FILENO);
      ::dup2(outputFd, STDERR_FILENO);
      ::execve(arguments[0], arguments, environment.data());
      ::_exit(127);
    }
    ::close(outputFd);
  }
  ~RunningWindow() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  RunningWindow(const RunningWindow&) = delete;
  RunningWindow& operator=(const RunningWindow&) = delete;

  std::string output() const { return fileio::readBytes(output_); }

 private:
  std::filesystem::path output_;
  pid_t pid_ = -1;
};

bool sent(const sim::SimAdapter& adapter, std::uint8_t command) {
  return std::ranges::any_of(adapter.commands(), [command](const device::Report& report) {
    return report[device::kCommandByte] == command;
  });
}

TEST(EmulatedWindow, ClaimsAnAdapterPluggedInAndAgainAfterItWasPulledOut) {
  device::RecordingClock clock;
  sim::SimAdapter adapter{clock};
  adapter.servo = sim::SimServo::make(device::ServoFamily::Type3);
  TestBed bed;
  fileio::TemporaryFolder folder;
  RunningWindow window(folder);

  // Checked, announced, then polled for its servo.
  const std::string node = bed.plug(adapter);
  EXPECT_TRUE(bed.waitUntil([&] { return sent(adapter, device::kCmdIdentify); }, kWindowAnswers))
      << window.output();

  // A window that missed the removal would take the new plug for the old adapter and stay quiet.
  bed.unplug(node);
  bed.withDevices([&] { adapter.clearCommands(); });
  bed.plug(adapter);
  EXPECT_TRUE(
      bed.waitUntil([&] { return sent(adapter, device::kCmdAdapterStatus); }, kWindowAnswers))
      << window.output();
}

// The command line as this test runs it: under its preload and bed.
testing::ProcessResult runCli(const fileio::TemporaryFolder& folder, const char* command) {
  testing::ProcessRun run;
  run.arguments = {command};
  run.workingFolder = folder.path();
  return testing::runProcess(SERVOTUNE_CLI_PROGRAM, run);
}

TEST(EmulatedWindow, ASecondProgramFindsTheAdapterInUseUntilTheWindowCloses) {
  device::RecordingClock clock;
  sim::SimAdapter adapter{clock};
  adapter.servo = sim::SimServo::make(device::ServoFamily::Type3);
  TestBed bed;
  bed.plug(adapter);
  fileio::TemporaryFolder folder;
  auto window = std::make_unique<RunningWindow>(folder);
  ASSERT_TRUE(bed.waitUntil([&] { return sent(adapter, device::kCmdIdentify); }, kWindowAnswers))
      << window->output();

  const auto refused = runCli(folder, "info");
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.out.find("The adapter /dev/hidraw0 is in use by another program."),
            std::string::npos)
      << refused.out << refused.err;
  const auto listed = runCli(folder, "list");
  EXPECT_EQ(listed.out, "/dev/hidraw0\tUSB Servo Programmer V1.2\n") << "listed all the same";

  window.reset();
  const auto freed = runCli(folder, "info");
  EXPECT_EQ(freed.exitCode, 0) << freed.out << freed.err;
}

// Two adapters: a second window, and the command line without --adapter, take the one that the
// first window leaves free.
TEST(EmulatedWindow, ASecondWindowAndTheCommandLineTakeTheAdapterLeftFree) {
  device::RecordingClock clock;
  sim::SimAdapter first{clock};
  sim::SimAdapter second{clock};
  first.servo = sim::SimServo::make(device::ServoFamily::Type3);
  second.servo = sim::SimServo::make(device::ServoFamily::Type4);
  TestBed bed;
  bed.plug(first);
  bed.plug(second);
  fileio::TemporaryFolder folder;
  const RunningWindow window(folder);
  ASSERT_TRUE(bed.waitUntil([&] { return sent(first, device::kCmdIdentify); }, kWindowAnswers))
      << window.output();

  const auto info = runCli(folder, "info");
  EXPECT_EQ(info.exitCode, 0) << info.out << info.err;
  EXPECT_EQ(info.out.find("in use"), std::string::npos) << info.out;
  EXPECT_TRUE(bed.withDevices([&] { return sent(second, device::kCmdIdentify); }));

  bed.withDevices([&] { second.clearCommands(); });
  fileio::TemporaryFolder otherFolder;
  const RunningWindow secondWindow(otherFolder);
  EXPECT_TRUE(bed.waitUntil([&] { return sent(second, device::kCmdIdentify); }, kWindowAnswers))
      << secondWindow.output();
}

}  // namespace
}  // namespace servotune::emulation
