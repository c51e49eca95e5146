/*
 * Compares every given output path with every input path through namesSameFile, so different
 * spellings or links to one file still clash, and reports only the first clash found.
 */
#include "core/input_clash.h"

#include "core/printable_text.h"
#include "fileio/same_file.h"
#include "fileio/utf8_path.h"

namespace servotune::core {

std::string inputClash(const std::vector<NamedFile>& inputs,
                       const std::vector<NamedFile>& outputs) {
  for (const NamedFile& output : outputs) {
    for (const NamedFile& input : inputs) {
      if (!output.path.empty() && fileio::namesSameFile(fileio::pathFromUtf8(output.path),
                                                        fileio::pathFromUtf8(input.path))) {
        // Paths are user text, so the whole message is made printable.
        return printableText(output.role + " " + output.path + " is " + input.role +
                             ", which it would overwrite; choose another file.");
      }
    }
  }
  return {};
}

}  // namespace servotune::core
