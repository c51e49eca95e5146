/*
 * Drives the editor through its rules alone, with no device. It covers the starting labels and
 * enabled states, and how each label follows its bar using the host's decimal separator. It also
 * covers how FUTABA SR and SANWA SR rescale the travel and lock each other out, and how overload
 * protection greys the level edits. Each test builds its own fixture, so no setting carries over
 * between tests.
 */
#include "params/editor_rules.h"

#include <gtest/gtest.h>

#include "tests/params/editor_fixture.h"

namespace servotune::params {
namespace {

TEST(Editor, StartsWithThePartsValuesAndLabels) {
  EditorFixture f;
  const EditorForm& e = f.editor;
  // These come from showInitialValues, which the fixture's constructor runs; the range label
  // already reads the wide range though its bar is hidden.
  EXPECT_EQ(e.travelLabel.text(), "Travel Range: 22");
  EXPECT_EQ(e.neutralLabel.text(), "Servo Neutral: 0");
  EXPECT_EQ(e.dampingLabel.text(), "Damping Factor: 50");
  EXPECT_EQ(e.pwmPowerLabel.text(), "PWM Power: 39.2 %");
  EXPECT_EQ(e.sensitivityLabel.text(), "Sensitivity: High");
  EXPECT_EQ(e.ppmRangeLabel.text(), "PPM Range: 500~2500 us");
  EXPECT_FALSE(e.ppmRangeLabel.visible());
  EXPECT_FALSE(e.ppmRangeSlider.visible());
  EXPECT_EQ(e.reducedPwmPowerLabel.text(), "PWM Power:");
  EXPECT_EQ(e.protectionTimeLabel.text(), "ProPTL:");
  EXPECT_EQ(e.lostSignalList.items().size(), 3u);
  for (const form::SpinEdit* edit : {&e.level1TimeEdit, &e.level2PwmEdit, &e.level3PwmEdit})
    EXPECT_FALSE(edit->enabled()) << edit->objectName();
  EXPECT_EQ(e.level1TimeEdit.displayFormat(), "0.0 S");
  EXPECT_EQ(e.level3PwmEdit.displayFormat(), "0.0 %");
}

TEST(Editor, ValueLabelsFollowTheirBarsWithTheHostsSeparator) {
  EditorFixture f;
  EditorForm& e = f.editor;
  e.pwmPowerSlider.setPosition(255);
  EXPECT_EQ(e.pwmPowerLabel.text(), "PWM Power: 100.0 %");
  e.pwmPowerSlider.setPosition(128);
  // Percent is position*100/255 to one place: 128 gives 50.196, shown as 50.2.
  EXPECT_EQ(e.pwmPowerLabel.text(), "PWM Power: 50.2 %");
  e.protectionTimeSlider.setPosition(0);
  EXPECT_EQ(e.protectionTimeLabel.text(), "ProPTL: 0.0 s");
  e.protectionTimeSlider.setPosition(255);
  // Protection time is shown at 0.1 s per step, so 255 reads 25.5 s.
  EXPECT_EQ(e.protectionTimeLabel.text(), "ProPTL: 25.5 s");
  e.neutralSlider.setPosition(-5);
  EXPECT_EQ(e.neutralLabel.text(), "Servo Neutral: -5");
  e.sensitivitySlider.setPosition(0);
  EXPECT_EQ(e.sensitivityLabel.text(), "Sensitivity: Ultra High");
  e.sensitivitySlider.setPosition(3);
  EXPECT_EQ(e.sensitivityLabel.text(), "Sensitivity: Low");
  e.ppmRangeSlider.setPosition(2);
  EXPECT_EQ(e.ppmRangeLabel.text(), "PPM Range: 1100~1900 us");

  // The host is asked for the separator again on later updates, so labels drawn after this change
  // use the comma.
  f.host.separator = ',';
  e.reducedPwmPowerSlider.setPosition(128);
  EXPECT_EQ(e.reducedPwmPowerLabel.text(), "PWM Power: 50,2 %");
  e.protectionTimeSlider.setPosition(60);
  EXPECT_EQ(e.protectionTimeLabel.text(), "ProPTL: 6,0 s");
}

// Checking FUTABA SR halves the travel with truncation, 201 to 100, and unchecking doubles it back
// to 200, so one step is lost; the range label shows the FUTABA pulse range while it is checked.
TEST(Editor, FutabaHalvesTheTravelAndLocksSanwaOut) {
  EditorFixture f;
  EditorForm& e = f.editor;
  e.travelSlider.setPosition(201);
  e.futabaSrBox.setChecked(true);
  EXPECT_EQ(e.travelSlider.position(), 100);
  EXPECT_EQ(e.travelLabel.text(), "Travel Range: 100");
  EXPECT_FALSE(e.sanwaSrBox.enabled());
  EXPECT_EQ(e.ppmRangeLabel.text(), "PPM Range: 450~1050 us");
  e.futabaSrBox.setChecked(false);
  EXPECT_EQ(e.travelSlider.position(), 200);
  EXPECT_TRUE(e.sanwaSrBox.enabled());
  EXPECT_EQ(e.ppmRangeLabel.text(), "PPM Range: 500~2500 us");
}

// SANWA SR divides by 2.47 and truncates: 200/2.47 = 80.97 gives 80, and on the way back 80*2.47 =
// 197.6 gives 197.
TEST(Editor, SanwaScalesTheTravelByTwoPointFourSeven) {
  EditorFixture f;
  EditorForm& e = f.editor;
  e.travelSlider.setPosition(200);
  e.sanwaSrBox.setChecked(true);
  EXPECT_EQ(e.travelSlider.position(), 80);
  EXPECT_FALSE(e.futabaSrBox.enabled());
  EXPECT_EQ(e.ppmRangeLabel.text(), "PPM Range: 130~470 us");
  e.sanwaSrBox.setChecked(false);
  EXPECT_EQ(e.travelSlider.position(), 197);
  EXPECT_TRUE(e.futabaSrBox.enabled());
}

// Halving 1 gives 0, below the bar's minimum of 1, so it stays 1; 250*2.47 = 617.5 is held at the
// bar's maximum, 255.
TEST(Editor, TravelScalingStaysInsideTheBar) {
  EditorFixture f;
  f.editor.travelSlider.setPosition(1);
  f.editor.futabaSrBox.setChecked(true);
  EXPECT_EQ(f.editor.travelSlider.position(), 1);
  f.editor.futabaSrBox.setChecked(false);
  f.editor.travelSlider.setPosition(200);
  f.editor.sanwaSrBox.setChecked(true);
  f.editor.travelSlider.setPosition(250);
  f.editor.sanwaSrBox.setChecked(false);
  EXPECT_EQ(f.editor.travelSlider.position(), 255);
}

// The boxes exclude each other even when set from code: the second check is undone rather than
// clearing the first.
TEST(Editor, ARadioSystemSetByCodeWhileTheOtherIsCheckedIsTakenBack) {
  EditorFixture f;
  f.editor.sanwaSrBox.setChecked(true);
  f.editor.futabaSrBox.setChecked(true);
  EXPECT_FALSE(f.editor.futabaSrBox.checked());
  EXPECT_TRUE(f.editor.sanwaSrBox.checked());
}

// For the legacy family FUTABA SR neither rescales the travel, nor greys SANWA SR, nor changes the
// range label.
TEST(Editor, FutabaIsAPlainOptionForTheLegacyServo) {
  EditorFixture f(device::ServoFamily::Legacy);
  EditorForm& e = f.editor;
  e.travelSlider.setPosition(200);
  const std::string range = e.ppmRangeLabel.text();
  e.futabaSrBox.setChecked(true);
  EXPECT_EQ(e.travelSlider.position(), 200);
  EXPECT_TRUE(e.sanwaSrBox.enabled());
  EXPECT_EQ(e.ppmRangeLabel.text(), range);
  e.futabaSrBox.setChecked(false);
  EXPECT_EQ(e.travelSlider.position(), 200);
}

// Entering 30 into a level time is held at that edit's maximum of 10.5. Unchecking the box
// disables all six level edits but keeps their values, which come back unchanged when it is
// checked again.
TEST(Editor, OverloadProtectionGreysTheLevelsWithoutChangingThem) {
  EditorFixture f;
  EditorForm& e = f.editor;
  e.overloadBox.setChecked(true);
  e.level2TimeEdit.enterValue(30);
  EXPECT_EQ(e.level2TimeEdit.value(), 10.5);
  e.overloadBox.setChecked(false);
  for (int level = 0; level < 3; ++level) {
    EXPECT_FALSE(e.levelTimes[level]->enabled());
    EXPECT_FALSE(e.levelPwms[level]->enabled());
  }
  e.overloadBox.setChecked(true);
  EXPECT_TRUE(e.level3PwmEdit.enabled());
  EXPECT_EQ(e.level2TimeEdit.value(), 10.5);
  EXPECT_EQ(e.level1PwmEdit.value(), 60);
}

}  // namespace
}  // namespace servotune::params
