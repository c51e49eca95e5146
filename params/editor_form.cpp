/*
 * Sets the editor's fixed captions and start states, and switches the full page between the type-3
 * and the legacy ranges and options.
 */
#include "params/editor_form.h"

namespace servotune::params {

EditorForm::EditorForm() {
  ppmRangeSlider.setVisible(false);
  ppmRangeLabel.setVisible(false);
  lostSignalCaption.setText("Lose PPM Protection");
  level1Label.setText("Level 1: ");
  level2Label.setText("Level 2: ");
  level3Label.setText("Level 3: ");
  reducedPwmPowerLabel.setText("PWM Power:");
  protectionTimeLabel.setText("ProPTL:");
  // The level edits start greyed; checking overload protection enables them.
  for (form::SpinEdit* edit : levelTimes)
    edit->setEnabled(false);
  for (form::SpinEdit* edit : levelPwms)
    edit->setEnabled(false);
}

void EditorForm::setUpFullPage(const FullPageSetup& setup) {
  neutralSlider.setRange(setup.neutralMin, setup.neutralMax);
  dampingSlider.setRange(setup.dampingMin, setup.dampingMax);
  travelSlider.setRange(setup.travelMin, setup.travelMax);
  for (form::SpinEdit* edit : levelTimes)
    edit->setMax(setup.levelTimeMaxS);
  sanwaSrBox.setVisible(setup.type3Options);
  overloadBox.setEnabled(setup.type3Options);
  overloadBox.setVisible(setup.type3Options);
  // The list holds three items only while the neutral choice is in it. Adding or deleting only on
  // a change keeps repeated calls from adding it twice or from deleting Keep Position.
  const bool listsNeutral = lostSignalList.items().size() == 3;
  if (setup.type3Options && !listsNeutral)
    lostSignalList.addItem(kLostSignalNeutral);
  else if (!setup.type3Options && listsNeutral)
    lostSignalList.deleteItem(2);
}

}  // namespace servotune::params
