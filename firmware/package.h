#pragma once

// A package's text read into what the update does with each line: the header's boot identity and
// model tag, each erase directive's two bytes and each data record's byte pairs. Every number
// the update will use is read here, before anything is sent, so that a damaged package is
// refused before the servo's firmware is erased.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/payloads.h"

namespace servotune::firmware {

// A line the update acts on: it erases, writes a data record, or both. Lines that do neither
// are only counted, so that a package of many empty lines costs no memory for them.
struct PackageStep {
  std::uint32_t line = 0;           // counted from 0, the header included
  std::uint32_t recordStart = 0;    // where the record's byte pairs begin in Package::recordBytes
  std::optional<EraseBytes> erase;  // an erase directive's two bytes
  std::uint8_t recordPairs = 0;     // the record's byte pairs; 0 when the line is no data record
};

struct Package {
  std::string header;  // line 0 as it stands
  EraseBytes bootIdentity{};
  std::string modelTag;       // spaces removed
  std::size_t lineCount = 0;  // every line, the header included
  // In the order of their lines. A deque grows without copying what it holds, so a package of
  // many short lines never needs room for its steps twice.
  std::deque<PackageStep> steps;
  std::vector<std::uint8_t> recordBytes;  // the byte pairs of every record, one after another

  // A data record's byte pairs.
  std::span<const std::uint8_t> record(const PackageStep& step) const {
    return std::span(recordBytes).subspan(step.recordStart, step.recordPairs);
  }
};

struct PackageParse {
  std::optional<Package> package;
  // The first line that cannot be used whole, when there is no package, counting from 1 (the
  // header is line 1) as editors and pack's messages do.
  std::size_t badLine = 0;
};

bool isEraseDirective(std::string_view line);
bool isDataRecord(std::string_view line);

// Refuses a line with a character that is not a hex digit where a number is read, a data
// record whose byte count is above what one payload carries, that ends before its checksum,
// that does not fit the payload area, whose data runs past address 0xFFFF or whose checksum
// does not add up. The text must hold a line.
PackageParse parsePackage(std::string_view text);

}  // namespace servotune::firmware
