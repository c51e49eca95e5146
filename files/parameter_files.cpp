#include "files/parameter_files.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "files/dialog_filters.h"
#include "form/framework_error.h"

namespace servotune::files {

void ParameterFiles::open() {
  if (const auto choice = host_.openFile(kOpenDialogFilter))
    openFile(choice->path);
}

void ParameterFiles::save() {
  if (const auto choice = host_.saveFile(kSaveDialogFilter))
    saveFile(choice->path);
}

// The block is read in full before the working block changes, so a file that shrinks after
// the size test leaves everything as it was.
void ParameterFiles::openFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!file.is_open() || error)
    throw form::FrameworkError("Cannot open file " + path);
  const std::size_t expected = params::blockBytes(state_.family);
  std::array<std::uint8_t, device::kParameterBlockSize> block{};
  if (size != expected ||
      !file.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(expected))) {
    form_.log.append(kIncorrectFileLine);
    return;
  }
  std::copy_n(block.begin(), expected, state_.workingBlock.begin());
  codec_.decode(state_.family, state_.workingBlock);
}

void ParameterFiles::saveFile(const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file.is_open())
    throw form::FrameworkError("Cannot create file " + path);
  // A type-2 servo or no servo has no encoder: the file stays empty.
  if (!codec_.encode(state_.family, state_.workingBlock))
    return;
  file.write(reinterpret_cast<const char*>(state_.workingBlock.data()),
             static_cast<std::streamsize>(params::blockBytes(state_.family)));
  file.close();
  if (file.fail())
    throw form::FrameworkError("Cannot write file " + path);
}

}  // namespace servotune::files
