/*
 * Adds the pack command, which builds an enciphered firmware package from an Intel HEX file with
 * core::packFirmware and the package key from the environment settings. Options are checked by
 * core validators during parsing. The callback first refuses an output that names the input, then
 * packs, prints any warnings, and then prints either the error or a one-line summary.
 */
#include <cstddef>
#include <iostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/input_clash.h"
#include "core/firmware_packing.h"
#include "core/settings.h"

namespace servotune::cli {

namespace {

constexpr int kRefused = 1;

using PackOptions = core::PackRequest;

// Pairs a count with its singular or plural noun: counted(1, "byte", "bytes") gives "1 byte",
// counted(0, "byte", "bytes") gives "0 bytes".
std::string counted(std::size_t number, const char* one, const char* many) {
  return std::to_string(number) + " " + (number == 1 ? one : many);
}

int runPack(const PackOptions& pack) {
  const core::Settings settings = core::Settings::fromEnvironment();
  const core::Packing packing = core::packFirmware(pack, settings.packageKey);
  // Warnings are printed even when packing then fails, and they come before its error.
  for (const std::string& warning : packing.warnings)
    std::cerr << warning << '\n';
  if (!packing) {
    std::cerr << packing.error << '\n';
    return kRefused;
  }
  std::cout << "Wrote " << pack.output << ": " << counted(packing.dataBytes, "byte", "bytes")
            << " in " << counted(packing.records, "record", "records") << " for " << pack.model
            << '\n';
  return 0;
}

}  // namespace

void addPackCommand(CLI::App& app) {
  // Shared so that the callback, which runs during parsing after this function has returned, still
  // reaches the parsed values.
  auto pack = std::make_shared<PackOptions>();
  CLI::App* command = app.add_subcommand(
      "pack",
      "Build a firmware package (*.sfw) from an Intel HEX file, enciphered with the "
      "package key (SERVOTUNE_PACKAGE_KEY)");
  command->add_option("HEXFILE", pack->hexFile, "Intel HEX file of the firmware")->required();
  command->add_option("--boot-id", pack->bootId, "The boot loader's identity, 4 hex digits")
      ->required()
      ->check(CLI::Validator(core::twoBytesProblem, "HHHH"));
  command
      ->add_option("--model", pack->model, "The servo model the firmware is for, such as ST-3015")
      ->required()
      ->check(CLI::Validator(core::modelTagProblem, "TAG"));
  command
      ->add_option("--erase", pack->erases,
                   "An erase directive's two bytes, 4 hex digits; repeat for more (default 0000)")
      ->check(CLI::Validator(core::twoBytesProblem, "HHHH"));
  command->add_option("-o,--output", pack->output, "The package file to write")->required();
  command->callback([pack] {
    refuseInputClash({{"the Intel HEX file", pack->hexFile}}, {{"the package", pack->output}});
    endCommand(runPack(*pack));
  });
}

}  // namespace servotune::cli
