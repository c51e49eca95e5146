/*
 * Reads Intel HEX text into 16-bit addressed data for a sink, and writes data and end-of-file
 * record lines. readIntelHex walks the lines and refuses at the first bad one with its line
 * number. It tracks the base address from segment and linear records and passes each non-empty
 * data record to onRecord in file order. It also collects warnings for rewritten bytes and for
 * lines after the end record. WrittenBytes keeps one flag and one value per address.
 */
#include "firmware/intel_hex.h"

#include <array>
#include <cstdio>
#include <numeric>
#include <optional>

#include "fileio/hex_text.h"
#include "fileio/text_lines.h"
#include "firmware/package_format.h"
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
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";

// Each byte takes two digits; an odd digit count or a non-hex pair refuses the whole line, so
// "0A1" gives nothing.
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
  const auto end = line.find_last_not_of(kBlanks);
  // Only trailing blanks are cut; leading blanks stay so notARecord can report them.
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

std::string hexByte(std::uint8_t byte) {
  char text[3];
  std::snprintf(text, sizeof text, "%02X", byte);
  return text;
}

std::string hexAddress(std::uint32_t address, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, address);
  return text;
}

std::string recordLine(std::uint8_t type, std::uint16_t address,
                       std::span<const std::uint8_t> data) {
  const auto count = static_cast<std::uint8_t>(data.size());
  const auto high = static_cast<std::uint8_t>(address >> 8);
  const auto low = static_cast<std::uint8_t>(address & 0xFF);
  // The checksum is the two's complement of the low byte of the sum. For count 0, address 0 and
  // type 1 the sum is 1 and the checksum 0xFF, giving ":00000001FF".
  unsigned sum = count + high + low + type;
  std::string line = ":" + hexByte(count) + hexByte(high) + hexByte(low) + hexByte(type);
  for (std::uint8_t byte : data) {
    line += hexByte(byte);
    sum += byte;
  }
  return line + hexByte(static_cast<std::uint8_t>(-sum & 0xFF));
}

// The base address that a segment or linear address record's two bytes set.
std::uint32_t baseAddress(std::uint8_t type, std::span<const std::uint8_t> value) {
  // A segment value is shifted by 4 and a linear one by 16: segment 0x1000 and linear 0x0001 both
  // give base 0x10000.
  const std::uint32_t number = value[0] << 8 | value[1];
  return type == kTypeSegmentAddress ? number << 4 : number << 16;
}

// What a line that does not start with the record mark is, for the refusal.
std::string notARecord(std::string_view line) {
  // For a line of only blanks, find_first_not_of gives npos, and min keeps substr at the end
  // instead of past it.
  const std::string_view content =
      line.substr(std::min(line.size(), line.find_first_not_of(kBlanks)));
  if (content.starts_with(';') || content.starts_with('#') || content.starts_with("//"))
    return "a comment line, not an Intel HEX record";
  if (content.starts_with(':'))
    return "leading blanks before the record's ':'";
  return "not an Intel HEX record";
}

// Data that does not fit the servo's 16-bit addresses; a firmware linked for a higher address
// (0x08000000, say) fits once its addresses are moved down.
std::string pastTheAddressSpace(std::uint32_t address) {
  const std::string where = "data at " + hexAddress(address, 8);
  if (address < kRecordAddressSpaceBytes)
    return where + " runs past 64 KiB, beyond the servo's 16-bit addresses";
  // The suggested shift clears the address bits below the space size, so 0x08000200 becomes
  // 0x08000000.
  return where +
         " lies past 64 KiB, beyond the servo's 16-bit addresses; rebase the file first, for "
         "example: objcopy -I ihex -O ihex --change-addresses -" +
         hexAddress(address & ~(kRecordAddressSpaceBytes - 1), 8) + " in.hex out.hex";
}

// Remembers every byte written, to tell when a later record writes one again differently.
class WrittenBytes {
 public:
  void write(std::uint16_t address, std::span<const std::uint8_t> data, std::size_t line) {
    for (std::size_t i = 0; i < data.size(); ++i) {
      const std::size_t at = address + i;
      // conflicts_ counts every rewritten byte whose value changes. Through the post-increment
      // test, only the first such byte sets firstAddress_ and firstLine_. Writing the same value
      // again is no conflict.
      if (written_[at] && values_[at] != data[i] && conflicts_++ == 0) {
        firstAddress_ = static_cast<std::uint16_t>(at);
        firstLine_ = line;
      }
      written_[at] = true;
      values_[at] = data[i];
    }
  }

