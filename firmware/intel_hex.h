#pragma once

// Intel HEX in a 16-bit address space: the data records of a file, and the lines that write
// them back.

#include <cstdint>
#include <functional>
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

// Takes each data record as it is read; the data is gone once it returns.
using RecordSink = std::function<void(std::uint16_t address, std::span<const std::uint8_t> data)>;

struct HexReading {
  std::string error;                  // "line N: why", N counting from 1; empty when read whole
  std::vector<std::string> warnings;  // what was taken although it may not be what was meant
};

// Hands every data record that holds data to onRecord, in the file's order, until the
// end-of-file record; a byte-order mark at the start is passed over. Refuses a line that is not
// a record (saying what it is), a bad checksum, an unknown record type and data that reaches
// past 64 KiB (extended address records count). Warns of an address written twice with
// different values and of lines after the end-of-file record, which are not read.
HexReading readIntelHex(std::string_view text, const RecordSink& onRecord);

// ":LLAAAA00DD...CC" in upper-case hex; data holds at most 255 bytes.
std::string dataRecordLine(std::uint16_t address, std::span<const std::uint8_t> data);
std::string endOfFileLine();

}  // namespace servotune::firmware
