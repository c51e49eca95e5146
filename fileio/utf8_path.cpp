/*
 * Reinterprets the bytes as char8_t so that path reads them as UTF-8.
 */
#include "fileio/utf8_path.h"

namespace servotune::fileio {

std::filesystem::path pathFromUtf8(std::string_view name) {
  return std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size());
}

}  // namespace servotune::fileio
