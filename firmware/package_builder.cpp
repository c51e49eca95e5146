/*
 * Writes a package's text into one growing string. The constructor puts down the header and the
 * erase directives, addRecord appends data records in pieces, and finish adds the end-of-file
 * record and hands over the text, leaving the writer empty. packageText makes these calls in that
 * order for records known beforehand.
 */
#include "firmware/package_builder.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "firmware/package_format.h"

namespace servotune::firmware {

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string hexBytes(const EraseBytes& bytes) {
  // Four hex digits and the terminating NUL.
  char text[5];
  std::snprintf(text, sizeof text, "%02X%02X", bytes[0], bytes[1]);
  return text;
}

}  // namespace

PackageWriter::PackageWriter(const EraseBytes& bootIdentity, const std::string& modelTag,
                             const std::vector<EraseBytes>& erases)
    : text_(kHeaderMarker + hexBytes(bootIdentity) + modelTag + kLineEnd) {
  for (const EraseBytes& erase : erases)
    text_ += kEraseDirectiveMark + hexBytes(erase) + kLineEnd;
}

void PackageWriter::addRecord(std::uint16_t address, std::span<const std::uint8_t> data) {
  // Pieces of at most 16 bytes: 40 bytes at 0x0100 become records at 0x0100, 0x0110 and 0x0120
  // holding 16, 16 and 8 bytes.
  for (std::size_t at = 0; at < data.size(); at += kPackageRecordBytes) {
    const std::size_t length = std::min(kPackageRecordBytes, data.size() - at);
    text_ += dataRecordLine(static_cast<std::uint16_t>(address + at), data.subspan(at, length));
    text_ += kLineEnd;
  }
}

std::string PackageWriter::finish() {
  text_ += endOfFileLine() + kLineEnd;
  return std::exchange(text_, std::string());
}

std::string packageText(const PackageContents& contents) {
  PackageWriter writer(contents.bootIdentity, contents.modelTag, contents.erases);
  for (const DataRecord& record : contents.records)
    writer.addRecord(record.address, record.data);
  return writer.finish();
}

}  // namespace servotune::firmware
