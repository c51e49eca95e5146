#include "params/editor_rules.h"

#include <gtest/gtest.h>

#include "tests/params/editor_fixture.h"

namespace servotune::params {
namespace {

TEST(Editor, StartsWithThePartsValuesAndLabels) {
  EditorFixture f;
  const EditorForm& e = f.editor;
  EXPECT_EQ(e.lbl2.text(), "Travel Range: 22");
  EXPECT_EQ(e.lbl6.text(), "Servo Neutral: 0");
  EXPECT_EQ(e.lbl4.text(), "Damping Factor: 50");
  EXPECT_EQ(e.lbl3.text(), "PWM Power: 39.2 %");
  EXPECT_EQ(e.lbl5.text(), "Sensitivity: High");
  EXPECT_EQ(e.lbl1.text(), "PPM Range: 500~2500 us");
  EXPECT_FALSE(e.lbl1.visible());
  EXPECT_FALSE(e.rztrPPM.visible());
  EXPECT_EQ(e.lbl13.text(), "PWM Power:");
  EXPECT_EQ(e.lbl12.text(), "ProPTL:");
  EXPECT_EQ(e.cbbLostPPM.items().size(), 3u);
  for (const form::SpinEdit* edit : {&e.edtL1Time, &e.edtL2PWM, &e.edtL3PWM})
    EXPECT_FALSE(edit->enabled()) << edit->name();
  EXPECT_EQ(e.edtL1Time.displayFormat(), "0.0 S");
  EXPECT_EQ(e.edtL3PWM.displayFormat(), "0.0 %");
}

TEST(Editor, ValueLabelsFollowTheirBarsWithTheHostsSeparator) {
  EditorFixture f;
  EditorForm& e = f.editor;
  e.rztrPWM.setPosition(255);
  EXPECT_EQ(e.lbl3.text(), "PWM Power: 100.0 %");
  e.rztrPWM.setPosition(128);
  EXPECT_EQ(e.lbl3.text(), "PWM Power: 50.2 %");
  e.rztr2.setPosition(0);
  EXPECT_EQ(e.lbl12.text(), "ProPTL: 0.0 s");
  e.rztr2.setPosition(255);
  EXPECT_EQ(e.lbl12.text(), "ProPTL: 25.5 s");
  e.rztrNeutral.setPosition(-5);
  EXPECT_EQ(e.lbl6.text(), "Servo Neutral: -5");
  e.rztrSensi.setPosition(0);
  EXPECT_EQ(e.lbl5.text(), "Sensitivity: Ultra High");
  e.rztrSensi.setPosition(3);
  EXPECT_EQ(e.lbl5.text(), "Sensitivity: Low");
  e.rztrPPM.setPosition(2);
  EXPECT_EQ(e.lbl1.text(), "PPM Range: 1100~1900 us");

  f.host.separator = ',';
  e.rztr3.setPosition(128);
  EXPECT_EQ(e.lbl13.text(), "PWM Power: 50,2 %");
  e.rztr2.setPosition(60);
  EXPECT_EQ(e.lbl12.text(), "ProPTL: 6,0 s");
}

TEST(Editor, FutabaHalvesTheTravelAndLocksSanwaOut) {
  EditorFixture f;
  EditorForm& e = f.editor;
  e.rztrAngle.setPosition(201);
  e.ckNB.setChecked(true);
  EXPECT_EQ(e.rztrAngle.position(), 100);
  EXPECT_EQ(e.lbl2.text(), "Travel Range: 100");
  EXPECT_FALSE(e.ckSSR.enabled());
  EXPECT_EQ(e.lbl1.text(), "PPM Range: 450~1050 us");
  e.ckNB.setChecked(false);
  EXPECT_EQ(e.rztrAngle.position(), 200);
  EXPECT_TRUE(e.ckSSR.enabled());
  EXPECT_EQ(e.lbl1.text(), "PPM Range: 500~2500 us");
}

TEST(Editor, SanwaScalesTheTravelByTwoPointFourSeven) {
  EditorFixture f;
  EditorForm& e = f.editor;
  e.rztrAngle.setPosition(200);
  e.ckSSR.setChecked(true);
  EXPECT_EQ(e.rztrAngle.position(), 80);
  EXPECT_FALSE(e.ckNB.enabled());
  EXPECT_EQ(e.lbl1.text(), "PPM Range: 130~470 us");
  e.ckSSR.setChecked(false);
  EXPECT_EQ(e.rztrAngle.position(), 197);
  EXPECT_TRUE(e.ckNB.enabled());
}

TEST(Editor, TravelScalingStaysInsideTheBar) {
  EditorFixture f;
  f.editor.rztrAngle.setPosition(1);
  f.editor.ckNB.setChecked(true);
  EXPECT_EQ(f.editor.rztrAngle.position(), 1);
  f.editor.ckNB.setChecked(false);
  f.editor.rztrAngle.setPosition(200);
  f.editor.ckSSR.setChecked(true);
  f.editor.rztrAngle.setPosition(250);
  f.editor.ckSSR.setChecked(false);
  EXPECT_EQ(f.editor.rztrAngle.position(), 255);
}

TEST(Editor, ARadioSystemSetByCodeWhileTheOtherIsCheckedIsTakenBack) {
  EditorFixture f;
  f.editor.ckSSR.setChecked(true);
  f.editor.ckNB.setChecked(true);
  EXPECT_FALSE(f.editor.ckNB.checked());
  EXPECT_TRUE(f.editor.ckSSR.checked());
}

TEST(Editor, FutabaIsAPlainOptionForTheLegacyServo) {
  EditorFixture f(device::ServoFamily::Legacy);
  EditorForm& e = f.editor;
  e.rztrAngle.setPosition(200);
  const std::string range = e.lbl1.text();
  e.ckNB.setChecked(true);
  EXPECT_EQ(e.rztrAngle.position(), 200);
  EXPECT_TRUE(e.ckSSR.enabled());
  EXPECT_EQ(e.lbl1.text(), range);
  e.ckNB.setChecked(false);
  EXPECT_EQ(e.rztrAngle.position(), 200);
}

TEST(Editor, OverloadProtectionGreysTheLevelsWithoutChangingThem) {
  EditorFixture f;
  EditorForm& e = f.editor;
  e.ckOLpro.setChecked(true);
  e.edtL2Time.enterValue(30);
  EXPECT_EQ(e.edtL2Time.value(), 10.5);
  e.ckOLpro.setChecked(false);
  for (int level = 0; level < 3; ++level) {
    EXPECT_FALSE(e.levelTimes[level]->enabled());
    EXPECT_FALSE(e.levelPwms[level]->enabled());
  }
  e.ckOLpro.setChecked(true);
  EXPECT_TRUE(e.edtL3PWM.enabled());
  EXPECT_EQ(e.edtL2Time.value(), 10.5);
  EXPECT_EQ(e.edtL1PWM.value(), 60);
}

}  // namespace
}  // namespace servotune::params
