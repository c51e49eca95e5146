#include "files/parameter_files.h"

#include <algorithm>
#include <span>

#include "fileio/regular_file.h"
#include "fileio/replacing_file.h"
#include "fileio/utf8_path.h"
#include "files/dialog_filters.h"
#include "form/framework_error.h"

namespace servotune::files {

form::Outcome ParameterFiles::open(const form::GivenFile& file) {
  const auto path = form::fileToOpen(host_, file, kOpenDialogFilter);
  return path ? openFile(*path) : form::Outcome::cancelled();
}

form::Outcome ParameterFiles::save(const form::GivenFile& file) {
  const auto path = form::fileToSave(host_, file, kSaveDialogFilter);
  if (!path)
    return form::Outcome::cancelled();
  saveFile(*path);
  return form::Outcome::success();
}

// The block is read in full before the working block changes, so a file that shrinks after
// the size test leaves everything as it was.
form::Outcome ParameterFiles::openFile(const std::string& path) {
  const std::size_t expected = params::blockBytes(state_.family);
  std::string reason;
  const auto content = fileio::readRegularFile(fileio::pathFromUtf8(path), expected, reason);
  if (!content)
    throw form::FrameworkError("Cannot open file " + path);
  if (content->bytes.size() != expected || content->longer)
    return form::failWith(form_.log, kIncorrectFileLine);
  std::copy(content->bytes.begin(), content->bytes.end(), state_.workingBlock.begin());
  codec_.decode(state_.family, state_.workingBlock);
  return form::Outcome::success();
}

// The new content goes to a temporary file that replaces the old one only once complete, so
// a failed save leaves the old file as it was.
void ParameterFiles::saveFile(const std::string& path) {
  fileio::ReplacingFile file(fileio::pathFromUtf8(path));
  if (!file.isOpen())
    throw form::FrameworkError("Cannot create file " + path + ": " + file.error());
  // A type-2 servo or no servo has no encoder: the file becomes empty.
  const std::size_t bytes =
      codec_.encode(state_.family, state_.workingBlock) ? params::blockBytes(state_.family) : 0;
  if (!file.write(std::span(state_.workingBlock).first(bytes)) || !file.commit())
    throw form::FrameworkError("Cannot write file " + path + ": " + file.error());
}

}  // namespace servotune::files
