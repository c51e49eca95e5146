#pragma once

// The plain text of a firmware package this program accepts: the header line, the erase
// directives, the data records in pieces that one program payload carries whole, and the
// end-of-file record. Lines end with CR LF.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "firmware/intel_hex.h"
#include "firmware/payloads.h"

namespace servotune::firmware {

// Records are written with at most this many data bytes, as Intel HEX files usually are.
constexpr std::size_t kPackageRecordBytes = 16;

// Writes a package's text as its records come, so that none of them needs to be kept.
class PackageWriter {
 public:
  // modelTag: at most 8 characters, neither "$" nor ":" among them.
  PackageWriter(const EraseBytes& bootIdentity, const std::string& modelTag,
                const std::vector<EraseBytes>& erases);

  void addRecord(std::uint16_t address, std::span<const std::uint8_t> data);
  // The whole text, the end-of-file record added; the writer is empty afterwards.
  std::string finish();

 private:
  std::string text_;
};

struct PackageContents {
  EraseBytes bootIdentity{};
  std::string modelTag;
  std::vector<EraseBytes> erases;
  std::vector<DataRecord> records;
};

// The package of records known beforehand.
std::string packageText(const PackageContents& contents);

}  // namespace servotune::firmware