  // The warning, or nothing when no byte was written twice with different values.
  std::optional<std::string> warning() const {
    if (conflicts_ == 0)
      return std::nullopt;
    const std::string order = "; the records are packed in the file's order, so the later ";
    if (conflicts_ == 1) {
      return "warning: line " + std::to_string(firstLine_) + " writes " +
             hexAddress(firstAddress_, 4) + " again with another value" + order +
             "value is written last";
    }
    return "warning: " + std::to_string(conflicts_) +
           " bytes are written again with other values, the first at " +
           hexAddress(firstAddress_, 4) + " on line " + std::to_string(firstLine_) + order +
           "values are written last";
  }

 private:
  std::vector<bool> written_ = std::vector<bool>(kRecordAddressSpaceBytes);
  std::vector<std::uint8_t> values_ = std::vector<std::uint8_t>(kRecordAddressSpaceBytes);
  std::size_t conflicts_ = 0;
  std::uint16_t firstAddress_ = 0;
  std::size_t firstLine_ = 0;
};

std::string linesIgnored(std::size_t lines) {
  return "warning: " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
         " after the end-of-file record " + (lines == 1 ? "is" : "are") + " ignored";
}

}  // namespace

HexReading readIntelHex(std::string_view text, const RecordSink& onRecord) {
  HexReading reading;
  text = textUpToNul({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  if (text.starts_with(kByteOrderMark))
    text.remove_prefix(kByteOrderMark.size());
  fileio::LineReader lines(text);
  WrittenBytes written;
  std::uint32_t base = 0;
  std::size_t n = 0;
  bool ended = false;
  std::size_t afterEnd = 0;
  for (std::optional<std::string_view> next = lines.next(); next; next = lines.next()) {
    ++n;
    const std::string_view line = trimmed(*next);
    // n counts from 1. Warnings are only gathered after the last line, so a refused reading
    // carries none.
    auto refuse = [&](const std::string& why) {
      reading.error = "line " + std::to_string(n) + ": " + why;
      return reading;
    };
    if (line.empty())
      continue;
    // After the end record, non-empty lines are only counted for the warning, not parsed.
    if (ended) {
      ++afterEnd;
      continue;
    }
    if (line.front() != ':')
      return refuse(notARecord(line));
    const auto bytes = hexBytes(line.substr(1));
    if (!bytes || bytes->size() < kRecordOverheadBytes)
      return refuse("not an Intel HEX record");
    // The first byte is the data count, so a record with count 2 must decode to seven bytes.
    if (bytes->size() != (*bytes)[0] + kRecordOverheadBytes)
      return refuse("the byte count does not match the record's length");
    // All bytes, checksum included, must sum to zero modulo 256.
    if ((std::accumulate(bytes->begin(), bytes->end(), 0u) & 0xFF) != 0)
      return refuse("checksum error");
    const std::uint8_t type = (*bytes)[3];
    const std::span<const std::uint8_t> value = std::span(*bytes).subspan(4, bytes->size() - 5);
    if (type == kTypeEndOfFile) {
      ended = true;
    } else if (type == kTypeSegmentAddress || type == kTypeLinearAddress) {
      if (value.size() != 2)
        return refuse("an address record holds two bytes");
      base = baseAddress(type, value);
    } else if (type == kTypeData) {
      // The record's 16-bit offset is added to the base; with a linear base of 0x10000, any
      // non-empty data lies past 64 KiB and is refused.
      const std::uint32_t address = base + ((*bytes)[1] << 8 | (*bytes)[2]);
      if (address + value.size() > kRecordAddressSpaceBytes)
        return refuse(pastTheAddressSpace(address));
      // Empty data records pass the range check but reach neither the conflict tracking nor the
      // sink.
      if (!value.empty()) {
        written.write(static_cast<std::uint16_t>(address), value, n);
        onRecord(static_cast<std::uint16_t>(address), value);
      }
    } else if (type != kTypeStartSegment && type != kTypeStartLinear) {
      return refuse("unknown record type 0x" + hexByte(type));
    }
  }
  if (const auto overwritten = written.warning())
    reading.warnings.push_back(*overwritten);
  if (afterEnd > 0)
    reading.warnings.push_back(linesIgnored(afterEnd));
  return reading;
}

std::string dataRecordLine(std::uint16_t address, std::span<const std::uint8_t> data) {
  return recordLine(kTypeData, address, data);
}

std::string endOfFileLine() {
  // With address 0 and no data, this is the fixed ":00000001FF" line.
  return recordLine(kTypeEndOfFile, 0, {});
}

}  // namespace servotune::firmware
