/*
 * Turns a log line into a Failure by taking the number after "Error ", and gives operations one
 * call that both logs a line and fails with it.
 */
#include "form/outcome.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace servotune::form {

namespace {

constexpr std::string_view kErrorPrefix = "Error ";
constexpr std::string_view kUpdatePrefix = "Update-";

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::ranges::all_of(text, [](unsigned char c) { return std::isdigit(c); });
}

// "Error 01:...", "Error 1034:...", "Error Update-02 ..." carry a number; "Error :..." and
// "Error! ..." do not.
std::string numberOf(std::string_view line) {
  if (!line.starts_with(kErrorPrefix))
    return {};
  std::string_view word = line.substr(kErrorPrefix.size());
  // The number ends at the first colon or space; with neither, the rest of the line is taken, so
  // "Error 07" gives "07".
  word = word.substr(0, word.find_first_of(": "));
  const bool numbered = allDigits(word) || (word.starts_with(kUpdatePrefix) &&
                                            allDigits(word.substr(kUpdatePrefix.size())));
  return numbered ? std::string(word) : std::string();
}

}  // namespace

Failure Failure::logged(std::string line) {
  std::string number = numberOf(line);
  return {std::move(number), std::move(line)};
}

// The line goes to the log first; the Outcome returned carries it as the failure's text but leaves
// its lines list empty.
Outcome failWith(Memo& log, const std::string& line) {
  log.append(line);
  return Outcome::failed(Failure::logged(line));
}

}  // namespace servotune::form
