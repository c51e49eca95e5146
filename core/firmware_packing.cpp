/*
 * Turns an Intel HEX file into an enciphered firmware package, and checks the texts that go into
 * its header. packFirmware reads the file up to a size limit and streams each data record straight
 * into a PackageWriter while counting records and bytes. It then enciphers the finished text with
 * the package key and replaces the output file with the container. Each failure comes back as a
 * Packing whose error names the file concerned.
 */
#include "core/firmware_packing.h"

#include <cstdint>
#include <span>

#include "crypto/cipher_unavailable.h"
#include "crypto/xaes.h"
#include "fileio/hex_text.h"
#include "fileio/regular_file.h"
#include "fileio/replacing_file.h"
#include "fileio/utf8_path.h"
#include "firmware/intel_hex.h"
#include "firmware/package_builder.h"
#include "firmware/package_format.h"
#include "firmware/package_lines.h"

namespace servotune::core {

namespace {

// A 64 KiB firmware takes about 180 KB as Intel HEX.
constexpr std::size_t kHexFileMaxBytes = 16 * 1024 * 1024;

// Dereferences the parse unchecked, so the text must already satisfy twoBytesProblem; packFirmware
// relies on its request's bootId and erases having passed that check.
firmware::EraseBytes twoBytes(const std::string& text) {
  return *fileio::bytesFromHex<2>(text);
}

Packing refused(std::string error) {
  Packing packing;
  packing.error = std::move(error);
  return packing;
}

}  // namespace

std::string twoBytesProblem(const std::string& text) {
  return fileio::bytesFromHex<2>(text) ? "" : "must be 4 hexadecimal digits";
}

// The tag fills the header's eight model places; "$" or ":" would make the header an erase
// directive or a record. Spaces are taken out when a package is read, so blanks alone name no
// model.
std::string modelTagProblem(const std::string& text) {
  if (text.empty() || text.size() > firmware::kModelTagChars)
    return "must be 1 to 8 characters";
  if (firmware::withoutSpaces(text).empty())
    return "must hold a character other than blanks";
  // Bytes of a multi-byte UTF-8 character fall outside space to tilde whether char is signed or
  // not, so they are refused too.
  for (char c : text) {
    if (c < ' ' || c > '~' || c == firmware::kEraseDirectiveMark || c == firmware::kRecordMark)
      return "must be printable ASCII without '$' or ':'";
  }
  return "";
}

Packing packFirmware(const PackRequest& request, const CipherKey& packageKey) {
  std::string error;
  const auto hex =
      fileio::readRegularFile(fileio::pathFromUtf8(request.hexFile), kHexFileMaxBytes, error);
  if (!hex)
    return refused(request.hexFile + ": " + error);
  if (hex->longer)
    return refused(request.hexFile + ": too large for an Intel HEX file of 64 KiB");

  std::vector<firmware::EraseBytes> erases;
  for (const std::string& erase : request.erases)
    erases.push_back(twoBytes(erase));
  // Each record goes into the package's text as it is read: none is kept.
  firmware::PackageWriter writer(twoBytes(request.bootId), request.model, erases);
  Packing packing;
  const firmware::HexReading reading =
      firmware::readIntelHex({reinterpret_cast<const char*>(hex->bytes.data()), hex->bytes.size()},
                             [&](std::uint16_t address, std::span<const std::uint8_t> data) {
                               writer.addRecord(address, data);
                               ++packing.records;
                               packing.dataBytes += data.size();
                             });
  if (!reading.error.empty())
    return refused(request.hexFile + ": " + reading.error);
  // A file that reads without error but yields no data record would give an empty package, so it
  // is refused.
  if (packing.records == 0)
    return refused(request.hexFile + ": holds no data record");
  for (const std::string& warning : reading.warnings)
    packing.warnings.push_back(request.hexFile + ": " + warning);

  const std::string text = writer.finish();
  crypto::TXAes cipher;
  std::vector<std::uint8_t> container;
  bool sealed = false;
  // A missing cipher is reported against the output file, and nothing is written.
  try {
    sealed =
        cipher.encryptToContainer({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                                  packageKey.data(), container);
  } catch (const crypto::CipherUnavailable& missing) {
    return refused(request.output + ": " + missing.what());
  }
  // A false result means the text would not fit a container; otherwise replaceFile writes the
  // whole package or leaves the old file as it was.
  if (!sealed) {
    packing.error = request.output + ": the package is too large";
  } else if (!fileio::replaceFile(fileio::pathFromUtf8(request.output), container, error)) {
    packing.error = request.output + ": " + error;
  }
  return packing;
}

}  // namespace servotune::core
