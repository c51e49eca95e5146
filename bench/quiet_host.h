#pragma once

// A host that cancels every dialog, answers No and shows nothing: what a benchmark needs
// around the core, unless it overrides an answer.

#include <optional>
#include <string>

#include "form/host.h"

namespace servotune::bench {

struct QuietHost : form::Host {
  std::optional<form::FileChoice> openFile(const std::string&, int) override { return {}; }
  std::optional<form::FileChoice> saveFile(const std::string&, int) override { return {}; }
  bool confirm(const std::string&, form::DialogOffset) override { return false; }
  void showError(const std::string&, const std::string&) override {}
  bool shiftHeld() override { return false; }
  void openUrl(const std::string&) override {}
  void closeWindow() override {}
};

}  // namespace servotune::bench
