#pragma once

// Intel HEX in a 16-bit address space: the data records of a file, and the lines that write
// them back.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace servotune::firmware {

struct DataRecord {
  std::uint16_t address = 0;
  std::vector<std::uint8_t> data;

  bool operator==(const DataRecord&) const = default;
};

struct HexReading {
  std::vector<DataRecord> records;  // in the file's order
  std::string error;                // "line N: why", N counting from 1; empty when read whole
};

// Reads until the end-of-file record. Refuses a line that is not a record, a bad checksum, an
// unknown record type and data that reaches past 64 KiB (extended address records count).
HexReading readIntelHex(std::string_view text);

// ":LLAAAA00DD...CC" in upper-case hex; data holds at most 255 bytes.
std::string dataRecordLine(std::uint16_t address, std::span<const std::uint8_t> data);
std::string endOfFileLine();

}  // namespace servotune::firmware
