#pragma once

// The host seam for the command line: the commands give the operations their files, so a file
// dialog is cancelled; the question is answered as the command was told; errors go to stderr.

#include <optional>

#include "form/host.h"

namespace servotune::cli {

class CliHost : public form::Host {
 public:
  std::optional<form::FileChoice> openFile(const std::string& filter, int filterIndex) override;
  std::optional<form::FileChoice> saveFile(const std::string& filter, int filterIndex) override;
  bool confirm(const std::string& question, form::DialogOffset offset) override;
  void showError(const std::string& caption, const std::string& text) override;
  bool shiftHeld() override { return false; }
  void openUrl(const std::string& address) override;
  void closeWindow() override {}

  bool confirmAnswer = false;
  // Without confirmAnswer, a question is put to the user on the terminal when standard input is
  // one.
  bool askOnTerminal = false;
};

}  // namespace servotune::cli
