#pragma once

// A package's lines read into what the update does with each: the header's boot identity and
// model tag, each erase directive's two bytes and each data record's byte pairs. Every number
// the update will use is read here, before anything is sent, so that a damaged package is
// refused before the servo's firmware is erased.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/payloads.h"

namespace servotune::firmware {

struct PackageLine {
  std::optional<EraseBytes> erase;                  // an erase directive's two bytes
  std::optional<std::vector<std::uint8_t>> record;  // a data record's byte pairs
};

struct Package {
  std::string header;  // line 0 as it stands
  EraseBytes bootIdentity{};
  std::string modelTag;            // spaces removed
  std::vector<PackageLine> lines;  // one per line, the header included
};

struct PackageParse {
  std::optional<Package> package;
  std::size_t badLine = 0;  // the first line that cannot be used whole, when there is no package
};

bool isEraseDirective(std::string_view line);
bool isDataRecord(std::string_view line);

// Refuses a line with a character that is not a hex digit where a number is read, a data
// record whose byte count is above what one payload carries, that ends before its checksum,
// that does not fit the payload area, whose data runs past address 0xFFFF or whose checksum
// does not add up. lines must not be empty.
PackageParse parsePackage(const std::vector<std::string>& lines);

}  // namespace servotune::firmware
