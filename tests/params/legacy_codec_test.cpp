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
  return {0x5A, 40,  28, 0x01, 240, 47, 200, 0x00, 200,  200,  10,
          0x00, 153, 26, 102,  52,  51, 78,  0x03, 0x00, 0x80, 0x3C};
}

TEST(LegacyDecoder, ShowsEachFieldOfTheBlock) {
  const std::vector<DecodeCase<Block>> cases = {
      {"baseline", [](Block&) {},
       [](const EditorForm& e) {
         EXPECT_EQ(e.rztrNeutral.position(), 0);
         EXPECT_EQ(e.rztrAngle.position(), 200);
         EXPECT_EQ(e.rztrDamping.position(), 40);
         EXPECT_EQ(e.rztrPWM.position(), 200);
         EXPECT_EQ(e.rztrSensi.position(), 1);
         EXPECT_TRUE(e.ckSoftStart.checked());
         EXPECT_FALSE(e.ckInv.checked());
         EXPECT_EQ(e.cbbLostPPM.itemIndex(), 0);
         EXPECT_TRUE(e.ckOLpro.checked());
         EXPECT_TRUE(e.edtL1Time.enabled());
         EXPECT_DOUBLE_EQ(e.edtL1Time.value(), 26 * 0.077);
         EXPECT_FLOAT_EQ(static_cast<float>(e.edtL1PWM.value()), 60.0f);
       }},
      {"neutral and travel clamp to the legacy ranges", [](Block& b) { b[4] = 0, b[9] = 5; },
       [](const EditorForm& e) {
         EXPECT_EQ(e.rztrNeutral.position(), -14);
         EXPECT_EQ(e.rztrAngle.position(), 130);
       }},
      {"sensitivity 14", [](Block& b) { b[2] = 14; },
       [](const EditorForm& e) { EXPECT_EQ(e.rztrSensi.position(), 0); }},
      {"sensitivity 52", [](Block& b) { b[2] = 52; },
       [](const EditorForm& e) { EXPECT_EQ(e.rztrSensi.position(), 2); }},
      {"sensitivity 53", [](Block& b) { b[2] = 53; },
       [](const EditorForm& e) { EXPECT_EQ(e.rztrSensi.position(), 3); }},
      {"soft start off", [](Block& b) { b[10] = 11; },
       [](const EditorForm& e) { EXPECT_FALSE(e.ckSoftStart.checked()); }},
      {"flags", [](Block& b) { b[20] = 0x31; },
       [](const EditorForm& e) {
         EXPECT_TRUE(e.ckInv.checked());
         EXPECT_TRUE(e.ckNB.checked());
         EXPECT_EQ(e.cbbLostPPM.itemIndex(), 1);
       }},
      {"time past the edit's maximum", [](Block& b) { b[17] = 255; },
       [](const EditorForm& e) { EXPECT_DOUBLE_EQ(e.edtL3Time.value(), 255 * 0.077); }},
  };
  expectDecodes(device::ServoFamily::Legacy, baseline(), cases);
}

TEST(LegacyDecoder, SetsUpTheFullPageForTheLegacyServo) {
  EditorFixture f(device::ServoFamily::Legacy);
  f.editor.cbbLostPPM.setItemIndex(2);
  const Block block = baseline();
  f.codec.decodeLegacy(block.data());
  const EditorForm& e = f.editor;
  EXPECT_EQ(e.cbbLostPPM.items(), (std::vector<std::string>{kLostSignalRelease, kLostSignalKeep}));
  EXPECT_EQ(e.cbbLostPPM.itemIndex(), 0);
  EXPECT_FALSE(e.ckSSR.visible());
  EXPECT_FALSE(e.ckOLpro.visible());
  EXPECT_FALSE(e.ckOLpro.enabled());
  EXPECT_EQ(e.rztrNeutral.min(), -14);
  EXPECT_EQ(e.rztrDamping.min(), 5);
  EXPECT_EQ(e.rztrAngle.min(), 130);
  EXPECT_EQ(e.edtL1Time.max(), 19.6);
  EXPECT_FALSE(f.form.defaultButton.enabled());
  EXPECT_FALSE(f.form.firmwareButton.enabled());
}

TEST(LegacyEncoder, WritesEachFieldIntoTheBlock) {
  const std::vector<EncodeCase> cases = {
      {"neutral 0", [](EditorForm& e) { e.rztrNeutral.setPosition(0); }, {{4, 240}, {5, 47}}},
      {"neutral -14", [](EditorForm& e) { e.rztrNeutral.setPosition(-14); }, {{4, 226}, {5, 33}}},
      {"neutral 14", [](EditorForm& e) { e.rztrNeutral.setPosition(14); }, {{4, 254}, {5, 61}}},
      {"travel", [](EditorForm& e) { e.rztrAngle.setPosition(150); }, {{8, 150}, {9, 150}}},
      {"damping and PWM",
       [](EditorForm& e) {
         e.rztrDamping.setPosition(5);
         e.rztrPWM.setPosition(255);
       },
       {{1, 5}, {6, 255}}},
      {"sensitivity 0", [](EditorForm& e) { e.rztrSensi.setPosition(0); }, {{2, 14}}},
      {"sensitivity 2", [](EditorForm& e) { e.rztrSensi.setPosition(2); }, {{2, 52}}},
      {"sensitivity 3", [](EditorForm& e) { e.rztrSensi.setPosition(3); }, {{2, 78}}},
      {"soft start off", [](EditorForm& e) { e.ckSoftStart.setChecked(false); }, {{10, 255}}},
      {"flags keep their other bits",
       [](EditorForm& e) {
         e.ckInv.setChecked(true);
         e.ckNB.setChecked(true);
         e.cbbLostPPM.setItemIndex(1);
       },
       {{20, 0xB1}}},
      {"levels",
       [](EditorForm& e) {
         e.edtL1Time.enterValue(1.5);
         e.edtL2Time.enterValue(5.0);
         e.edtL3Time.enterValue(19.6);
         e.edtL3PWM.enterValue(29);
       },
       {{13, 19}, {15, 64}, {17, 254}, {16, 73}}},
  };
  expectEncodes(device::ServoFamily::Legacy, baseline(), cases);
}

TEST(LegacyEncoder, RewritesTheLevelsEvenWithOverloadProtectionOff) {
  EditorFixture f(device::ServoFamily::Legacy);
  Block block = baseline();
  f.codec.decodeLegacy(block.data());
  f.editor.ckOLpro.setChecked(false);
  f.editor.edtL1PWM.setValue(100);
  encodeLegacy(f.editor, block);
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
  EXPECT_EQ(frame[22], 0x34);
}

}  // namespace
}  // namespace servotune::params
