#include "params/editor_form.h"

namespace servotune::params {

EditorForm::EditorForm() {
  rztrPPM.setVisible(false);
  lbl1.setVisible(false);
  lbl7.setText("Lose PPM Protection");
  lbl8.setText("Level 1: ");
  lbl9.setText("Level 2: ");
  lbl10.setText("Level 3: ");
  lbl13.setText("PWM Power:");
  lbl12.setText("ProPTL:");
  for (form::SpinEdit* edit : levelTimes)
    edit->setEnabled(false);
  for (form::SpinEdit* edit : levelPwms)
    edit->setEnabled(false);
}

}  // namespace servotune::params
