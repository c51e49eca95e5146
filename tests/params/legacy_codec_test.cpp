/*
 * Checks the legacy servo's 22-byte block: how each byte shows in the editor, how the editor's
 * fields are written back over a block, and how decoding sets up the page for that family. It also
 * covers the write frame that carries the block. Decode and encode cases run through the fixture
 * helpers, each in a fresh editor, so one case's edits never reach the next.
 */
#include "params/legacy_codec.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "tests/params/editor_fixture.h"

namespace servotune::params {
namespace {

using Block = std::array<std::uint8_t, legacy::kBlockBytes>;

// Damping 40, sensitivity code 28, neutral 0, PWM 200, travel 200, soft start on, levels
// 60/40/20 % after 2.0/4.0/6.0 s, inversion off, release on signal loss.
Block baseline() {
  // Offsets the tests touch: 1 damping, 2 sensitivity code, 4 and 5 neutral, 6 PWM, 8 and 9
  // travel, 10 soft start, 12 to 17 the three levels as PWM then time, 20 flags.
  return {0x5A, 40,  28, 0x01, 240, 47, 200, 0x00, 200,  200,  10,
          0x00, 153, 26, 102,  52,  51, 78,  0x03, 0x00, 0x80, 0x3C};
}

TEST(LegacyDecoder, ShowsEachFieldOfTheBlock) {
  const std::vector<DecodeCase<Block>> cases = {
      {"baseline", [](Block&) {},
       [](const EditorForm& e) {
         EXPECT_EQ(e.neutralSlider.position(), 0);
         EXPECT_EQ(e.travelSlider.position(), 200);
         EXPECT_EQ(e.dampingSlider.position(), 40);
         EXPECT_EQ(e.pwmPowerSlider.position(), 200);
         // Code 28 reads as position 1; the cases below put 14 at position 0, and 52 and 53 on
         // either side of the boundary between 2 and 3.
         EXPECT_EQ(e.sensitivitySlider.position(), 1);
         EXPECT_TRUE(e.softStartBox.checked());
         EXPECT_FALSE(e.inversionBox.checked());
         EXPECT_EQ(e.lostSignalList.itemIndex(), 0);
         EXPECT_TRUE(e.overloadBox.checked());
         EXPECT_TRUE(e.level1TimeEdit.enabled());
         // Level times decode at 0.077 s per byte and PWMs at 100 % per 255, so 26 and 153 read as
         // 2.002 s and 60 %; byte 17 at 255 shows 19.635 s, past the edit's 19.6 maximum.
         EXPECT_DOUBLE_EQ(e.level1TimeEdit.value(), 26 * 0.077);
         EXPECT_FLOAT_EQ(static_cast<float>(e.level1PwmEdit.value()), 60.0f);
       }},
      {"neutral and travel clamp to the legacy ranges", [](Block& b) { b[4] = 0, b[9] = 5; },
       [](const EditorForm& e) {
         // Neutral is byte 4 less 240, so 0 would be -240 and is held at -14; travel comes from
         // byte 9, and 5 is raised to 130.
         EXPECT_EQ(e.neutralSlider.position(), -14);
         EXPECT_EQ(e.travelSlider.position(), 130);
       }},
      {"sensitivity 14", [](Block& b) { b[2] = 14; },
       [](const EditorForm& e) { EXPECT_EQ(e.sensitivitySlider.position(), 0); }},
      {"sensitivity 52", [](Block& b) { b[2] = 52; },
       [](const EditorForm& e) { EXPECT_EQ(e.sensitivitySlider.position(), 2); }},
      {"sensitivity 53", [](Block& b) { b[2] = 53; },
       [](const EditorForm& e) { EXPECT_EQ(e.sensitivitySlider.position(), 3); }},
      {"soft start off", [](Block& b) { b[10] = 11; },
       [](const EditorForm& e) { EXPECT_FALSE(e.softStartBox.checked()); }},
      {"flags", [](Block& b) { b[20] = 0x31; },
       [](const EditorForm& e) {
         // Byte 20 at 0x31 turns on inversion, FUTABA SR and keep-position together; bit 0 is
         // inversion, as the write test shows.
         EXPECT_TRUE(e.inversionBox.checked());
         EXPECT_TRUE(e.futabaSrBox.checked());
         EXPECT_EQ(e.lostSignalList.itemIndex(), 1);
       }},
      {"time past the edit's maximum", [](Block& b) { b[17] = 255; },
       [](const EditorForm& e) { EXPECT_DOUBLE_EQ(e.level3TimeEdit.value(), 255 * 0.077); }},
  };
  expectDecodes(device::ServoFamily::Legacy, baseline(), cases);
}

TEST(LegacyDecoder, SetsUpTheFullPageForTheLegacyServo) {
  EditorFixture f(device::ServoFamily::Legacy);
  // A third item is selected first, so the checks below show that decoding rebuilds the list with
  // two items and selects the block's choice.
  f.editor.lostSignalList.setItemIndex(2);
  const Block block = baseline();
  f.codec.decodeLegacy(block.data());
  const EditorForm& e = f.editor;
  EXPECT_EQ(e.lostSignalList.items(),
            (std::vector<std::string>{kLostSignalRelease, kLostSignalKeep}));
  EXPECT_EQ(e.lostSignalList.itemIndex(), 0);
  // This family gets neither SANWA SR nor overload protection, and the default and firmware
  // buttons are locked.
  EXPECT_FALSE(e.sanwaSrBox.visible());
  EXPECT_FALSE(e.overloadBox.visible());
  EXPECT_FALSE(e.overloadBox.enabled());
  EXPECT_EQ(e.neutralSlider.min(), -14);
  EXPECT_EQ(e.dampingSlider.min(), 5);
  EXPECT_EQ(e.travelSlider.min(), 130);
  EXPECT_EQ(e.level1TimeEdit.max(), 19.6);
  EXPECT_FALSE(f.form.defaultButton.enabled());
  EXPECT_FALSE(f.form.firmwareButton.enabled());
}

TEST(LegacyDecoder, LeavesFutabaSrUsableAfterAType3BlockWithSanwaSr) {
  EditorFixture f(device::ServoFamily::Type3);
  std::array<std::uint8_t, 95> type3{};
  type3[37] = 0x04;  // SANWA SR, which greys out FUTABA SR
  f.codec.decode(device::ServoFamily::Type3, type3);
  ASSERT_FALSE(f.editor.futabaSrBox.enabled());

  // The family is switched on the shared state before decoding, because the rules read it there:
  // with Type3 still set, checking FUTABA SR would halve the travel.
  f.state.family = device::ServoFamily::Legacy;
  f.codec.decode(device::ServoFamily::Legacy, baseline());
  // Decoding re-enables the FUTABA SR box that the earlier block's SANWA bit had greyed.
  EXPECT_TRUE(f.editor.futabaSrBox.enabled());
  f.editor.futabaSrBox.setChecked(true);
  EXPECT_TRUE(f.editor.futabaSrBox.checked());
  EXPECT_EQ(f.editor.travelSlider.position(), 200);
}

TEST(LegacyEncoder, WritesEachFieldIntoTheBlock) {
  // Neutral is written as 240 plus the value to byte 4 and 47 plus it to byte 5: -14 gives 226 and
  // 33, and 14 gives 254 and 61. Sensitivity positions 0, 2 and 3 write codes 14, 52 and 78.
  const std::vector<EncodeCase> cases = {
      {"neutral 0", [](EditorForm& e) { e.neutralSlider.setPosition(0); }, {{4, 240}, {5, 47}}},
      {"neutral -14", [](EditorForm& e) { e.neutralSlider.setPosition(-14); }, {{4, 226}, {5, 33}}},
      {"neutral 14", [](EditorForm& e) { e.neutralSlider.setPosition(14); }, {{4, 254}, {5, 61}}},
      {"travel", [](EditorForm& e) { e.travelSlider.setPosition(150); }, {{8, 150}, {9, 150}}},
      {"damping and PWM",
       [](EditorForm& e) {
         e.dampingSlider.setPosition(5);
         e.pwmPowerSlider.setPosition(255);
       },
       {{1, 5}, {6, 255}}},
      {"sensitivity 0", [](EditorForm& e) { e.sensitivitySlider.setPosition(0); }, {{2, 14}}},
      {"sensitivity 2", [](EditorForm& e) { e.sensitivitySlider.setPosition(2); }, {{2, 52}}},
      {"sensitivity 3", [](EditorForm& e) { e.sensitivitySlider.setPosition(3); }, {{2, 78}}},
      {"soft start off", [](EditorForm& e) { e.softStartBox.setChecked(false); }, {{10, 255}}},
      {"flags keep their other bits",
       [](EditorForm& e) {
         // These three set 0x31, which is ORed onto the baseline's 0x80 to give 0xB1, so bit 7,
         // which no box here sets, survives.
         e.inversionBox.setChecked(true);
         e.futabaSrBox.setChecked(true);
         e.lostSignalList.setItemIndex(1);
       },
       {{20, 0xB1}}},
      {"levels",
       [](EditorForm& e) {
         // Times truncate to 0.077 s steps: 1.5 s is 19.48 and 5.0 s is 64.94 steps, and 29 % is
         // 73.95, kept as 19, 64 and 73.
         e.level1TimeEdit.enterValue(1.5);
         e.level2TimeEdit.enterValue(5.0);
         e.level3TimeEdit.enterValue(19.6);
         e.level3PwmEdit.enterValue(29);
       },
       {{13, 19}, {15, 64}, {17, 254}, {16, 73}}},
  };
  expectEncodes(device::ServoFamily::Legacy, baseline(), cases);
}

TEST(LegacyEncoder, RewritesTheLevelsEvenWithOverloadProtectionOff) {
  EditorFixture f(device::ServoFamily::Legacy);
  Block block = baseline();
  f.codec.decodeLegacy(block.data());
  f.editor.overloadBox.setChecked(false);
  f.editor.level1PwmEdit.setValue(100);
  encodeLegacy(f.editor, block);
  // Level 1 PWM at 100 % becomes 255 in byte 12 even though overload protection is off.
  EXPECT_EQ(block[12], 255);
}

TEST(LegacyWriteFrame, LeadsWithA9AndEndsWithTheSumOfTwentyOneBytes) {
  Block block{};
  for (std::size_t i = 0; i < 21; ++i)
    block[i] = static_cast<std::uint8_t>(i < 20 ? 0xDD : 0x1234 - 20 * 0xDD);
  block[21] = 0x77;
  ASSERT_EQ(std::accumulate(block.begin(), block.begin() + 21, 0u), 0x1234u);
  const LegacyFrame frame = legacyWriteFrame(block);
  EXPECT_EQ(frame[0], 0xA9);
  EXPECT_TRUE(std::equal(block.begin(), block.begin() + 21, frame.begin() + 1));
  // The checksum is the low byte of that sum, 0x34, and follows the lead byte and the 21 copied
  // bytes.
  EXPECT_EQ(frame[22], 0x34);
}

}  // namespace
}  // namespace servotune::params
