// pack's Intel HEX reader and the package it builds: records read from any text are written
// back and read again unchanged, and the package made of them is one the update accepts whole.

#include <cstdint>
#include <string>
#include <string_view>

#include "firmware/intel_hex.h"
#include "firmware/package.h"
#include "firmware/package_builder.h"
#include "fuzz/fuzz_check.h"
#include "tests/firmware/hex_records.h"

using namespace servotune::firmware;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const HexRecords read = readRecords(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.reading.error.empty())
    return 0;
  std::string written;
  for (const DataRecord& record : read.records)
    written += dataRecordLine(record.address, record.data) + "\r\n";
  written += endOfFileLine() + "\r\n";
  const HexRecords again = readRecords(written);
  FUZZ_CHECK(again.reading.error.empty());
  FUZZ_CHECK(again.records == read.records);

  if (read.records.empty())
    return 0;
  const PackageContents contents{{0xA5, 0x0F}, "ST-3015", {{0x00, 0x00}}, read.records};
  const std::string text = packageText(contents);
  const PackageParse parse = parsePackage(text);
  FUZZ_CHECK(parse.package.has_value());
  FUZZ_CHECK(parse.package->modelTag == "ST-3015");
  return 0;
}
