/*
 * Decodes a patterned Type 4 parameter block into the editor and checks what the page shows. It
 * then edits three controls, encodes the page back into the same block, and checks that only bytes
 * 18, 37 and 54 change.
 */
#include "params/type4_codec.h"

#include <gtest/gtest.h>

#include "tests/params/editor_fixture.h"

namespace servotune::params {
namespace {

using Block = std::array<std::uint8_t, type4::kBlockBytes>;

TEST(Type4Codec, ShowsAndWritesTheReducedPage) {
  EditorFixture f(device::ServoFamily::Type4);
  f.form.defaultButton.setEnabled(true);
  f.form.firmwareButton.setEnabled(false);
  Block block = patternBlock<type4::kBlockBytes>();
  // Byte 18 feeds the reduced PWM power slider, byte 37 the inversion box and byte 54 the
  // protection time. The pattern supplies every other byte.
  block[18] = 1;
  block[37] = 0x02;
  block[54] = 255;
  f.codec.decodeType4(block.data());
  EXPECT_EQ(f.editor.reducedPwmPowerSlider.position(), 2);  // below the bar's range
  EXPECT_EQ(f.editor.protectionTimeSlider.position(), 255);
  // The label shows the raw value in tenths of a second: 255 reads as 25.5 s.
  EXPECT_EQ(f.editor.protectionTimeLabel.text(), "ProPTL: 25.5 s");
  EXPECT_TRUE(f.editor.reducedInversionBox.checked());
  // Decoding flips both buttons away from how the form was set above, so the decode itself drives
  // them.
  EXPECT_FALSE(f.form.defaultButton.enabled());
  EXPECT_TRUE(f.form.firmwareButton.enabled());

  f.editor.reducedPwmPowerSlider.setPosition(220);
  f.editor.protectionTimeSlider.setPosition(30);
  f.editor.reducedInversionBox.setChecked(false);
  // This copy lets the loop below prove that the encode touches nothing outside the three fields.
  const Block before = block;
  encodeType4(f.editor, block);
  EXPECT_EQ(block[18], 220);
  EXPECT_EQ(block[54], 30);
  EXPECT_EQ(block[37], 0x01);  // inversion off toggles its twin on
  for (std::size_t i = 0; i < block.size(); ++i) {
    if (i != 18 && i != 37 && i != 54) {
      EXPECT_EQ(block[i], before[i]) << "byte " << i;
    }
  }
}

}  // namespace
}  // namespace servotune::params
