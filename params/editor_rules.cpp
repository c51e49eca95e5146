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
  editor_.rztrAngle.onChange = [this] { rztrAngleChange(); };
  editor_.rztrNeutral.onChange = [this] { rztrNeutralChange(); };
  editor_.rztrDamping.onChange = [this] { rztrDampingChange(); };
  editor_.rztrPWM.onChange = [this] { rztrPWMChange(); };
  editor_.rztrSensi.onChange = [this] { rztrSensiChange(); };
  editor_.rztrPPM.onChange = [this] { rztrPPMChange(); };
  editor_.rztr3.onChange = [this] { rztr3Change(); };
  editor_.rztr2.onChange = [this] { rztr2Change(); };
  editor_.ckOLpro.onClick = [this] { ckOLproClick(); };
  editor_.ckNB.onClick = [this] { ckNBClick(); };
  editor_.ckSSR.onClick = [this] { ckSSRClick(); };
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
  editor_.lbl2.setText("Travel Range: " + std::to_string(editor_.rztrAngle.position()));
}

void EditorRules::rztrNeutralChange() {
  editor_.lbl6.setText("Servo Neutral: " + std::to_string(editor_.rztrNeutral.position()));
}

void EditorRules::rztrDampingChange() {
  editor_.lbl4.setText("Damping Factor: " + std::to_string(editor_.rztrDamping.position()));
}

void EditorRules::rztrPWMChange() {
  editor_.lbl3.setText(
      "PWM Power: " + pwmPercentText(editor_.rztrPWM.position(), host_.decimalSeparator()) + " %");
}

void EditorRules::rztrSensiChange() {
  editor_.lbl5.setText("Sensitivity: " + sensitivityName(editor_.rztrSensi.position()));
}

void EditorRules::rztrPPMChange() {
  editor_.lbl1.setText(ppmRangeLabel(editor_.rztrPPM.position()));
}

void EditorRules::rztr3Change() {
  editor_.lbl13.setText(
      "PWM Power: " + pwmPercentText(editor_.rztr3.position(), host_.decimalSeparator()) + " %");
}

void EditorRules::rztr2Change() {
  editor_.lbl12.setText(
      "ProPTL: " + protectionTimeText(editor_.rztr2.position(), host_.decimalSeparator()) + " s");
}

void EditorRules::ckOLproClick() {
  const bool on = editor_.ckOLpro.checked();
  for (form::SpinEdit* edit : editor_.levelTimes)
    edit->setEnabled(on);
  for (form::SpinEdit* edit : editor_.levelPwms)
    edit->setEnabled(on);
}

void EditorRules::ckNBClick() {
  // For the legacy servo FUTABA SR is a plain option without a range of its own.
  if (state_.family == device::ServoFamily::Legacy)
    return;
  if (editor_.ckSSR.checked()) {
    editor_.ckNB.setChecked(false);
    return;
  }
  if (editor_.ckNB.checked()) {
    editor_.ckSSR.setEnabled(false);
    editor_.lbl1.setText(kFutabaPpmRangeLabel);
    scaleTravel(0.5);
  } else {
    editor_.ckSSR.setEnabled(true);
    rztrPPMChange();
    scaleTravel(2);
  }
}

void EditorRules::ckSSRClick() {
  if (editor_.ckNB.checked()) {
    editor_.ckSSR.setChecked(false);
    return;
  }
  if (editor_.ckSSR.checked()) {
    editor_.ckNB.setEnabled(false);
    editor_.lbl1.setText(kSanwaPpmRangeLabel);
    scaleTravel(kSanwaTravelFactor);
  } else {
    editor_.ckNB.setEnabled(true);
    rztrPPMChange();
    scaleTravel(kSanwaTravelRestoreFactor);
  }
}

// The result goes through the travel bar, so its range applies and its label follows.
void EditorRules::scaleTravel(double factor) {
  editor_.rztrAngle.setPosition(
      static_cast<int>(std::trunc(editor_.rztrAngle.position() * factor)));
}

}  // namespace servotune::params
