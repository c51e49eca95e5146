#include "firmware/package_builder.h"

#include <algorithm>
#include <cstdio>

#include "firmware/package_format.h"

namespace servotune::firmware {

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string hexBytes(const EraseBytes& bytes) {
  char text[5];
  std::snprintf(text, sizeof text, "%02X%02X", bytes[0], bytes[1]);
  return text;
}

}  // namespace

std::string packageText(const PackageContents& contents) {
  std::string text = kHeaderMarker + hexBytes(contents.bootIdentity) + contents.modelTag + kLineEnd;
  for (const EraseBytes& erase : contents.erases)
    text += kEraseDirectiveMark + hexBytes(erase) + kLineEnd;
  for (const DataRecord& record : contents.records) {
    for (std::size_t at = 0; at < record.data.size(); at += kPackageRecordBytes) {
      const std::size_t length = std::min(kPackageRecordBytes, record.data.size() - at);
      const auto address = static_cast<std::uint16_t>(record.address + at);
      text += dataRecordLine(address, std::span(record.data).subspan(at, length)) + kLineEnd;
    }
  }
  return text + endOfFileLine() + kLineEnd;
}

}  // namespace servotune::firmware
