/*
 * Runs two round-trip checks for each servo family's block codec, driving the codec through an
 * EditorFixture's controls. The first check shows that encoding after any edit changes only the
 * bytes the family's codec owns. The second shows that a block the codec wrote, once decoded by a
 * fresh editor and encoded again, comes back unchanged.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "params/legacy_codec.h"
#include "params/type3_codec.h"
#include "params/type4_codec.h"
#include "tests/params/editor_fixture.h"

namespace servotune::params {
namespace {

using device::ServoFamily;

// The bytes each family's encoder may write; every other byte belongs to the servo.
std::set<std::size_t> ownedBytes(ServoFamily family) {
  // Any family other than Type3 and Type4 falls to the last set, which here covers Legacy.
  switch (family) {
    case ServoFamily::Type3:
      return {0,  1,  2,  3,  4,  5,  6,  10, 11, 12, 15, 17, 18, 19,
              37, 39, 40, 41, 42, 43, 44, 53, 54, 55, 56, 57, 58};
    case ServoFamily::Type4:
      return {18, 37, 54};
    default:
      return {1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16, 17, 20};
  }
}

struct RoundTrip {
  ServoFamily family;
  std::size_t size;
};

class CodecRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Whatever the editor is made to show, encoding never touches a byte the codec does not own.
TEST_P(CodecRoundTrip, KeepsEveryByteTheCodecDoesNotOwn) {
  const RoundTrip trip = GetParam();
  EditorFixture f(trip.family);
  f.state.productionDateOk = true;
  std::vector<std::uint8_t> block(trip.size);
  // Each of the 8 seeds refills the whole block with a different pattern. For seed 0, byte i is
  // (i*37+11) mod 256, so byte 0 is 11 and byte 7 is 270 mod 256 = 14. The copy taken before
  // decode is the reference for the bytes the codec does not own.
  for (int seed = 0; seed < 8; ++seed) {
    for (std::size_t i = 0; i < block.size(); ++i)
      block[i] = static_cast<std::uint8_t>(i * 37 + seed * 101 + 11);
    const std::vector<std::uint8_t> before = block;
    f.codec.decode(trip.family, block);
    // Inversion is on for even seeds and reduced inversion for multiples of 3, so the 8 seeds mix
    // the four combinations. The travel slider moves by the seed and stays put for seed 0.
    f.editor.inversionBox.setChecked(seed % 2 == 0);
    f.editor.reducedInversionBox.setChecked(seed % 3 == 0);
    f.editor.travelSlider.setPosition(f.editor.travelSlider.position() + seed);
    f.codec.encode(trip.family, block);
    // Rebuilt on every pass but the same for a given family.
    const std::set<std::size_t> owned = ownedBytes(trip.family);
    for (std::size_t i = 0; i < block.size(); ++i) {
      if (!owned.contains(i)) {
        EXPECT_EQ(block[i], before[i]) << "seed " << seed << ", byte " << i;
      }
    }
  }
}

// A block the program wrote comes back byte for byte through the editor.
TEST_P(CodecRoundTrip, ABlockTheEditorWroteDecodesAndEncodesToItself) {
  const RoundTrip trip = GetParam();
  EditorFixture writer(trip.family);
  // Starting from 0x5A in every byte, the first encode decides the owned bytes from the edited
  // controls and leaves the rest as 0x5A.
  std::vector<std::uint8_t> written(trip.size, 0x5A);
  writer.codec.decode(trip.family, written);
  writer.editor.overloadBox.setChecked(true);
  writer.editor.level2PwmEdit.enterValue(77.7);
  writer.editor.level3TimeEdit.enterValue(8.4);
  writer.editor.pwmPowerSlider.setPosition(180);
  writer.editor.reducedPwmPowerSlider.setPosition(181);
  writer.editor.sensitivitySlider.setPosition(3);
  writer.editor.lostSignalList.setItemIndex(1);
  writer.codec.encode(trip.family, written);

  // A second fixture makes sure nothing in the writer's editor state carries over; only the bytes
  // do.
  EditorFixture reader(trip.family);
  reader.codec.decode(trip.family, written);
  std::vector<std::uint8_t> again = written;
  reader.codec.encode(trip.family, again);
  EXPECT_EQ(again, written);
}

INSTANTIATE_TEST_SUITE_P(Families, CodecRoundTrip,
                         ::testing::Values(RoundTrip{ServoFamily::Type3, type3::kBlockBytes},
                                           RoundTrip{ServoFamily::Type4, type4::kBlockBytes},
                                           RoundTrip{ServoFamily::Legacy, legacy::kBlockBytes}),
                         [](const auto& info) {
                           // Names each instance after its family, so a failure reports the family
                           // rather than an index.
                           return std::string(device::familyName(info.param.family));
                         });

}  // namespace
}  // namespace servotune::params
