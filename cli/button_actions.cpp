/*
 * Drives the window's buttons from the command line. runAction clicks a button, then judges the
 * result from the log lines that the click added and from the host's error flag. runWithShift sets
 * the host's shift flag around runAction. attachServo waits for the adapter and then for a servo.
 */
#include "cli/button_actions.h"

#include <iostream>

#include "files/parameter_files.h"

namespace servotune::cli {

bool isErrorLine(const std::string& line) {
  // rfind from position 0 is a prefix test: any line that starts with "Error" counts, as does the
  // incorrect-file line.
  return line.rfind("Error", 0) == 0 || line == files::kIncorrectFileLine;
}

bool runAction(core::Core& core, CliHost& host, form::Button& button,
               const std::string& successLine, ErrorLines errorLines) {
  if (!button.enabled()) {
    std::cerr << "\"" << button.caption() << "\" is not available for this servo.\n";
    return false;
  }
  // Lines logged before the click are skipped; only the ones the click appends are judged.
  const std::size_t before = core.form.log.lines().size();
  // The flag is cleared so that an error from an earlier action does not fail this one.
  host.errorShown = false;
  button.click();
  const auto& lines = core.form.log.lines();
  // With no success line named, the action counts as succeeded unless an error shows.
  bool succeeded = successLine.empty();
  for (std::size_t i = before; i < lines.size(); ++i) {
    if (errorLines == ErrorLines::Fail && isErrorLine(lines[i]))
      return false;
    succeeded = succeeded || lines[i] == successLine;
  }
  return succeeded && !host.errorShown;
}

bool runWithShift(core::Core& core, CliHost& host, form::Button& button,
                  const std::string& successLine) {
  host.shift = true;
  const bool succeeded = runAction(core, host, button, successLine);
  host.shift = false;
  return succeeded;
}

bool attachServo(Session& session) {
  if (!session.attach())
    return false;
  session.waitForServo();
  return true;
}

}  // namespace servotune::cli
