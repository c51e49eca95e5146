/*
 * Turns a deciphered package's text into a Package in one pass, reading every number before
 * anything is sent. parsePackage reads the header's identity and tag, then walks every line, the
 * header included, through isEraseDirective and isDataRecord. twoBytes reads a directive's bytes,
 * and readRecordPairs checks a record and appends its pairs to the shared recordBytes, where each
 * PackageStep remembers its start. The first unusable line stops the parse and is reported
 * counting from 1.
 */
#include "firmware/package.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "fileio/hex_text.h"
#include "fileio/text_lines.h"
#include "firmware/package_format.h"
#include "firmware/package_lines.h"

namespace servotune::firmware {

namespace {

// Two bytes written as four digits at index, as the header and the erase directives hold them.
std::optional<EraseBytes> twoBytes(std::string_view line, std::size_t index) {
  const auto first = fileio::hexPair(line, index);
  const auto second = fileio::hexPair(line, index + 2);
  if (!first || !second)
    return std::nullopt;
  return EraseBytes{*first, *second};
}

// Appends the record's byte pairs to pairs; false, with pairs as they were, when the record
// cannot be used whole.
bool readRecordPairs(std::string_view line, std::vector<std::uint8_t>& pairs) {
  // One pair for each two characters after the mark, so a line of 11 characters gives (11 - 1) / 2
  // = 5 pairs. The line is never empty here because its mark was found, and more than 63 pairs
  // could not go into the record area beside its mark byte.
  const std::size_t count = (line.size() - 1) / 2;
  if (count == 0 || count > kRecordAreaBytes - 1)
    return false;
  const std::size_t start = pairs.size();
  // Every refusal after pairs were appended cuts pairs back to start, so recordBytes only ever
  // holds records that passed.
  const auto refuse = [&pairs, start] {
    pairs.resize(start);
    return false;
  };
  for (std::size_t m = 0; m < count; ++m) {
    const auto pair = fileio::hexPair(line, kRecordPairsIndex + 2 * m);
    if (!pair)
      return refuse();
    pairs.push_back(*pair);
  }
  // Taken only after the last push_back, since growing the vector may move its storage.
  const std::span<const std::uint8_t> record = std::span(pairs).subspan(start);
  if (record[0] > kRecordMaxDataBytes)
    return refuse();
  // Head, data and checksum. A count of 16 needs 4 + 16 + 1 = 21 pairs; any pairs beyond those are
  // kept but not summed.
  const std::size_t used = kRecordHeadBytes + record[0] + kRecordChecksumBytes;
  if (record.size() < used)
    return refuse();
  const std::size_t address = static_cast<std::size_t>(record[1]) << 8 | record[2];
  // Computed in size_t so it cannot wrap: 0xFFF8 with 16 data bytes gives 0x10008, past 0x10000,
  // and is refused.
  if (address + record[0] > kRecordAddressSpaceBytes)
    return refuse();
  // The used pairs, checksum included, must add to 0 modulo 256.
  const unsigned sum = std::accumulate(record.begin(), record.begin() + used, 0u);
  if ((sum & 0xFF) != 0)
    return refuse();
  return true;
}

}  // namespace

bool isEraseDirective(std::string_view line) {
  return line.find(kEraseDirectiveMark) != std::string_view::npos;
}

bool isDataRecord(std::string_view line) {
  // The type is read at index 7 wherever the mark stands; a line of 7 characters or fewer yields
  // an empty substring and is never a data record.
  return line.find(kRecordMark) != std::string_view::npos &&
         line.substr(std::min(line.size(), kRecordTypeIndex), kDataRecordType.size()) ==
             kDataRecordType;
}

// A step's line number and record start are 32 bits wide.
static_assert(kPackageMaxBytes < std::numeric_limits<std::uint32_t>::max());

PackageParse parsePackage(std::string_view text) {
  fileio::LineReader lines(text);
  Package package;
  package.header = lines.next().value_or("");
  const auto identity = twoBytes(package.header, kHeaderIdentityIndex);
  if (!identity)
    return {std::nullopt, 1};
  package.bootIdentity = *identity;
  package.modelTag = withoutSpaces(
      package.header.substr(std::min(package.header.size(), kModelTagIndex), kModelTagChars));
  std::optional<std::string_view> line = package.header;
  for (std::size_t j = 0; line; ++j, line = lines.next()) {
    package.lineCount = j + 1;
    // recordStart is the current end of recordBytes, where a record read on this line will begin.
    PackageStep step{static_cast<std::uint32_t>(j),
                     static_cast<std::uint32_t>(package.recordBytes.size()), std::nullopt, 0};
    if (isEraseDirective(*line)) {
      step.erase = twoBytes(*line, kEraseBytesIndex);
      if (!step.erase)
        return {std::nullopt, j + 1};
    }
    if (isDataRecord(*line)) {
      if (!readRecordPairs(*line, package.recordBytes))
        return {std::nullopt, j + 1};
      // Fits in 8 bits because readRecordPairs accepts at most 63 pairs.
      step.recordPairs = static_cast<std::uint8_t>(package.recordBytes.size() - step.recordStart);
    }
    // Lines that neither erase nor write are only counted in lineCount.
    if (step.erase || step.recordPairs > 0)
      package.steps.push_back(step);
  }
  return {std::move(package), 0};
}

}  // namespace servotune::firmware
