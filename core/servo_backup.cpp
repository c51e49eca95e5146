/*
 * Saves a servo's state before a firmware update. The raw parameter block, cut to the family's
 * length, goes to the given file; for type-3 and legacy servos, a service image goes to the same
 * path ending in .svc, made through the Core's exportImage. A step that fails ends the backup with
 * a refusal, and the callback hears of a file only after it is written.
 */
#include "core/servo_backup.h"

#include <array>
#include <span>

#include "fileio/replacing_file.h"
#include "fileio/utf8_path.h"
#include "params/parameter_codec.h"

namespace servotune::core {

namespace {

constexpr const char* kImageExtension = ".svc";

bool hasServiceImage(device::ServoFamily family) {
  return family == device::ServoFamily::Type3 || family == device::ServoFamily::Legacy;
}

void tell(const std::function<void(BackedUp, const std::filesystem::path&)>& saved, BackedUp file,
          const std::filesystem::path& path) {
  if (saved)
    saved(file, path);
}

}  // namespace

std::filesystem::path backupImagePath(const std::filesystem::path& parameterFile) {
  return std::filesystem::path(parameterFile).replace_extension(kImageExtension);
}

std::string backupPathProblem(const std::string& parameterFile) {
  const std::filesystem::path path = fileio::pathFromUtf8(parameterFile);
  // A name already ending in .svc would have its parameter file overwritten by the image, so such
  // names are refused.
  if (backupImagePath(path) == path)
    return "the parameter file's name must not end in .svc, which the service image takes";
  return {};
}

Backup backUpServo(Core& core, const std::filesystem::path& parameterFile,
                   const std::function<void(BackedUp, const std::filesystem::path&)>& saved) {
  const device::ServoFamily family = core.state.family;
  if (family == device::ServoFamily::None)
    return {"no servo is identified in the adapter"};
  std::array<std::uint8_t, device::kParameterBlockSize> block{};
  if (!core.parameters.readBlock(block))
    return {"its parameters cannot be read"};
  std::string error;
  if (!fileio::replaceFile(parameterFile, std::span(block).first(params::blockBytes(family)),
                           error))
    return {"cannot write " + parameterFile.string() + ": " + error};
  tell(saved, BackedUp::Parameters, parameterFile);
  if (!hasServiceImage(family))
    return {};
  const std::filesystem::path image = backupImagePath(parameterFile);
  // The image path is passed as the given file, so no dialog is shown; a failed export leaves the
  // parameter file already written.
  if (!core.exportImage(image.string()).succeeded())
    return {"its service image could not be saved to " + image.string()};
  tell(saved, BackedUp::ServiceImage, image);
  return {};
}

}  // namespace servotune::core
