// Peak memory of the commands that read a large input, as a user runs them: servotune-cli pack
// on Intel HEX files and flash on a package, each 16 MiB, the largest either takes; and the
// package reader alone on the packages with the most lines that erase or write. Each run is a
// process of its own; its peak resident size is the figure (peak_MB), against the goal of four
// times the input plus 20 MB (goal_MB). A run above the goal is reported as an error.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "crypto/xaes.h"
#include "firmware/package_reader.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/firmware/package_text.h"

namespace {

using namespace servotune;

constexpr std::size_t kInputBytes = 16 * 1024 * 1024;
constexpr double kBytesPerMb = 1e6;
constexpr double kGoalFactor = 4;
constexpr double kGoalExtraMb = 20;

// The unit repeated as often as it fits after the start, within the input size.
std::string filled(std::string start, const std::string& unit, std::size_t limit) {
  start.reserve(limit);
  while (start.size() + unit.size() <= limit)
    start += unit;
  return start;
}

struct Peak {
  bool succeeded = false;
  double megabytes = 0;
};

// Runs work in a child process and takes the child's peak resident size. The child starts with
// what this process holds, so this process holds little.
Peak peakOfChild(const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(work() ? 0 : 1);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  return {WIFEXITED(status) && WEXITSTATUS(status) == 0,
          static_cast<double>(usage.ru_maxrss) * 1024 / kBytesPerMb};
}

class Inputs {
 public:
  // Made in a child process, so that their memory never belongs to this one.
  Inputs() {
    peakOfChild([this] {
      write("newlines.hex", std::string(kInputBytes, '\n'));
      write("one-byte-records.hex", filled("", ":0100000000FF\n", kInputBytes));
      const std::string header = "#A50FST-3015\r\n$0000\r\n";
      // The container adds a header block and pads to whole blocks: 32 bytes at most.
      const std::size_t plainLimit = kInputBytes - 32;
      writePackage("empty-lines.sfw", filled(header, "\n", plainLimit));
      writePackage("erase-lines.sfw", filled(header, "$0000\n", plainLimit));
      writePackage("one-byte-records.sfw", filled(header, ":0100000000FF\n", plainLimit));
      return true;
    });
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }

 private:
  void write(const std::string& name, const std::string& bytes) {
    fileio::writeBytes(folder_ / name, bytes);
  }
  void writePackage(const std::string& name, const std::string& plain) {
    firmware::writePackageFile(folder_ / name, plain, core::Settings::fromEnvironment().packageKey);
  }

  fileio::TemporaryFolder folder_;
};

const Inputs& inputs() {
  static const Inputs made;
  return made;
}

// Runs servotune-cli, its output thrown away, and takes its peak resident size.
Peak peakOfCli(std::vector<std::string> words) {
  words.insert(words.begin(), SERVOTUNE_CLI_PROGRAM);
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  return peakOfChild([&argv] {
    return std::freopen("/dev/null", "w", stdout) && std::freopen("/dev/null", "w", stderr) &&
           ::execv(argv[0], argv.data()) == 0;
  });
}

void report(benchmark::State& state, const Peak& peak, bool shouldSucceed) {
  const double inputMb = kInputBytes / kBytesPerMb;
  const double goalMb = kGoalFactor * inputMb + kGoalExtraMb;
  state.counters["peak_MB"] = peak.megabytes;
  state.counters["goal_MB"] = goalMb;
  if (peak.succeeded != shouldSucceed)
    state.SkipWithError("the command did not end as it should");
  else if (peak.megabytes > goalMb)
    state.SkipWithError("peak memory above the goal");
}

// A file of nothing but newlines holds no record: pack refuses it, after reading every line.
void PackPeakMemory(benchmark::State& state, const std::string& hex, bool packs) {
  Peak peak;
  for (auto _ : state) {
    peak = peakOfCli({"pack", inputs().path(hex), "--boot-id", "A50F", "--model", "ST-3015", "-o",
                      inputs().path(hex + ".sfw")});
  }
  report(state, peak, packs);
}
BENCHMARK_CAPTURE(PackPeakMemory, newlines, "newlines.hex", false)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PackPeakMemory, one_byte_records, "one-byte-records.hex", true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void FlashPeakMemory(benchmark::State& state, const std::string& package) {
  Peak peak;
  for (auto _ : state) {
    peak = peakOfCli({"--simulate", "type3", "flash", inputs().path(package), "--yes"});
  }
  report(state, peak, true);
}
BENCHMARK_CAPTURE(FlashPeakMemory, empty_lines, "empty-lines.sfw")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FlashPeakMemory, erase_lines, "erase-lines.sfw")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FlashPeakMemory, one_byte_records, "one-byte-records.sfw")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void PackageReadPeakMemory(benchmark::State& state, const std::string& package) {
  const std::string path = inputs().path(package);
  const firmware::PackageKey key = core::Settings::fromEnvironment().packageKey;
  Peak peak;
  for (auto _ : state) {
    peak = peakOfChild([&] {
      crypto::TXAes cipher;
      return firmware::readPackage(path, cipher, key).package.has_value();
    });
  }
  report(state, peak, true);
}
BENCHMARK_CAPTURE(PackageReadPeakMemory, empty_lines, "empty-lines.sfw")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PackageReadPeakMemory, erase_lines, "erase-lines.sfw")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PackageReadPeakMemory, one_byte_records, "one-byte-records.sfw")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
