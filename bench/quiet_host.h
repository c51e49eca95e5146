#pragma once

// A host that cancels every dialog, answers No and shows nothing: what a benchmark needs
// around the core, unless it overrides an answer.

#include <optional>
#include <string>
#include <utility>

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

// Chooses the package in the open dialog and answers nothing else.
struct PackageHost : QuietHost {
  explicit PackageHost(std::string package) : package(std::move(package)) {}
  std::optional<form::FileChoice> openFile(const std::string&, int) override {
    return form::FileChoice{package, 2};
  }
  std::string package;
};

}  // namespace servotune::bench
