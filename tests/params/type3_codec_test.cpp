/*
 * Checks the type-3 block: which bytes the decoder shows in each control, and how the encoder
 * writes the editor's fields back while keeping bits it does not own. It also checks how decoding
 * sets up the full page after a legacy servo or for an older servo. The baseline starts from the
 * patterned block and overwrites only the fields the tests read, so any byte the encoder should
 * leave alone still carries its own pattern value.
 */
#include "params/type3_codec.h"

#include <gtest/gtest.h>

#include <vector>

#include "params/big_endian.h"
#include "tests/params/editor_fixture.h"

namespace servotune::params {
namespace {

using Block = std::array<std::uint8_t, type3::kBlockBytes>;

// A type-3 block as a servo holds it: 500..2500 us, travel 180, neutral 0, damping 300,
// sensitivity 1, PWM 200, overload off, set 1 shown.
Block baseline() {
  // The words at 0 and 2 are the pair the decoder reads as the wide PPM range, and byte 6 holds
  // neutral plus 128. Byte 12's high nibble 2 is sensitivity 1, and byte 15 sits 20 below the PWM
  // in bytes 17 to 19. The damping words at 10, 39, 41 and 43 all hold 300.
  Block block = patternBlock<type3::kBlockBytes>();
  writeWord(block, 0, 15312);
  writeWord(block, 2, 3062);
  block[4] = block[5] = 180;
  block[6] = 128;
  writeWord(block, 10, 300);
  block[12] = 0x20;
  block[15] = 180;
  block[17] = block[18] = block[19] = 200;
  block[37] = 0x00;
  block[38] = 0x00;
  for (std::size_t word : {39, 41, 43})
    writeWord(block, word, 300);
  return block;
}

TEST(Type3Decoder, ShowsEachFieldOfTheBlock) {
  const std::vector<DecodeCase<Block>> cases = {
      {"wide range", [](Block& b) { writeWord(b, 0, 15312); },
       [](const EditorForm& e) {
         EXPECT_EQ(e.ppmRangeSlider.position(), 0);
         EXPECT_EQ(e.ppmRangeLabel.text(), "PPM Range: 500~2500 us");
       }},
      {"middle range", [](Block& b) { writeWord(b, 0, 12862); },
       [](const EditorForm& e) {
         // Each PPM range is a fixed pair of words at 0 and 2: 12862 shows the middle range and
         // 11637 the narrow one.
         EXPECT_EQ(e.ppmRangeSlider.position(), 1);
         EXPECT_EQ(e.ppmRangeLabel.text(), "PPM Range: 900~2100 us");
       }},
      {"narrow range", [](Block& b) { writeWord(b, 0, 11637); },
       [](const EditorForm& e) { EXPECT_EQ(e.ppmRangeSlider.position(), 2); }},
      {"futaba", [](Block& b) { b[37] = 0x08; },
       [](const EditorForm& e) {
         // 0x08 in byte 37 is FUTABA SR: it greys SANWA SR, hides the range bar and shows the
         // FUTABA pulse range.
         EXPECT_TRUE(e.futabaSrBox.checked());
         EXPECT_TRUE(e.futabaSrBox.enabled());
         EXPECT_FALSE(e.sanwaSrBox.checked());
         EXPECT_FALSE(e.sanwaSrBox.enabled());
         EXPECT_EQ(e.ppmRangeLabel.text(), "PPM Range: 450~1050 us");
         EXPECT_FALSE(e.ppmRangeSlider.visible());
       }},
      {"futaba wins over sanwa", [](Block& b) { b[37] = 0x0C; },
       [](const EditorForm& e) {
         // With both radio bits set, 0x0C, FUTABA SR is shown and SANWA SR stays unchecked.
         EXPECT_TRUE(e.futabaSrBox.checked());
         EXPECT_FALSE(e.sanwaSrBox.checked());
       }},
      {"sanwa", [](Block& b) { b[37] = 0x04; },
       [](const EditorForm& e) {
         // 0x04 alone is SANWA SR, which greys FUTABA SR instead.
         EXPECT_TRUE(e.sanwaSrBox.checked());
         EXPECT_FALSE(e.futabaSrBox.checked());
         EXPECT_FALSE(e.futabaSrBox.enabled());
         EXPECT_EQ(e.ppmRangeLabel.text(), "PPM Range: 130~470 us");
       }},
      {"travel 0 shows the bar's minimum", [](Block& b) { b[4] = 0; },
       [](const EditorForm& e) { EXPECT_EQ(e.travelSlider.position(), 1); }},
      {"travel with futaba comes from the block", [](Block& b) { b[4] = 201, b[37] = 0x08; },
       [](const EditorForm& e) { EXPECT_EQ(e.travelSlider.position(), 201); }},
      {"neutral", [](Block& b) { b[6] = 100; },
       [](const EditorForm& e) { EXPECT_EQ(e.neutralSlider.position(), -28); }},
      {"neutral below the range", [](Block& b) { b[6] = 0; },
       [](const EditorForm& e) { EXPECT_EQ(e.neutralSlider.position(), -127); }},
      {"sensitivity nibble 0", [](Block& b) { b[12] = 0x00; },
       [](const EditorForm& e) { EXPECT_EQ(e.sensitivitySlider.position(), 0); }},
      {"sensitivity nibble 1 with low bits", [](Block& b) { b[12] = 0x1F; },
       [](const EditorForm& e) { EXPECT_EQ(e.sensitivitySlider.position(), 0); }},
      {"sensitivity nibble 3", [](Block& b) { b[12] = 0x30; },
       [](const EditorForm& e) { EXPECT_EQ(e.sensitivitySlider.position(), 2); }},
      {"sensitivity nibble past the range", [](Block& b) { b[12] = 0x90; },
       [](const EditorForm& e) { EXPECT_EQ(e.sensitivitySlider.position(), 3); }},
      {"soft start and inversion", [](Block& b) { b[37] = 0x12; },
       [](const EditorForm& e) {
         EXPECT_TRUE(e.softStartBox.checked());
         EXPECT_TRUE(e.inversionBox.checked());
       }},
      {"lost signal: bit 5 alone releases", [](Block& b) { b[37] = 0x20; },
       [](const EditorForm& e) { EXPECT_EQ(e.lostSignalList.itemIndex(), 0); }},
      {"lost signal: keep", [](Block& b) { b[37] = 0x40; },
       [](const EditorForm& e) { EXPECT_EQ(e.lostSignalList.itemIndex(), 1); }},
      {"lost signal: neutral", [](Block& b) { b[37] = 0x60; },
       [](const EditorForm& e) { EXPECT_EQ(e.lostSignalList.itemIndex(), 2); }},
      {"set 2 shown", [](Block& b) { b[38] = 0x40, b[19] = 222, writeWord(b, 39, 450); },
       [](const EditorForm& e) {
         // Bit 6 of byte 38 shows set 2, so PWM comes from byte 19 and damping from the word at 39
         // rather than from set 1.
         EXPECT_EQ(e.pwmPowerSlider.position(), 222);
         EXPECT_EQ(e.dampingSlider.position(), 450);
       }},
      {"damping above the range", [](Block& b) { writeWord(b, 10, 0x0300); },
       [](const EditorForm& e) { EXPECT_EQ(e.dampingSlider.position(), 600); }},
      {"overload on", [](Block& b) { b[37] = 0x80, b[53] = 153, b[54] = 255, b[57] = 73; },
       [](const EditorForm& e) {
         // With overload on, PWM bytes 53 and 57 read 60 % and 28.6 %, and time byte 54 reads
         // 26.01 s at 0.102 s per step, past the edit's maximum but not held to it.
         EXPECT_TRUE(e.overloadBox.checked());
         EXPECT_TRUE(e.level3TimeEdit.enabled());
         EXPECT_FLOAT_EQ(static_cast<float>(e.level1PwmEdit.value()), 60.0f);
         EXPECT_DOUBLE_EQ(e.level1TimeEdit.value(), 255 * 0.102);  // past MaxValue, shown as is
         EXPECT_NEAR(e.level3PwmEdit.value(), 28.6, 0.05);
       }},
      {"overload off keeps the level values", [](Block& b) { b[53] = 0; },
       [](const EditorForm& e) {
         // With bit 7 clear the level bytes are not shown: byte 53 at 0 would read 0 %, yet the
         // greyed edit keeps its starting 60.
         EXPECT_FALSE(e.overloadBox.checked());
         EXPECT_FALSE(e.level1PwmEdit.enabled());
         EXPECT_EQ(e.level1PwmEdit.value(), 60);
       }},
  };
  // Among these cases, neutral is byte 6 less 128, held at -127, and travel 0 shows the bar's
  // minimum of 1. Travel 201 with FUTABA SR is shown as stored, without halving. Sensitivity is
  // the high nibble less one, held to 0..3, and damping 0x0300 = 768 is held to 600. Byte 37 at
  // 0x20 alone still releases.
  expectDecodes(device::ServoFamily::Type3, baseline(), cases);
}

TEST(Type3Decoder, SetsUpTheFullPageAfterALegacyServo) {
  EditorFixture f(device::ServoFamily::Legacy);
  Block legacyLike{};
  // A zero block decoded as legacy first puts the editor on the legacy page, which the type-3
  // decode must undo.
  f.codec.decodeLegacy(legacyLike.data());
  f.state.family = device::ServoFamily::Type3;
  // A passing production date is what lets the decode below enable default and firmware update.
  f.state.productionDateOk = true;
  Block block = baseline();
  // 0x60 selects go-neutral, index 2, which needs the third item that the legacy page removed.
  block[37] = 0x60;
  f.codec.decodeType3(block.data());
  const EditorForm& e = f.editor;
  EXPECT_EQ(e.lostSignalList.items().size(), 3u);
  EXPECT_EQ(e.lostSignalList.itemIndex(), 2);
  EXPECT_TRUE(e.sanwaSrBox.visible());
  EXPECT_TRUE(e.overloadBox.visible());
  EXPECT_TRUE(e.overloadBox.enabled());
  EXPECT_EQ(e.travelSlider.min(), 1);
  EXPECT_EQ(e.neutralSlider.min(), -127);
  EXPECT_EQ(e.dampingSlider.max(), 600);
  EXPECT_EQ(e.level2TimeEdit.max(), 10.5);
  EXPECT_TRUE(f.form.defaultButton.enabled());
  EXPECT_TRUE(f.form.firmwareButton.enabled());
}

TEST(Type3Decoder, AnOlderServoLocksDefaultAndUpdate) {
  EditorFixture f;
  // A failing production date keeps both buttons locked even on the full page.
  f.state.productionDateOk = false;
  Block block = baseline();
  f.codec.decodeType3(block.data());
  EXPECT_FALSE(f.form.defaultButton.enabled());
  EXPECT_FALSE(f.form.firmwareButton.enabled());
}

// A previous block with SANWA SR must not keep the next block's FUTABA SR from showing.
TEST(Type3Decoder, ShowsTheBlocksRadioSystemWhateverTheEditorShowedBefore) {
  EditorFixture f;
  Block block = baseline();
  // All nine pairs run in one editor, so any state one decode leaves behind shows in the next;
  // travel must stay 180, because a box changed by decoding does not rescale it.
  for (std::uint8_t before : {0x04, 0x08, 0x00}) {
    for (std::uint8_t after : {0x04, 0x08, 0x00}) {
      SCOPED_TRACE(::testing::Message() << int(before) << " then " << int(after));
      block[37] = before;
      f.codec.decodeType3(block.data());
      block[37] = after;
      f.codec.decodeType3(block.data());
      EXPECT_EQ(f.editor.futabaSrBox.checked(), after == 0x08);
      EXPECT_EQ(f.editor.sanwaSrBox.checked(), after == 0x04);
      EXPECT_EQ(f.editor.travelSlider.position(), 180);
    }
  }
}

TEST(Type3Encoder, WritesEachFieldIntoTheBlock) {
  // FUTABA SR, SANWA SR and each range position replace the limit words at 0 to 3 with fixed
  // pairs. Neutral -127 writes 1, and sensitivity writes position plus one into the high nibble.
  // PWM 111 goes to bytes 17 to 19 and, as 91, to byte 15. Damping 600 = 0x0258 goes big-endian
  // into all four set words.
  const std::vector<EncodeCase> cases = {
      {"futaba limits",
       [](EditorForm& e) { e.futabaSrBox.setChecked(true); },
       {{0, 0x19}, {1, 0x1F}, {2, 0x0A}, {3, 0xC4}, {37, 0x08}}},
      {"sanwa limits",
       [](EditorForm& e) { e.sanwaSrBox.setChecked(true); },
       {{0, 0x0B}, {1, 0x3E}, {2, 0x03}, {3, 0x1C}, {37, 0x04}}},
      {"range 1",
       [](EditorForm& e) { e.ppmRangeSlider.setPosition(1); },
       {{0, 0x32}, {1, 0x3E}, {2, 0x15}, {3, 0x88}}},
      {"range 2",
       [](EditorForm& e) { e.ppmRangeSlider.setPosition(2); },
       {{0, 0x2D}, {1, 0x75}, {2, 0x1A}, {3, 0x51}}},
      {"travel", [](EditorForm& e) { e.travelSlider.setPosition(77); }, {{4, 77}, {5, 77}}},
      {"neutral", [](EditorForm& e) { e.neutralSlider.setPosition(-127); }, {{6, 1}}},
      {"sensitivity 3", [](EditorForm& e) { e.sensitivitySlider.setPosition(3); }, {{12, 0x40}}},
      {"sensitivity 0", [](EditorForm& e) { e.sensitivitySlider.setPosition(0); }, {{12, 0x10}}},
      {"PWM in four sets",
       [](EditorForm& e) { e.pwmPowerSlider.setPosition(111); },
       {{15, 91}, {17, 111}, {18, 111}, {19, 111}}},
      {"damping in four sets",
       [](EditorForm& e) { e.dampingSlider.setPosition(600); },
       {{10, 0x02},
        {11, 0x58},
        {39, 0x02},
        {40, 0x58},
        {41, 0x02},
        {42, 0x58},
        {43, 0x02},
        {44, 0x58}}},
      {"soft start, keep position",
       [](EditorForm& e) {
         // Soft start is 0x10 and keep-position 0x40 in byte 37.
         e.softStartBox.setChecked(true);
         e.lostSignalList.setItemIndex(1);
       },
       {{37, 0x50}}},
      {"go neutral", [](EditorForm& e) { e.lostSignalList.setItemIndex(2); }, {{37, 0x60}}},
      {"inversion toggles its twin",
       [](EditorForm& e) { e.inversionBox.setChecked(true); },
       {{37, 0x03}}},
      {"overload levels",
       [](EditorForm& e) {
         // Level PWMs go to 53, 55 and 57 and times to 54, 56 and 58. 29 % becomes 73, 39.6 %
         // becomes 100 and 5.0 s becomes 49, and the untouched levels are rewritten from the
         // edits, replacing the pattern bytes.
         e.overloadBox.setChecked(true);
         e.level1PwmEdit.enterValue(29.0);
         e.level2TimeEdit.enterValue(5.0);
         e.level3PwmEdit.enterValue(39.6);
       },
       {{37, 0x80}, {53, 73}, {54, 14}, {55, 102}, {56, 49}, {57, 100}, {58, 102}}},
  };
  expectEncodes(device::ServoFamily::Type3, baseline(), cases);
}

// Inversion has two bits in byte 37 that flip together: from 0x01, checking gives 0x02 and
// unchecking gives 0x01 again, just as from 0x00 checking gives 0x03.
TEST(Type3Encoder, TogglingInversionTwiceRestoresBothBits) {
  EditorFixture f;
  Block block = baseline();
  block[37] = 0x01;
  f.codec.decodeType3(block.data());
  f.editor.inversionBox.setChecked(true);
  encodeType3(f.editor, block);
  EXPECT_EQ(block[37], 0x02);
  f.editor.inversionBox.setChecked(false);
  encodeType3(f.editor, block);
  EXPECT_EQ(block[37], 0x01);
}

// Decoding 0x0C shows only FUTABA SR, yet encoding with no edits must not drop the SANWA bit.
TEST(Type3Encoder, KeepsBothRadioBitsOfABlockThatHadBoth) {
  EditorFixture f;
  Block block = baseline();
  block[37] = 0x0C;
  f.codec.decodeType3(block.data());
  encodeType3(f.editor, block);
  EXPECT_EQ(block[37] & 0x0C, 0x0C);
}

// Unchecking FUTABA SR first frees SANWA SR; the encode must clear bit 3 and set bit 2, so the
// next decode shows SANWA SR.
TEST(Type3Encoder, ChangingFromFutabaToSanwaReadsBackAsSanwa) {
  EditorFixture f;
  Block block = baseline();
  block[37] = 0x08;
  f.codec.decodeType3(block.data());
  f.editor.futabaSrBox.setChecked(false);
  f.editor.sanwaSrBox.setChecked(true);
  encodeType3(f.editor, block);
  EXPECT_EQ(block[37] & 0x0C, 0x04);
  f.codec.decodeType3(block.data());
  EXPECT_TRUE(f.editor.sanwaSrBox.checked());
  EXPECT_FALSE(f.editor.futabaSrBox.checked());
}

// With overload off, encoding writes nothing to bytes 53 to 58 even after a level edit changed,
// and keeps bit 7 clear.
TEST(Type3Encoder, OverloadOffLeavesTheLevelBytesAlone) {
  EditorFixture f;
  Block block = baseline();
  f.codec.decodeType3(block.data());
  f.editor.level1PwmEdit.setValue(100);
  const Block before = block;
  encodeType3(f.editor, block);
  EXPECT_TRUE(std::equal(before.begin() + 53, before.begin() + 59, block.begin() + 53));
  EXPECT_EQ(block[37] & 0x80, 0);
}

}  // namespace
}  // namespace servotune::params
