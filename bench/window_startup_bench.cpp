// The window's start-up as a user meets it, whole process: the time from starting the program to
// its main window's first frame, the CPU time all its threads spent until then, and the peak
// memory once it is idle, each beside two yardsticks of the same size: a bare Qt Widgets window,
// and the same window with one label in the window's font, which starts the fonts as any window
// with text must. The starts of all programs are interleaved, and the medians and the ratios to
// both yardsticks are printed at the end. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM
// says otherwise (xcb under Xvfb, say). SERVOTUNE_PROGRAM names another build of servotune to
// measure, for a before and after.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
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
  double cpuMs = 0;
  double peakMib = 0;
};

// Every start of every program, for the medians and ratios at the end.
std::map<std::string, std::vector<Started>>& startsByProgram() {
  static std::map<std::string, std::vector<Started>> starts;
  return starts;
}

// The CPU time of all the process's threads so far, those that have ended too.
double cpuMs(pid_t process) {
  clockid_t clock{};
  timespec spent{};
  if (::clock_getcpuclockid(process, &clock) != 0 || ::clock_gettime(clock, &spent) != 0)
    return 0;
  return static_cast<double>(spent.tv_sec) * 1000 + static_cast<double>(spent.tv_nsec) / 1e6;
}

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
    started.cpuMs = cpuMs(child);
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

void measure(benchmark::State& state, const std::string& program,
             const std::vector<std::string>& words) {
  Started started;
  for (auto _ : state) {
    if (!startAndMeasure(words, started)) {
      state.SkipWithError("the program drew no first frame");
      return;
    }
    state.SetIterationTime(started.firstFrameMs / 1000);
    startsByProgram()[program].push_back(started);
  }
  state.counters["first_frame_ms"] = started.firstFrameMs;
  state.counters["cpu_ms"] = started.cpuMs;
  state.counters["peak_mib"] = started.peakMib;
}

std::string servotune() {
  const char* other = std::getenv("SERVOTUNE_PROGRAM");
  return other != nullptr ? other : SERVOTUNE_PROGRAM;
}

void Servotune(benchmark::State& state) {
  measure(state, "Servotune", {servotune(), "--report-first-frame"});
}
void ServotuneSimulated(benchmark::State& state) {
  measure(state, "ServotuneSimulated",
          {servotune(), "--report-first-frame", "--simulate", "type3"});
}
void BareWindow(benchmark::State& state) {
  measure(state, "BareWindow", {BARE_WINDOW_PROGRAM});
}
void LabelWindow(benchmark::State& state) {
  measure(state, "LabelWindow", {LABEL_WINDOW_PROGRAM});
}

// Every program is started alike: ten times, each start timed on its own.
constexpr int kRuns = 10;
void startedTenTimes(benchmark::internal::Benchmark* starts) {
  starts->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(kRuns);
}
BENCHMARK(Servotune)->Apply(startedTenTimes);
BENCHMARK(ServotuneSimulated)->Apply(startedTenTimes);
BENCHMARK(BareWindow)->Apply(startedTenTimes);
BENCHMARK(LabelWindow)->Apply(startedTenTimes);

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Medians {
  double firstFrameMs = 0;
  double cpuMs = 0;
  double peakMib = 0;
};

Medians mediansOf(const std::vector<Started>& starts) {
  std::vector<double> firstFrame, cpu, peak;
  for (const Started& started : starts) {
    firstFrame.push_back(started.firstFrameMs);
    cpu.push_back(started.cpuMs);
    peak.push_back(started.peakMib);
  }
  return {median(firstFrame), median(cpu), median(peak)};
}

void printRatios(const std::string& program, const Medians& of, const std::string& yardstick,
                 const Medians& to) {
  const std::string pair = program + " / " + yardstick;
  std::printf("%-37s %8.2fx %8.2fx %8.2fx\n", pair.c_str(), of.firstFrameMs / to.firstFrameMs,
              of.cpuMs / to.cpuMs, of.peakMib / to.peakMib);
}

// The medians of each program's starts, and each servotune's ratios to the yardsticks.
void printSummary() {
  std::map<std::string, Medians> medians;
  for (const auto& [program, starts] : startsByProgram())
    medians[program] = mediansOf(starts);
  std::printf("\n%-37s %9s %9s %9s\n", "median of the starts", "frame ms", "cpu ms", "peak MiB");
  for (const auto& [program, of] : medians)
    std::printf("%-37s %9.1f %9.1f %9.1f\n", program.c_str(), of.firstFrameMs, of.cpuMs,
                of.peakMib);
  for (const char* program : {"Servotune", "ServotuneSimulated"}) {
    for (const char* yardstick : {"BareWindow", "LabelWindow"}) {
      if (medians.count(program) != 0 && medians.count(yardstick) != 0)
        printRatios(program, medians[program], yardstick, medians[yardstick]);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The programs' starts take turns, so that a busy spell of the machine is shared out among them;
  // a --benchmark_enable_random_interleaving given after it still decides.
  std::vector<char*> arguments(argv, argv + argc);
  std::string interleaved = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleaved.data());
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printSummary();
  return 0;
}
