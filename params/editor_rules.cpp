/*
 * Wires the editor's controls to handlers that keep the value labels, the greyed level edits and
 * the radio-system options in step. Both constructors install the handlers at once. The lambdas
 * capture this, so an EditorRules must outlive the form's use of them, and copying is deleted.
 * Decimals in labels use the host's separator when a host is given. The SR handlers read the
 * family from the shared program state and change the travel only through its bar.
 */
#include "params/editor_rules.h"

#include <cmath>
#include <string>

#include "params/value_text.h"

namespace servotune::params {

EditorRules::EditorRules(EditorForm& editor, const device::ProgramState& state,
                         const form::Host& host)
    : editor_(editor), state_(state), host_(&host) {
  install();
}

EditorRules::EditorRules(EditorForm& editor, const device::ProgramState& state)
    : editor_(editor), state_(state), host_(nullptr) {
  install();
}

char EditorRules::decimalSeparator() const {
  return host_ != nullptr ? host_->decimalSeparator() : '.';
}

// Each assignment replaces whatever handler the control held before.
void EditorRules::install() {
  editor_.travelSlider.onChange = [this] { travelChanged(); };
  editor_.neutralSlider.onChange = [this] { neutralChanged(); };
  editor_.dampingSlider.onChange = [this] { dampingChanged(); };
  editor_.pwmPowerSlider.onChange = [this] { pwmPowerChanged(); };
  editor_.sensitivitySlider.onChange = [this] { sensitivityChanged(); };
  editor_.ppmRangeSlider.onChange = [this] { ppmRangeChanged(); };
  editor_.reducedPwmPowerSlider.onChange = [this] { reducedPwmPowerChanged(); };
  editor_.protectionTimeSlider.onChange = [this] { protectionTimeChanged(); };
  editor_.overloadBox.onClick = [this] { overloadToggled(); };
  editor_.futabaSrBox.onClick = [this] { futabaSrToggled(); };
  editor_.sanwaSrBox.onClick = [this] { sanwaSrToggled(); };
}

// The reduced page's two labels are not filled here.
void EditorRules::showInitialValues() {
  ppmRangeChanged();
  travelChanged();
  pwmPowerChanged();
  dampingChanged();
  sensitivityChanged();
  neutralChanged();
}

void EditorRules::travelChanged() {
  editor_.travelLabel.setText("Travel Range: " + std::to_string(editor_.travelSlider.position()));
}

void EditorRules::neutralChanged() {
  editor_.neutralLabel.setText("Servo Neutral: " +
                               std::to_string(editor_.neutralSlider.position()));
}

void EditorRules::dampingChanged() {
  editor_.dampingLabel.setText("Damping Factor: " +
                               std::to_string(editor_.dampingSlider.position()));
}

void EditorRules::pwmPowerChanged() {
  editor_.pwmPowerLabel.setText(
      "PWM Power: " + pwmPowerValueText(editor_.pwmPowerSlider.position(), decimalSeparator()));
}

void EditorRules::sensitivityChanged() {
  editor_.sensitivityLabel.setText("Sensitivity: " +
                                   sensitivityName(editor_.sensitivitySlider.position()));
}

void EditorRules::ppmRangeChanged() {
  editor_.ppmRangeLabel.setText(ppmRangeText(editor_.ppmRangeSlider.position()));
}

void EditorRules::reducedPwmPowerChanged() {
  editor_.reducedPwmPowerLabel.setText(
      "PWM Power: " +
      pwmPowerValueText(editor_.reducedPwmPowerSlider.position(), decimalSeparator()));
}

void EditorRules::protectionTimeChanged() {
  editor_.protectionTimeLabel.setText(
      "ProPTL: " +
      protectionTimeValueText(editor_.protectionTimeSlider.position(), decimalSeparator()));
}

void EditorRules::overloadToggled() {
  const bool on = editor_.overloadBox.checked();
  for (form::SpinEdit* edit : editor_.levelTimes)
    edit->setEnabled(on);
  for (form::SpinEdit* edit : editor_.levelPwms)
    edit->setEnabled(on);
}

void EditorRules::futabaSrToggled() {
  // For the legacy servo FUTABA SR is a plain option without a range of its own.
  if (state_.family == device::ServoFamily::Legacy)
    return;
  // SANWA SR is already on, so the click on FUTABA SR is undone and at most one system stays
  // checked.
  if (editor_.sanwaSrBox.checked()) {
    editor_.futabaSrBox.setChecked(false);
    return;
  }
  if (editor_.futabaSrBox.checked()) {
    editor_.sanwaSrBox.setEnabled(false);
    // The fixed FUTABA text replaces the range label; unchecking restores it from the hidden PPM
    // range bar's position.
    editor_.ppmRangeLabel.setText(kFutabaPpmRangeText);
    // Halving truncates and doubling does not restore it: travel 255 becomes 127, then 254.
    scaleTravel(0.5);
  } else {
    editor_.sanwaSrBox.setEnabled(true);
    ppmRangeChanged();
    scaleTravel(2);
  }
}

// Same exclusion as FUTABA SR, with no family check; setUpFullPage hides the SANWA box on the
// legacy page.
void EditorRules::sanwaSrToggled() {
  if (editor_.futabaSrBox.checked()) {
    editor_.sanwaSrBox.setChecked(false);
    return;
  }
  if (editor_.sanwaSrBox.checked()) {
    editor_.futabaSrBox.setEnabled(false);
    editor_.ppmRangeLabel.setText(kSanwaPpmRangeText);
    // Travel 200 × 0.40486 gives 80.97, truncated to 80; unchecking gives 80 × 2.47 = 197.6,
    // truncated to 197. The round trip can lose a few steps.
    scaleTravel(kSanwaTravelFactor);
  } else {
    editor_.futabaSrBox.setEnabled(true);
    ppmRangeChanged();
    scaleTravel(kSanwaTravelRestoreFactor);
  }
}

// The result goes through the travel bar, so its range applies and its label follows.
void EditorRules::scaleTravel(double factor) {
  // trunc rounds toward zero before the int cast, so the fraction is always dropped, never rounded
  // up.
  editor_.travelSlider.setPosition(
      static_cast<int>(std::trunc(editor_.travelSlider.position() * factor)));
}

}  // namespace servotune::params
