#include <gtest/gtest.h>

#include <string>

#include "cli/editor_values.h"
#include "tests/params/editor_fixture.h"

namespace servotune::params {
namespace {

using device::ServoFamily;

TEST(CliSettings, ApplyInOrderThroughTheWindowsRules) {
  EditorFixture f;
  EXPECT_EQ(cli::applySetting(f.editor, ServoFamily::Type3, "travel=201"), "");
  EXPECT_EQ(cli::applySetting(f.editor, ServoFamily::Type3, "futaba_sr=true"), "");
  EXPECT_EQ(f.editor.travelSlider.position(), 100);
  EXPECT_FALSE(f.editor.sanwaSrBox.enabled());
  EXPECT_EQ(cli::applySetting(f.editor, ServoFamily::Type3, "overload_protection=on"), "");
  EXPECT_EQ(cli::applySetting(f.editor, ServoFamily::Type3, "level2_time=7.5"), "");
  EXPECT_EQ(f.editor.level2TimeEdit.value(), 7.5);
  EXPECT_EQ(cli::applySetting(f.editor, ServoFamily::Type3, "ppm_range=2"), "");
  EXPECT_EQ(f.editor.ppmRangeSlider.position(), 2);
}

TEST(CliSettings, RefuseWhatTheWindowWouldNotAcceptAndChangeNothing) {
  struct Case {
    ServoFamily family;
    const char* assignment;
    const char* reason;
    bool overloadOn = true;
  };
  const Case cases[] = {
      {ServoFamily::Type3, "speed=3", "unknown key 'speed'"},
      {ServoFamily::Type4, "travel=100", "unknown key 'travel'"},
      {ServoFamily::Type3, "pwm_percent=50", "unknown key"},
      {ServoFamily::Type3, "travel", "not KEY=VALUE"},
      {ServoFamily::Type3, "travel=0", "out of range (1 to 255)"},
      {ServoFamily::Type3, "travel=12.5", "whole number"},
      {ServoFamily::Type3, "level1_pwm=28", "out of range (29 to 100)"},
      {ServoFamily::Type3, "level1_time=10.6", "out of range"},
      {ServoFamily::Type3, "lost_signal=3", "out of range (0 to 2)"},
      {ServoFamily::Type3, "inversion=maybe", "true or false"},
      {ServoFamily::Type3, "level1_time=2", "cannot be changed", false},
      {ServoFamily::Type4, "protection_time=256", "out of range (0 to 255)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    EditorFixture f(c.family);
    f.editor.overloadBox.setChecked(c.overloadOn);
    const std::string reason = cli::applySetting(f.editor, c.family, c.assignment);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(f.editor.travelSlider.position(), 22);
    EXPECT_EQ(f.editor.level1TimeEdit.value(), 1.5);
    EXPECT_EQ(f.editor.protectionTimeSlider.position(), 60);
  }
}

TEST(CliSettings, ValuesCarryThePagesKeys) {
  EditorFixture f;
  const auto full = cli::editorValues(f.editor, ServoFamily::Type3);
  EXPECT_EQ(full["family"], "type3");
  EXPECT_EQ(full["pwm_percent"], 39.2);
  EXPECT_EQ(full["levels"].size(), 3u);
  EXPECT_EQ(full["levels"][2]["time_s"], 10.5);
  const auto reduced = cli::editorValues(f.editor, ServoFamily::Type4);
  EXPECT_EQ(reduced.dump(),
            R"({"family":"type4","pwm_power":100,"protection_time":60,"inversion":false})");
  EXPECT_EQ(cli::editorText(reduced),
            "family: type4\npwm_power: 100\nprotection_time: 60\n"
            "inversion: false\n");
}

}  // namespace
}  // namespace servotune::params
