#pragma once

// Every data record of an Intel HEX text, collected as the reader hands them out.

#include <string_view>
#include <vector>

#include "firmware/intel_hex.h"

namespace servotune::firmware {

struct HexRecords {
  HexReading reading;
  std::vector<DataRecord> records;
};

inline HexRecords readRecords(std::string_view text) {
  HexRecords read;
  read.reading =
      readIntelHex(text, [&read](std::uint16_t address, std::span<const std::uint8_t> data) {
        read.records.push_back({address, {data.begin(), data.end()}});
      });
  return read;
}

}  // namespace servotune::firmware
