#pragma once

// A firmware package of a given number of 16-byte records for the simulated type-3 servo,
// written to a private temporary folder that goes when the object does, and the flash that the
// update leaves.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "firmware/package_builder.h"
#include "firmware/package_reader.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/firmware/package_text.h"

namespace servotune::testing {

// The size of the updates the benchmarks time.
constexpr std::size_t kBenchRecords = 2048;

class UpdatePackage {
 public:
  UpdatePackage(std::size_t records, const firmware::PackageKey& key)
      : flash_(kFlashBytes, kErased) {
    firmware::PackageContents contents;
    contents.bootIdentity = {0xA5, 0x0F};
    contents.modelTag = "ST-3015";
    contents.erases = {{0x00, 0x00}};
    for (std::size_t i = 0; i < records; ++i) {
      std::vector<std::uint8_t> data(firmware::kPackageRecordBytes);
      for (std::size_t b = 0; b < data.size(); ++b) {
        data[b] = static_cast<std::uint8_t>(i * 7 + b);
        flash_[i * data.size() + b] = data[b];
      }
      contents.records.push_back({static_cast<std::uint16_t>(i * data.size()), data});
    }
    firmware::writePackageFile(path(), firmware::packageText(contents), key);
  }
  std::filesystem::path path() const { return folder_ / "bench.sfw"; }
  // The erase leaves 0xFF where no record writes.
  const std::vector<std::uint8_t>& flash() const { return flash_; }

 private:
  static constexpr std::size_t kFlashBytes = 0x10000;
  static constexpr std::uint8_t kErased = 0xFF;

  fileio::TemporaryFolder folder_;
  std::vector<std::uint8_t> flash_;
};

}  // namespace servotune::testing
