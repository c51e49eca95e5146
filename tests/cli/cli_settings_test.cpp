/*
 * Checks how command-line KEY=VALUE settings pass through the editor fixture's controls.
 * applySetting applies one assignment under a family's rules and returns either an empty string or
 * a reason. editorValues reads the controls back as keyed values, editorText prints those values,
 * and keyRanges lists the values each key accepts. The tests apply settings in order and expect a
 * refused setting to leave every value as it was. They also check that printed values, set back,
 * encode to the same bytes through the fixture's codec.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/editor_values.h"
#include "params/parameter_keys.h"
#include "params/parameter_setting.h"
#include "tests/params/editor_fixture.h"

namespace servotune::params {
namespace {

using device::ServoFamily;

// Assignments pass through the window's rules in order. futaba_sr=true replaces the earlier
// travel=201, leaving the slider at position 100 and disabling the sanwa_sr box, and level2_time
// is set after overload_protection is turned on.
TEST(CliSettings, ApplyInOrderThroughTheWindowsRules) {
  EditorFixture f;
  EXPECT_EQ(applySetting(f.editor, ServoFamily::Type3, "ppm_range=2"), "");
  EXPECT_EQ(f.editor.ppmRangeSlider.position(), 2);
  EXPECT_EQ(applySetting(f.editor, ServoFamily::Type3, "travel=201"), "");
  EXPECT_EQ(applySetting(f.editor, ServoFamily::Type3, "futaba_sr=true"), "");
  EXPECT_EQ(f.editor.travelSlider.position(), 100);
  EXPECT_FALSE(f.editor.sanwaSrBox.enabled());
  EXPECT_EQ(applySetting(f.editor, ServoFamily::Type3, "overload_protection=on"), "");
  EXPECT_EQ(applySetting(f.editor, ServoFamily::Type3, "level2_time=7.5"), "");
  EXPECT_EQ(f.editor.level2TimeEdit.value(), 7.5);
}

TEST(CliSettings, RefuseWhatTheWindowWouldNotAcceptAndChangeNothing) {
  struct Case {
    ServoFamily family;
    const char* assignment;
    const char* reason;
    const char* firstSetting = nullptr;  // applied before, on the type-3 or type-4 page
  };
  const Case cases[] = {
      {ServoFamily::Type3, "speed=3", "unknown key 'speed'"},
      {ServoFamily::Type4, "travel=100", "travel has no meaning for a type4 servo"},
      {ServoFamily::Legacy, "ppm_range=1", "ppm_range has no meaning for a legacy servo"},
      {ServoFamily::Legacy, "sanwa_sr=true", "sanwa_sr has no meaning for a legacy servo"},
      {ServoFamily::Legacy, "overload_protection=false", "has no meaning for a legacy servo"},
      {ServoFamily::Type3, "pwm_percent=50", "unknown key"},
      {ServoFamily::Type3, "travel", "not KEY=VALUE"},
      {ServoFamily::Type3, "travel=0", "out of range (1 to 255)"},
      {ServoFamily::Type3, "travel=99999999999", "travel=99999999999 is out of range (1 to 255)"},
      {ServoFamily::Type3, "travel=12.5", "whole number"},
      {ServoFamily::Type3, "travel=", "whole number"},
      {ServoFamily::Type3, "level1_pwm=28", "out of range (29 to 100)", "overload_protection=true"},
      {ServoFamily::Type3, "level1_time=10.6", "out of range", "overload_protection=true"},
      {ServoFamily::Type3, "level1_time=1e999", "out of range (0 to 10.5)",
       "overload_protection=true"},
      {ServoFamily::Type3, "level1_time=nan", "takes a number", "overload_protection=true"},
      {ServoFamily::Type3, "lost_signal=3", "out of range (0 to 2)"},
      {ServoFamily::Type3, "inversion=maybe", "true or false"},
      {ServoFamily::Type3, "level1_time=2",
       "level1_time has no effect while overload_protection is off", "overload_protection=false"},
      {ServoFamily::Type3, "ppm_range=1", "ppm_range has no effect while futaba_sr is on",
       "futaba_sr=true"},
      {ServoFamily::Type3, "ppm_range=1", "ppm_range has no effect while sanwa_sr is on",
       "sanwa_sr=true"},
      {ServoFamily::Type3, "futaba_sr=true", "futaba_sr cannot be changed while sanwa_sr is on",
       "sanwa_sr=true"},
      {ServoFamily::Type4, "protection_time=256", "out of range (0 to 255)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assignment);
    EditorFixture f(c.family);
    // Legacy cases have no prerequisite to set, so any prerequisite is applied under type3 unless
    // the case is for type4.
    const ServoFamily settingFamily =
        c.family == ServoFamily::Type4 ? ServoFamily::Type4 : ServoFamily::Type3;
    if (c.firstSetting != nullptr) {
      ASSERT_EQ(applySetting(f.editor, settingFamily, c.firstSetting), "");
    }
    // The values read before and after the refused assignment must be equal, so a refusal changes
    // no control.
    const auto before = cli::editorValues(f.editor, c.family);
    const std::string reason = applySetting(f.editor, c.family, c.assignment);
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(cli::editorValues(f.editor, c.family), before);
  }
}

TEST(CliSettings, TextAndJsonCarryTheSameKeysAndNumbers) {
  EditorFixture f;
  const auto full = cli::editorValues(f.editor, ServoFamily::Type3);
  EXPECT_EQ(full["family"], "type3");
  EXPECT_EQ(full["level3_time"], 10.5);
  // 20 * 0.102 is 2.04 and must print as 2.04, with no trailing digits from the floating-point
  // product.
  f.editor.level1TimeEdit.setValue(20 * 0.102);
  const std::string text = cli::editorText(cli::editorValues(f.editor, ServoFamily::Type3));
  EXPECT_NE(text.find("\nlevel1_time: 2.04\n"), std::string::npos) << text;

  // The type4 view carries only four keys, in this order, in both JSON and text.
  const auto reduced = cli::editorValues(f.editor, ServoFamily::Type4);
  EXPECT_EQ(reduced.dump(),
            R"({"family":"type4","pwm_power":100,"protection_time":60,"inversion":false})");
  EXPECT_EQ(cli::editorText(reduced),
            "family: type4\npwm_power: 100\nprotection_time: 60\ninversion: false\n");
  const auto legacy = cli::editorValues(f.editor, ServoFamily::Legacy);
  for (const char* missing : {"ppm_range", "sanwa_sr", "overload_protection"})
    EXPECT_FALSE(legacy.contains(missing)) << missing;
}

// What show prints, set back key by key, encodes to the very bytes it was decoded from.
TEST(CliSettings, PrintedValuesSetBackToTheSameBytes) {
  struct Case {
    ServoFamily family;
    std::size_t flagByte;
    std::uint8_t flags;  // overload protection on, where the family has the flag
    std::vector<std::size_t> timeBytes;
    int lastTimeByte;  // the largest time byte within the edit's range
    std::vector<std::size_t> pwmBytes;
  };
  const Case cases[] = {
      {ServoFamily::Type3, 37, 0x80, {54, 56, 58}, 102, {53, 55, 57}},
      {ServoFamily::Legacy, 20, 0x00, {13, 15, 17}, 254, {12, 14, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(device::familyName(c.family));
    // Every byte value is tried, with time bytes capped at lastTimeByte and PWM bytes raised to at
    // least 74. For type3, byte 200 gives time 102 and PWM 200, and byte 10 gives time 10 and PWM
    // 74.
    for (int byte = 0; byte <= 255; ++byte) {
      SCOPED_TRACE(byte);
      std::array<std::uint8_t, 95> block{};
      block[c.flagByte] = c.flags;
      const auto time = static_cast<std::uint8_t>(std::min(byte, c.lastTimeByte));
      const auto pwm = static_cast<std::uint8_t>(std::max(byte, 74));  // 29 % and up
      for (std::size_t offset : c.timeBytes)
        block[offset] = time;
      for (std::size_t offset : c.pwmBytes)
        block[offset] = pwm;
      EditorFixture f(c.family);
      f.codec.decode(c.family, block);
      // The fields the levels do not own as the encoder writes them.
      f.codec.encode(c.family, block);
      const auto values = cli::editorValues(f.editor, c.family);
      for (const auto& [key, value] : values.items()) {
        if (key != "family") {
          // value.dump() gives the JSON text of the value, such as true or a number, which
          // applySetting must accept exactly as printed.
          ASSERT_EQ(applySetting(f.editor, c.family, key + "=" + value.dump()), "");
        }
      }
      auto encoded = block;
      f.codec.encode(c.family, encoded);
      // The second encode starts from the already normalised block, so any difference comes from a
      // value that did not survive being printed and set back.
      EXPECT_EQ(encoded, block);
    }
  }
}

TEST(CliSettings, KeyRangesFollowTheFamilysPage) {
  EditorFixture f(ServoFamily::Legacy);
  f.codec.decode(ServoFamily::Legacy, std::array<std::uint8_t, 22>{});
  // The legacy page's ranges differ from type3's: here travel starts at 130 and level1_time
  // reaches 19.6.
  const auto ranges = keyRanges(f.editor, ServoFamily::Legacy);
  ASSERT_EQ(ranges.front().key, "travel");
  EXPECT_EQ(ranges.front().values, "130..255");
  const auto time = std::find_if(ranges.begin(), ranges.end(),
                                 [](const KeyRange& range) { return range.key == "level1_time"; });
  ASSERT_NE(time, ranges.end());
  EXPECT_EQ(time->values, "0..19.6");
}

}  // namespace
}  // namespace servotune::params
