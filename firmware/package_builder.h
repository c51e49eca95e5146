#pragma once

// The plain text of a firmware package this program accepts: the header line, the erase
// directives, the data records in pieces that one program payload carries whole, and the
// end-of-file record. Lines end with CR LF.

#include <string>
#include <vector>

#include "firmware/intel_hex.h"
#include "firmware/payloads.h"

namespace servotune::firmware {

// Records are written with at most this many data bytes, as Intel HEX files usually are.
constexpr std::size_t kPackageRecordBytes = 16;

struct PackageContents {
  EraseBytes bootIdentity{};
  std::string modelTag;  // at most 8 characters, neither "$" nor ":" among them
  std::vector<EraseBytes> erases;
  std::vector<DataRecord> records;
};

std::string packageText(const PackageContents& contents);

}  // namespace servotune::firmware
