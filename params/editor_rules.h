#pragma once

// The rules that run when an editor control changes, whoever changed it: the value labels
// follow their track bars, overload protection greys its level edits, and the two radio
// systems exclude each other and rescale the travel.

#include "device/program_state.h"
#include "form/host.h"
#include "params/editor_form.h"

namespace servotune::params {

// Travel factors of the radio systems: FUTABA SR halves it, SANWA SR takes 1/2.47 of it.
constexpr double kSanwaTravelFactor = 0.4048582995951417;
constexpr double kSanwaTravelRestoreFactor = 2.47;

class EditorRules {
 public:
  // Shows decimals with the separator of the host's locale.
  EditorRules(EditorForm& editor, const device::ProgramState& state, const form::Host& host);
  // An editor off the window shows them with a point.
  EditorRules(EditorForm& editor, const device::ProgramState& state);
  EditorRules(const EditorRules&) = delete;
  EditorRules& operator=(const EditorRules&) = delete;

  // Shows the track bars' start positions in their labels, as the window does when created.
  void showInitialValues();

  void travelChanged();
  void neutralChanged();
  void dampingChanged();
  void pwmPowerChanged();
  void sensitivityChanged();
  void ppmRangeChanged();
  void reducedPwmPowerChanged();
  void protectionTimeChanged();
  void overloadToggled();
  void futabaSrToggled();
  void sanwaSrToggled();

 private:
  void install();
  void scaleTravel(double factor);
  char decimalSeparator() const;

  EditorForm& editor_;
  const device::ProgramState& state_;
  const form::Host* host_;
};

}  // namespace servotune::params
