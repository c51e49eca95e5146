#include <cstdint>
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/input_clash.h"
#include "core/settings.h"
#include "crypto/xaes.h"
#include "fileio/hex_text.h"
#include "fileio/regular_file.h"
#include "fileio/replacing_file.h"
#include "firmware/intel_hex.h"
#include "firmware/package_builder.h"
#include "firmware/package_format.h"
#include "firmware/package_lines.h"

namespace servotune::cli {

namespace {

constexpr int kRefused = 1;
// A 64 KiB firmware takes about 180 KB as Intel HEX.
constexpr std::size_t kHexFileMaxBytes = 16 * 1024 * 1024;

struct PackOptions {
  std::string hexFile;
  std::string bootId;
  std::string model;
  std::vector<std::string> erases = {"0000"};
  std::string output;
};

std::string twoBytesProblem(const std::string& text) {
  return fileio::bytesFromHex<2>(text) ? "" : "must be 4 hexadecimal digits";
}

firmware::EraseBytes twoBytes(const std::string& text) {
  return *fileio::bytesFromHex<2>(text);
}

// The tag fills the header's eight model places; "$" or ":" would make the header an erase
// directive or a record. Spaces are taken out when a package is read, so blanks alone name no
// model.
std::string modelTagProblem(const std::string& text) {
  if (text.empty() || text.size() > firmware::kModelTagChars)
    return "must be 1 to 8 characters";
  if (firmware::withoutSpaces(text).empty())
    return "must hold a character other than blanks";
  for (char c : text) {
    if (c < ' ' || c > '~' || c == firmware::kEraseDirectiveMark || c == firmware::kRecordMark)
      return "must be printable ASCII without '$' or ':'";
  }
  return "";
}

int refuse(const std::string& message) {
  std::cerr << message << '\n';
  return kRefused;
}

std::string counted(std::size_t number, const char* one, const char* many) {
  return std::to_string(number) + " " + (number == 1 ? one : many);
}

int runPack(const PackOptions& pack) {
  const core::Settings settings = core::Settings::fromEnvironment();
  std::string error;
  const auto hex = fileio::readRegularFile(pack.hexFile, kHexFileMaxBytes, error);
  if (!hex)
    return refuse(pack.hexFile + ": " + error);
  if (hex->longer)
    return refuse(pack.hexFile + ": too large for an Intel HEX file of 64 KiB");

  std::vector<firmware::EraseBytes> erases;
  for (const std::string& erase : pack.erases)
    erases.push_back(twoBytes(erase));
  // Each record goes into the package's text as it is read: none is kept.
  firmware::PackageWriter writer(twoBytes(pack.bootId), pack.model, erases);
  std::size_t records = 0;
  std::size_t dataBytes = 0;
  const firmware::HexReading reading =
      firmware::readIntelHex({reinterpret_cast<const char*>(hex->bytes.data()), hex->bytes.size()},
                             [&](std::uint16_t address, std::span<const std::uint8_t> data) {
                               writer.addRecord(address, data);
                               ++records;
                               dataBytes += data.size();
                             });
  if (!reading.error.empty())
    return refuse(pack.hexFile + ": " + reading.error);
  if (records == 0)
    return refuse(pack.hexFile + ": holds no data record");
  for (const std::string& warning : reading.warnings)
    std::cerr << pack.hexFile << ": " << warning << '\n';

  const std::string text = writer.finish();
  crypto::TXAes cipher;
  std::vector<std::uint8_t> container;
  if (!cipher.encryptToContainer({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                                 settings.packageKey.data(), container))
    return refuse(pack.output + ": the package is too large");
  if (!fileio::replaceFile(pack.output, container, error))
    return refuse(pack.output + ": " + error);
  std::cout << "Wrote " << pack.output << ": " << counted(dataBytes, "byte", "bytes") << " in "
            << counted(records, "record", "records") << " for " << pack.model << '\n';
  return 0;
}

}  // namespace

void addPackCommand(CLI::App& app) {
  auto pack = std::make_shared<PackOptions>();
  CLI::App* command = app.add_subcommand(
      "pack",
      "Build a firmware package (*.sfw) from an Intel HEX file, enciphered with the "
      "package key (SERVOTUNE_PACKAGE_KEY)");
  command->add_option("HEXFILE", pack->hexFile, "Intel HEX file of the firmware")->required();
  command->add_option("--boot-id", pack->bootId, "The boot loader's identity, 4 hex digits")
      ->required()
      ->check(CLI::Validator(twoBytesProblem, "HHHH"));
  command
      ->add_option("--model", pack->model, "The servo model the firmware is for, such as ST-3015")
      ->required()
      ->check(CLI::Validator(modelTagProblem, "TAG"));
  command
      ->add_option("--erase", pack->erases,
                   "An erase directive's two bytes, 4 hex digits; repeat for more (default 0000)")
      ->check(CLI::Validator(twoBytesProblem, "HHHH"));
  command->add_option("-o,--output", pack->output, "The package file to write")->required();
  command->callback([pack] {
    refuseInputClash({{"the Intel HEX file", pack->hexFile}}, {{"the package", pack->output}});
    endCommand(runPack(*pack));
  });
}

}  // namespace servotune::cli
