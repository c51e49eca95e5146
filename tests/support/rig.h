#pragma once

// A user's session without hardware or display: the core on the simulator, with scripted
// dialogs and a clock that only records its pauses.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/core.h"
#include "device/clock.h"
#include "form/host.h"
#include "sim/sim_controller.h"

namespace servotune::testing {

struct ScriptedHost : form::Host {
  std::optional<form::FileChoice> openFile(const std::string& filter, int filterIndex) override {
    openFilters.push_back(filter);
    openFilterIndexes.push_back(filterIndex);
    return next(openAnswers);
  }
  std::optional<form::FileChoice> saveFile(const std::string& filter, int filterIndex) override {
    saveFilters.push_back(filter);
    saveFilterIndexes.push_back(filterIndex);
    return next(saveAnswers);
  }
  bool confirm(const std::string& question, form::DialogOffset offset) override {
    questions.push_back(question);
    questionOffsets.push_back(offset);
    return confirmAnswer;
  }
  void showError(const std::string& caption, const std::string& text) override {
    errors.push_back(caption + ": " + text);
  }
  bool shiftHeld() override { return shift; }
  void openUrl(const std::string& address) override { openedUrls.push_back(address); }
  void closeWindow() override { ++closeRequests; }

  // Each dialog takes the next answer; none left means the user cancelled.
  std::deque<std::optional<form::FileChoice>> openAnswers;
  std::deque<std::optional<form::FileChoice>> saveAnswers;
  std::vector<std::string> openFilters;
  std::vector<std::string> saveFilters;
  std::vector<int> openFilterIndexes;  // the type each dialog preselected
  std::vector<int> saveFilterIndexes;
  std::vector<std::string> questions;
  std::vector<form::DialogOffset> questionOffsets;
  std::vector<std::string> errors;
  std::vector<std::string> openedUrls;
  bool confirmAnswer = false;
  bool shift = false;
  int closeRequests = 0;

 private:
  static std::optional<form::FileChoice> next(std::deque<std::optional<form::FileChoice>>& q) {
    if (q.empty())
      return std::nullopt;
    auto answer = q.front();
    q.pop_front();
    return answer;
  }
};

struct Rig {
  // With adapterAtStartup the adapter is plugged in before the program starts; it arrives
  // with the first enumeration (sim.enumerate()).
  explicit Rig(bool adapterAtStartup = false)
      : sim(clock), core(pluggedIf(adapterAtStartup, sim), clock, host) {
    core.start();
  }

  // The adapter (with whatever servo sim.adapter() holds) arrives, as at start-up.
  void plugAdapter() { sim.plugAdapter(); }
  void insertServo(device::ServoFamily family) {
    sim.adapter().servo = sim::SimServo::make(family);
  }
  void removeServo() { sim.adapter().servo.reset(); }
  void tick(int times = 1) {
    for (int i = 0; i < times; ++i)
      core.form.pollTimer.fire();
  }
  // Adapter with a servo of this family, ticked until the plug-in edge has run.
  void attach(device::ServoFamily family) {
    insertServo(family);
    plugAdapter();
    tick(2);
  }
  const std::vector<std::string>& log() const { return core.form.log.lines(); }

  device::RecordingClock clock;
  sim::SimController sim;
  ScriptedHost host;
  core::Core core;

 private:
  static sim::SimController& pluggedIf(bool plug, sim::SimController& controller) {
    if (plug)
      controller.plugAdapter();
    return controller;
  }
};

}  // namespace servotune::testing
