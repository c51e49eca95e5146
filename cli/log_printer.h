#pragma once

// Prints the message log as it grows. The firmware update's progress line, replaced in place in
// the window, is printed each time it changes; on a terminal the progress shows as one bar that
// redraws itself instead.

#include <ostream>

#include "form/controls.h"

namespace servotune::cli {

class LogPrinter {
 public:
  LogPrinter(const form::Memo& log, const form::ProgressBar& progress, std::ostream& out,
             bool terminal)
      : log_(log), progress_(progress), out_(out), terminal_(terminal) {}

  void logChanged();
  void progressChanged();

 private:
  void endBar();

  const form::Memo& log_;
  const form::ProgressBar& progress_;
  std::ostream& out_;
  bool terminal_;
  bool barShown_ = false;
};

}  // namespace servotune::cli
