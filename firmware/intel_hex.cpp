#include "firmware/intel_hex.h"

#include <cstdio>
#include <numeric>
#include <optional>

#include "fileio/hex_text.h"
#include "fileio/text_lines.h"
#include "firmware/package_lines.h"

namespace servotune::firmware {

namespace {

constexpr std::uint8_t kTypeData = 0x00;
constexpr std::uint8_t kTypeEndOfFile = 0x01;
constexpr std::uint8_t kTypeSegmentAddress = 0x02;
constexpr std::uint8_t kTypeStartSegment = 0x03;
constexpr std::uint8_t kTypeLinearAddress = 0x04;
constexpr std::uint8_t kTypeStartLinear = 0x05;
constexpr std::size_t kRecordOverheadBytes = 5;  // count, address, type, checksum
constexpr std::uint32_t kAddressSpaceBytes = 0x10000;

std::optional<std::vector<std::uint8_t>> hexBytes(std::string_view digits) {
  if (digits.size() % 2 != 0)
    return std::nullopt;
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const auto byte = fileio::hexPair(digits, i);
    if (!byte)
      return std::nullopt;
    bytes.push_back(*byte);
  }
  return bytes;
}

std::string_view trimmed(std::string_view line) {
  const auto end = line.find_last_not_of(" \t");
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

std::string hexByte(std::uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

std::string recordLine(std::uint8_t type, std::uint16_t address,
                       std::span<const std::uint8_t> data) {
  const auto count = static_cast<std::uint8_t>(data.size());
  const auto high = static_cast<std::uint8_t>(address >> 8);
  const auto low = static_cast<std::uint8_t>(address & 0xFF);
  unsigned sum = count + high + low + type;
  std::string line = ":" + hexByte(count) + hexByte(high) + hexByte(low) + hexByte(type);
  for (std::uint8_t byte : data) {
    line += hexByte(byte);
    sum += byte;
  }
  return line + hexByte(static_cast<std::uint8_t>(-sum & 0xFF));
}

// The base address that a segment or linear address record's two bytes set.
std::uint32_t baseAddress(std::uint8_t type, const std::vector<std::uint8_t>& value) {
  const std::uint32_t number = value[0] << 8 | value[1];
  return type == kTypeSegmentAddress ? number << 4 : number << 16;
}

}  // namespace

HexReading readIntelHex(std::string_view text) {
  HexReading reading;
  fileio::LineReader lines(
      textUpToNul({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
  std::uint32_t base = 0;
  std::size_t n = 0;
  for (std::optional<std::string_view> next = lines.next(); next; next = lines.next(), ++n) {
    const std::string_view line = trimmed(*next);
    auto refuse = [&](const std::string& why) {
      reading.error = "line " + std::to_string(n + 1) + ": " + why;
      return reading;
    };
    if (line.empty())
      continue;
    if (line.front() != ':')
      return refuse("not an Intel HEX record");
    const auto bytes = hexBytes(line.substr(1));
    if (!bytes || bytes->size() < kRecordOverheadBytes)
      return refuse("not an Intel HEX record");
    if (bytes->size() != (*bytes)[0] + kRecordOverheadBytes)
      return refuse("the byte count does not match the record's length");
    if ((std::accumulate(bytes->begin(), bytes->end(), 0u) & 0xFF) != 0)
      return refuse("checksum error");
    const std::uint8_t type = (*bytes)[3];
    const std::vector<std::uint8_t> value(bytes->begin() + 4, bytes->end() - 1);
    if (type == kTypeEndOfFile)
      break;
    if (type == kTypeSegmentAddress || type == kTypeLinearAddress) {
      if (value.size() != 2)
        return refuse("an address record holds two bytes");
      base = baseAddress(type, value);
    } else if (type == kTypeData) {
      const std::uint32_t address = base + ((*bytes)[1] << 8 | (*bytes)[2]);
      if (address + value.size() > kAddressSpaceBytes)
        return refuse("data past 64 KiB, beyond the servo's 16-bit addresses");
      if (!value.empty())
        reading.records.push_back({static_cast<std::uint16_t>(address), value});
    } else if (type != kTypeStartSegment && type != kTypeStartLinear) {
      return refuse("unknown record type 0x" + hexByte(type));
    }
  }
  return reading;
}

std::string dataRecordLine(std::uint16_t address, std::span<const std::uint8_t> data) {
  return recordLine(kTypeData, address, data);
}

std::string endOfFileLine() {
  return recordLine(kTypeEndOfFile, 0, {});
}

}  // namespace servotune::firmware
