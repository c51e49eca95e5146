#include "params/editor_rules.h"

#include <cmath>
#include <string>

#include "params/value_text.h"

namespace servotune::params {

EditorRules::EditorRules(EditorForm& editor, const device::ProgramState& state,
                         const form::Host& host)
    : editor_(editor), state_(state), host_(host) {
  install();
}

void EditorRules::install() {
  editor_.travelSlider.onChange = [this] { rztrAngleChange(); };
  editor_.neutralSlider.onChange = [this] { rztrNeutralChange(); };
  editor_.dampingSlider.onChange = [this] { rztrDampingChange(); };
  editor_.pwmPowerSlider.onChange = [this] { rztrPWMChange(); };
  editor_.sensitivitySlider.onChange = [this] { rztrSensiChange(); };
  editor_.ppmRangeSlider.onChange = [this] { rztrPPMChange(); };
  editor_.reducedPwmPowerSlider.onChange = [this] { rztr3Change(); };
  editor_.protectionTimeSlider.onChange = [this] { rztr2Change(); };
  editor_.overloadBox.onClick = [this] { ckOLproClick(); };
  editor_.futabaSrBox.onClick = [this] { ckNBClick(); };
  editor_.sanwaSrBox.onClick = [this] { ckSSRClick(); };
}

void EditorRules::showInitialValues() {
  rztrPPMChange();
  rztrAngleChange();
  rztrPWMChange();
  rztrDampingChange();
  rztrSensiChange();
  rztrNeutralChange();
}

void EditorRules::rztrAngleChange() {
  editor_.travelLabel.setText("Travel Range: " + std::to_string(editor_.travelSlider.position()));
}

void EditorRules::rztrNeutralChange() {
  editor_.neutralLabel.setText("Servo Neutral: " +
                               std::to_string(editor_.neutralSlider.position()));
}

void EditorRules::rztrDampingChange() {
  editor_.dampingLabel.setText("Damping Factor: " +
                               std::to_string(editor_.dampingSlider.position()));
}

void EditorRules::rztrPWMChange() {
  editor_.pwmPowerLabel.setText(
      "PWM Power: " + pwmPercentText(editor_.pwmPowerSlider.position(), host_.decimalSeparator()) +
      " %");
}

void EditorRules::rztrSensiChange() {
  editor_.sensitivityLabel.setText("Sensitivity: " +
                                   sensitivityName(editor_.sensitivitySlider.position()));
}

void EditorRules::rztrPPMChange() {
  editor_.ppmRangeLabel.setText(ppmRangeText(editor_.ppmRangeSlider.position()));
}

void EditorRules::rztr3Change() {
  editor_.reducedPwmPowerLabel.setText(
      "PWM Power: " +
      pwmPercentText(editor_.reducedPwmPowerSlider.position(), host_.decimalSeparator()) + " %");
}

void EditorRules::rztr2Change() {
  editor_.protectionTimeLabel.setText(
      "ProPTL: " +
      protectionTimeText(editor_.protectionTimeSlider.position(), host_.decimalSeparator()) + " s");
}

void EditorRules::ckOLproClick() {
  const bool on = editor_.overloadBox.checked();
  for (form::SpinEdit* edit : editor_.levelTimes)
    edit->setEnabled(on);
  for (form::SpinEdit* edit : editor_.levelPwms)
    edit->setEnabled(on);
}

void EditorRules::ckNBClick() {
  // For the legacy servo FUTABA SR is a plain option without a range of its own.
  if (state_.family == device::ServoFamily::Legacy)
    return;
  if (editor_.sanwaSrBox.checked()) {
    editor_.futabaSrBox.setChecked(false);
    return;
  }
  if (editor_.futabaSrBox.checked()) {
    editor_.sanwaSrBox.setEnabled(false);
    editor_.ppmRangeLabel.setText(kFutabaPpmRangeText);
    scaleTravel(0.5);
  } else {
    editor_.sanwaSrBox.setEnabled(true);
    rztrPPMChange();
    scaleTravel(2);
  }
}

void EditorRules::ckSSRClick() {
  if (editor_.futabaSrBox.checked()) {
    editor_.sanwaSrBox.setChecked(false);
    return;
  }
  if (editor_.sanwaSrBox.checked()) {
    editor_.futabaSrBox.setEnabled(false);
    editor_.ppmRangeLabel.setText(kSanwaPpmRangeText);
    scaleTravel(kSanwaTravelFactor);
  } else {
    editor_.futabaSrBox.setEnabled(true);
    rztrPPMChange();
    scaleTravel(kSanwaTravelRestoreFactor);
  }
}

// The result goes through the travel bar, so its range applies and its label follows.
void EditorRules::scaleTravel(double factor) {
  editor_.travelSlider.setPosition(
      static_cast<int>(std::trunc(editor_.travelSlider.position() * factor)));
}

}  // namespace servotune::params
