// The window's start-up as a user meets it, whole process: the time from starting the program to
// its main window's first frame, and the peak memory once it is idle, each beside a bare Qt
// Widgets window of the same size. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says
// otherwise (xcb under Xvfb, say). Read the medians. SERVOTUNE_PROGRAM names another build of
// servotune to measure, for a before and after.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/first_frame.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Long enough after the first frame for the program to reach its idle state: the first poll
// ticks of a simulated servo have run.
constexpr std::chrono::milliseconds kSettle{1500};
constexpr int kFirstFrameTimeoutMs = 10000;
constexpr double kKibPerMib = 1024.0;

struct Started {
  double firstFrameMs = 0;
  double peakMib = 0;
};

// VmHWM: the most memory the process has held in RAM so far.
double peakMib(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kib = 0;
      status >> kib;
      return kib / kKibPerMib;
    }
    status.ignore(1 << 16, '\n');
  }
  return 0;
}

bool waitForFirstFrame(int output) {
  std::string seen;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kFirstFrameTimeoutMs);
  const std::string line = std::string(servotune::app::kFirstFrameLine) + '\n';
  while (seen.find(line) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd watched{output, POLLIN, 0};
    if (left <= 0 || ::poll(&watched, 1, static_cast<int>(left)) <= 0)
      return false;
    char buffer[256];
    const ssize_t got = ::read(output, buffer, sizeof buffer);
    if (got <= 0)
      return false;
    seen.append(buffer, static_cast<std::size_t>(got));
  }
  return true;
}

bool startAndMeasure(std::vector<std::string> words, Started& started) {
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  int ends[2];
  if (::pipe(ends) != 0)
    return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, ends[0]);
  pid_t child = 0;
  const auto start = Clock::now();
  const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  const bool framed = spawned == 0 && waitForFirstFrame(ends[0]);
  if (framed) {
    started.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::this_thread::sleep_for(kSettle);
    started.peakMib = peakMib(child);
  }
  if (spawned == 0) {
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
  }
  ::close(ends[0]);
  return framed;
}

void measure(benchmark::State& state, const std::vector<std::string>& words) {
  Started started;
  for (auto _ : state) {
    if (!startAndMeasure(words, started)) {
      state.SkipWithError("the program drew no first frame");
      return;
    }
    state.SetIterationTime(started.firstFrameMs / 1000);
  }
  state.counters["first_frame_ms"] = started.firstFrameMs;
  state.counters["peak_mib"] = started.peakMib;
}

std::string servotune() {
  const char* other = std::getenv("SERVOTUNE_PROGRAM");
  return other != nullptr ? other : SERVOTUNE_PROGRAM;
}

void Servotune(benchmark::State& state) {
  measure(state, {servotune(), "--report-first-frame"});
}
void ServotuneSimulated(benchmark::State& state) {
  measure(state, {servotune(), "--report-first-frame", "--simulate", "type3"});
}
void BareWindow(benchmark::State& state) {
  measure(state, {BARE_WINDOW_PROGRAM});
}

// Every program is started alike: ten times, each start timed on its own.
constexpr int kRuns = 10;
void startedTenTimes(benchmark::internal::Benchmark* starts) {
  starts->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns);
}
BENCHMARK(Servotune)->Apply(startedTenTimes);
BENCHMARK(ServotuneSimulated)->Apply(startedTenTimes);
BENCHMARK(BareWindow)->Apply(startedTenTimes);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
