#include "firmware/package.h"

#include <algorithm>
#include <numeric>

#include "fileio/hex_text.h"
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

std::optional<std::vector<std::uint8_t>> recordPairs(std::string_view line) {
  const std::size_t count = (line.size() - 1) / 2;
  if (count > kRecordAreaBytes - 1)
    return std::nullopt;
  std::vector<std::uint8_t> pairs;
  for (std::size_t m = 0; m < count; ++m) {
    const auto pair = fileio::hexPair(line, kRecordPairsIndex + 2 * m);
    if (!pair)
      return std::nullopt;
    pairs.push_back(*pair);
  }
  if (pairs.empty() || pairs[0] > kRecordMaxDataBytes)
    return std::nullopt;
  const std::size_t used = kRecordHeadBytes + pairs[0] + kRecordChecksumBytes;
  if (pairs.size() < used)
    return std::nullopt;
  const std::size_t address = static_cast<std::size_t>(pairs[1]) << 8 | pairs[2];
  if (address + pairs[0] > kRecordAddressSpaceBytes)
    return std::nullopt;
  const unsigned sum = std::accumulate(pairs.begin(), pairs.begin() + used, 0u);
  if ((sum & 0xFF) != 0)
    return std::nullopt;
  return pairs;
}

}  // namespace

bool isEraseDirective(std::string_view line) {
  return line.find(kEraseDirectiveMark) != std::string_view::npos;
}

bool isDataRecord(std::string_view line) {
  return line.find(kRecordMark) != std::string_view::npos &&
         line.substr(std::min(line.size(), kRecordTypeIndex), kDataRecordType.size()) ==
             kDataRecordType;
}

PackageParse parsePackage(const std::vector<std::string>& lines) {
  Package package;
  package.header = lines.front();
  const auto identity = twoBytes(package.header, kHeaderIdentityIndex);
  if (!identity)
    return {std::nullopt, 0};
  package.bootIdentity = *identity;
  package.modelTag = withoutSpaces(
      package.header.substr(std::min(package.header.size(), kModelTagIndex), kModelTagChars));
  for (std::size_t j = 0; j < lines.size(); ++j) {
    PackageLine line;
    if (isEraseDirective(lines[j])) {
      line.erase = twoBytes(lines[j], kEraseBytesIndex);
      if (!line.erase)
        return {std::nullopt, j};
    }
    if (isDataRecord(lines[j])) {
      line.record = recordPairs(lines[j]);
      if (!line.record)
        return {std::nullopt, j};
    }
    package.lines.push_back(std::move(line));
  }
  return {std::move(package), 0};
}

}  // namespace servotune::firmware
