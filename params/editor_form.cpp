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

void EditorForm::setUpFullPage(const FullPageSetup& setup) {
  rztrNeutral.setRange(setup.neutralMin, setup.neutralMax);
  rztrDamping.setRange(setup.dampingMin, setup.dampingMax);
  rztrAngle.setRange(setup.travelMin, setup.travelMax);
  for (form::SpinEdit* edit : levelTimes)
    edit->setMax(setup.levelTimeMaxS);
  ckSSR.setVisible(setup.type3Options);
  ckOLpro.setEnabled(setup.type3Options);
  ckOLpro.setVisible(setup.type3Options);
  const bool listsNeutral = cbbLostPPM.items().size() == 3;
  if (setup.type3Options && !listsNeutral)
    cbbLostPPM.addItem(kLostSignalNeutral);
  else if (!setup.type3Options && listsNeutral)
    cbbLostPPM.deleteItem(2);
}

}  // namespace servotune::params
