#pragma once

// What the core asks of the program that hosts it: dialogs, the keyboard and error display.
// The window answers with Qt dialogs, the CLI with arguments and stderr, tests with scripts.

#include <optional>
#include <string>

namespace servotune::form {

// Where a dialog goes: its left and top edges, counted from the main window's left and top.
struct DialogOffset {
  int left = 0;
  int top = 0;
};

struct FileChoice {
  std::string path;
  int filterIndex = 1;  // 1-based, as the dialog reports it
};

class Host {
 public:
  virtual ~Host() = default;
  // filter: "Text|*.ext|Other|*.x"; filterIndex (1-based) is the type preselected. Nothing on
  // cancel.
  virtual std::optional<FileChoice> openFile(const std::string& filter, int filterIndex = 1) = 0;
  virtual std::optional<FileChoice> saveFile(const std::string& filter, int filterIndex = 1) = 0;
  // Shows the confirmation dialog modally at offset; true only for an explicit "Yes".
  virtual bool confirm(const std::string& question, DialogOffset offset) = 0;
  virtual void showError(const std::string& caption, const std::string& text) = 0;
  virtual bool shiftHeld() = 0;
  // Opens a web address in the default browser; the result is ignored.
  virtual void openUrl(const std::string& address) = 0;
  // Closes the main window, which ends the program.
  virtual void closeWindow() = 0;
  // The decimal separator of the user's locale, for the values the editor shows.
  virtual char decimalSeparator() const { return '.'; }
};

// A file an operation works on when its caller names one (the command line does); without one
// the operation asks the user in its dialog, as the window's buttons do.
using GivenFile = std::optional<std::string>;

// The path the user chose, or nothing when the dialog was cancelled.
inline std::optional<std::string> pathOf(const std::optional<FileChoice>& choice) {
  return choice ? std::optional(choice->path) : std::nullopt;
}

// The file given, or else the one the user chooses; nothing when the dialog was cancelled.
inline std::optional<std::string> fileToOpen(Host& host, const GivenFile& given,
                                             const std::string& filter, int filterIndex = 1) {
  return given ? given : pathOf(host.openFile(filter, filterIndex));
}
inline std::optional<std::string> fileToSave(Host& host, const GivenFile& given,
                                             const std::string& filter, int filterIndex = 1) {
  return given ? given : pathOf(host.saveFile(filter, filterIndex));
}

}  // namespace servotune::form
