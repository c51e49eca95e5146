#pragma once

// What an operation started from the main window (Read, Write, Default, Open, Save, the
// service image's export and import, the firmware update) tells whoever started it: how it
// ended, what went wrong in the words of the log, and the lines it logged. The window has the
// lines in its log already; the command line turns the ending into its exit status.

#include <string>
#include <vector>

#include "form/controls.h"

namespace servotune::form {

// A failure as the log tells it.
struct Failure {
  std::string number;  // "01", "506", "1034", "Update-02"; empty for a message without one
  std::string text;    // the log line, or the toolkit's error; empty when nothing is told

  // The failure that a log line tells, with the number the line gives after "Error ".
  static Failure logged(std::string line);

  bool operator==(const Failure&) const = default;
};

enum class Ending {
  Succeeded,
  Failed,     // refused or gone wrong; the failure says why, or nothing when the log says nothing
  Cancelled,  // the user cancelled a dialog that the operation asked
  Raised,     // the toolkit raised an error, shown in a message box; the failure is its text
};

struct Outcome {
  Ending ending = Ending::Succeeded;
  Failure failure;
  std::vector<std::string> lines;  // every line the log took while it ran, in order

  bool succeeded() const { return ending == Ending::Succeeded; }

  static Outcome success() { return {}; }
  static Outcome failed(Failure failure) { return {Ending::Failed, std::move(failure), {}}; }
  static Outcome cancelled(Failure failure = {}) {
    return {Ending::Cancelled, std::move(failure), {}};
  }
  static Outcome raised(std::string text) { return {Ending::Raised, {"", std::move(text)}, {}}; }
};

// Logs the line and ends the operation with the failure it tells.
Outcome failWith(Memo& log, const std::string& line);

}  // namespace servotune::form
