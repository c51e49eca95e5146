/*
 * Backs up a servo before a firmware update: first the parameter block as a raw file of the
 * family's size, then, for type-3 and legacy servos, a service image beside it with the .svc
 * extension. Every refusal prints one line on stderr and returns false. The image path reaches the
 * core through the host's next save choice.
 */
#include "cli/servo_backup.h"

#include <array>
#include <iostream>
#include <span>

#include "fileio/replacing_file.h"
#include "files/service_image_format.h"
#include "params/parameter_codec.h"

namespace servotune::cli {

namespace {

constexpr const char* kImageExtension = ".svc";

bool hasServiceImage(device::ServoFamily family) {
  return family == device::ServoFamily::Type3 || family == device::ServoFamily::Legacy;
}

bool refuse(const std::string& why) {
  std::cerr << "Cannot back up the servo: " << why << "; nothing was flashed.\n";
  return false;
}

}  // namespace

std::filesystem::path backupImagePath(const std::filesystem::path& parameterFile) {
  return std::filesystem::path(parameterFile).replace_extension(kImageExtension);
}

std::string backupPathProblem(const std::string& parameterFile) {
  // A parameter file that already ends in .svc would be overwritten by its own image, since
  // replacing its extension gives back the same path.
  if (backupImagePath(parameterFile) == parameterFile)
    return "the parameter file's name must not end in .svc, which the service image takes";
  return {};
}

bool backUpServo(core::Core& core, CliHost& host, const std::filesystem::path& parameterFile) {
  const device::ServoFamily family = core.state.family;
  if (family == device::ServoFamily::None)
    return refuse("no servo is identified in the adapter");
  std::array<std::uint8_t, device::kParameterBlockSize> block{};
  if (!core.parameters.readBlock(block))
    return refuse("its parameters cannot be read");
  std::string error;
  // Only the family's share of the block is written: params::blockBytes gives how many of its
  // leading bytes the file takes.
  if (!fileio::replaceFile(parameterFile, std::span(block).first(params::blockBytes(family)),
                           error))
    return refuse("cannot write " + parameterFile.string() + ": " + error);
  std::cout << "Backed up the servo's parameters to " << parameterFile.string() << ".\n";
  if (!hasServiceImage(family))
    return true;
  const std::filesystem::path image = backupImagePath(parameterFile);
  host.nextSave = form::FileChoice{image.string(), files::kImageSaveFilterIndex};
  if (!core.exportImage().succeeded())
    return refuse("its service image could not be saved to " + image.string());
  std::cout << "Backed up its service image to " << image.string() << ".\n";
  return true;
}

}  // namespace servotune::cli
