/*
 * Builds UTF-8 words from the wide command line, with the program name first, and falls back to
 * argv.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "cli/command_line.h"
#include "cli/console_windows.h"

namespace servotune::cli {

std::vector<std::string> commandLineWords(int argc, char** argv) {
  int count = 0;
  wchar_t** words = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  // When the wide split fails, argv's code-page text is used as it is.
  if (words == nullptr)
    return {argv, argv + argc};
  std::vector<std::string> utf8;
  for (int i = 0; i < count; ++i)
    utf8.push_back(utf8FromWide(words[i]));
  ::LocalFree(words);
  return utf8;
}

}  // namespace servotune::cli
