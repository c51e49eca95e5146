// Deciphering 1 MiB with the AES component, beside OpenSSL's plain CBC on the same bytes.
// Prints MB/s for each and the component's share of OpenSSL's speed.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "crypto/xaes.h"

namespace {

using servotune::crypto::TXAes;
using Bytes = std::vector<std::uint8_t>;

// 1 MiB is a whole number of 16-byte blocks, which OpenSSL needs with padding off.
constexpr std::size_t kDataSizeBytes = 1 << 20;
// These strings are both the benchmark names and the keys of the reporter's speed map, so main's
// summary finds each run by them.
constexpr char kComponentBuffer[] = "AESDecBuf";
constexpr char kComponentFile[] = "AESDecFile";
constexpr char kOpenSslCbc[] = "OpenSslCbcDecrypt";

const Bytes kKey = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                    0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};
const Bytes kIv = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                   0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};

// Fixed bytes that vary from one index to the next: index 1 gives 131, and index 256 gives (33536
// + 1) mod 256 = 1.
Bytes varied(std::size_t length) {
  Bytes bytes(length);
  for (std::size_t i = 0; i < length; ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 131 + (i >> 8));
  }
  return bytes;
}

// Enciphered once, on first use, and shared by the buffer and OpenSSL runs, so the setup stays out
// of their timings and both decipher the same bytes.
const Bytes& cipherText() {
  static const Bytes cipher = [] {
    const Bytes plain = varied(kDataSizeBytes);
    Bytes out(kDataSizeBytes);
    TXAes().AESEncBuf(plain.data(), kDataSizeBytes, out.data(), kKey.data(), kIv.data());
    return out;
  }();
  return cipher;
}

// The process id in the name keeps concurrent runs from sharing files. main removes the folder
// after all benchmarks finish.
const std::filesystem::path& workDir() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("servotune-aes-bench-" + std::to_string(getpid()));
  return dir;
}

void componentBuffer(benchmark::State& state) {
  const TXAes aes;
  const Bytes& in = cipherText();
  Bytes out(kDataSizeBytes);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        aes.AESDecBuf(in.data(), kDataSizeBytes, out.data(), kKey.data(), kIv.data()));
    benchmark::ClobberMemory();
  }
  // The byte count lets the library print a rate beside each run.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDataSizeBytes));
}

void componentFile(benchmark::State& state) {
  const TXAes aes;
  std::filesystem::create_directories(workDir());
  const std::string plain = (workDir() / "plain").string();
  const std::string container = (workDir() / "container").string();
  const std::string out = (workDir() / "out").string();
  const Bytes data = varied(kDataSizeBytes);
  std::ofstream(plain, std::ios::binary)
      .write(reinterpret_cast<const char*>(data.data()), kDataSizeBytes);
  // The container is written once, before timing; if that fails, only this benchmark is skipped.
  if (!aes.AESEncFile(plain.c_str(), container.c_str(), kKey.data())) {
    state.SkipWithError("cannot write the container");
    return;
  }
  // A fresh target each time, as for the firmware update's temporary file: truncating a full
  // one makes ext4 flush it on close, which would measure the disk instead of the cipher.
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(out);
    state.ResumeTiming();
    // Any result but 1 marks the run as an error and leaves the loop.
    if (aes.AESDecFile(container.c_str(), out.c_str(), kKey.data()) != 1) {
      state.SkipWithError("the container did not decrypt");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDataSizeBytes));
}

void openSslCbc(benchmark::State& state) {
  const Bytes& in = cipherText();
  Bytes out(kDataSizeBytes);
  // One context serves every iteration. Each iteration sets the key and IV again, so
  // initialisation is part of the timing.
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  for (auto _ : state) {
    int written = 0;
    EVP_DecryptInit_ex2(context, EVP_aes_128_cbc(), kKey.data(), kIv.data(), nullptr);
    // The cipher text is exactly the plain text's size and so has no padding block; with padding
    // on, DecryptUpdate would hold the last block back.
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_DecryptUpdate(context, out.data(), &written, in.data(), static_cast<int>(kDataSizeBytes));
    benchmark::DoNotOptimize(written);
    benchmark::ClobberMemory();
  }
  EVP_CIPHER_CTX_free(context);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDataSizeBytes));
}

BENCHMARK(componentBuffer)->Name(kComponentBuffer)->Unit(benchmark::kMicrosecond);
BENCHMARK(componentFile)->Name(kComponentFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(openSslCbc)->Name(kOpenSslCbc)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's speed for the summary printed after the usual table.
class SpeedReporter : public benchmark::ConsoleReporter {
 public:
  // Prints the usual table first, then records MB/s only for iteration runs that succeeded, so
  // aggregates such as means are left out.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0) {
        // Wall time per iteration: 500 µs for 1 MiB gives 1048576 / 0.0005 / 1e6 ≈ 2097 MB/s.
        const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        megabytesPerSecond[run.benchmark_name()] = kDataSizeBytes / seconds / 1e6;
      }
    }
  }
  std::map<std::string, double> megabytesPerSecond;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  SpeedReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Removed only here, after every benchmark has run, since componentFile works in this folder.
  std::filesystem::remove_all(workDir());

  const auto& speed = reporter.megabytesPerSecond;
  // Without the OpenSSL figure there is no reference, for example when a filter ran only the
  // component benchmarks, so no summary is printed.
  if (!speed.contains(kOpenSslCbc)) {
    return 0;
  }
  const double reference = speed.at(kOpenSslCbc);
  std::printf("\n%-20s %10s %16s\n", "1 MiB decrypted", "MB/s", "of OpenSSL CBC");
  // Each line shows a speed and its share of OpenSSL's: 1000 MB/s against 2000 prints 50%. Names
  // that did not run are skipped.
  for (const char* name : {kComponentBuffer, kComponentFile, kOpenSslCbc}) {
    if (speed.contains(name)) {
      std::printf("%-20s %10.0f %15.0f%%\n", name, speed.at(name),
                  100.0 * speed.at(name) / reference);
    }
  }
  return 0;
}
