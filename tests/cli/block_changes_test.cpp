// What the dry run prints and verify names: the fields two blocks differ in.

#include "params/block_changes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/change_lines.h"
#include "params/detached_editor.h"
#include "params/parameter_setting.h"
#include "sim/sim_servo.h"

namespace servotune::cli {
namespace {

using device::ServoFamily;
using params::applySetting;
using params::BlockChanges;
using params::changedNames;
using params::compareBlocks;

// The factory block of a freshly made simulated servo of the family.
std::vector<std::uint8_t> factoryBlock(ServoFamily family) {
  return sim::SimServo::make(family).factoryBlock();
}

// The block a write of these settings, given in order, would send to a factory-fresh servo.
std::vector<std::uint8_t> withSettings(ServoFamily family,
                                       const std::vector<std::string>& settings) {
  params::DetachedEditor editor(family);
  std::vector<std::uint8_t> block = factoryBlock(family);
  editor.show(block);
  for (const std::string& setting : settings)
    EXPECT_EQ(applySetting(editor.editor, family, setting), "") << setting;
  // The block is widened to kParameterBlockSize for encode, then cut back to the factory length,
  // so both compared blocks have the same size.
  block.resize(device::kParameterBlockSize);
  editor.encode(block);
  block.resize(factoryBlock(family).size());
  return block;
}

TEST(BlockChanges, NameEachChangedFieldWithBothValuesAndEveryOtherByte) {
  struct Case {
    ServoFamily family;
    std::vector<std::string> settings;
    std::size_t rawByte;  // also changed, when not 0
    const char* lines;
  };
  // The expected lines show that one setting can move another field: inversion with futaba_sr also
  // brings travel from 180 to 90. Named fields come before raw bytes, and bytes print as two-digit
  // hex.
  const Case cases[] = {
      {ServoFamily::Type3, {}, 0, ""},
      {ServoFamily::Type3, {"travel=120"}, 0, "travel: 180 -> 120\n"},
      {ServoFamily::Type3,
       {"inversion=true", "futaba_sr=true"},
       0,
       "travel: 180 -> 90\ninversion: false -> true\nfutaba_sr: false -> true\n"},
      {ServoFamily::Type3, {"ppm_range=2"}, 90, "ppm_range: 0 -> 2\nbyte 90: 0x00 -> 0x5A\n"},
      {ServoFamily::Type3, {}, 5, "byte 5: 0xB4 -> 0x5A\n"},
      {ServoFamily::Type4, {"protection_time=50"}, 0, "protection_time: 30 -> 50\n"},
      {ServoFamily::Legacy,
       {"neutral=5", "soft_start=false"},
       0,
       "neutral: 0 -> 5\nsoft_start: true -> false\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.settings));
    std::vector<std::uint8_t> after = withSettings(c.family, c.settings);
    // A rawByte of 0 means no raw change, so byte 0 cannot be overwritten by these cases.
    if (c.rawByte != 0)
      after[c.rawByte] = 0x5A;
    const BlockChanges changes = compareBlocks(c.family, factoryBlock(c.family), after);
    EXPECT_EQ(changeLines(changes), c.lines);
    // empty() must agree with there being no lines at all.
    EXPECT_EQ(changes.empty(), std::string(c.lines).empty());
  }
}

TEST(BlockChanges, NamesAreTheKeysThenTheOtherBytes) {
  std::vector<std::uint8_t> after = withSettings(ServoFamily::Type3, {"travel=100"});
  // Flipping every bit makes byte 94 differ whatever its value.
  after[94] ^= 0xFF;
  const BlockChanges changes =
      compareBlocks(ServoFamily::Type3, factoryBlock(ServoFamily::Type3), after);
  // The names of the layout's fields come first, then each changed byte not in a field.
  EXPECT_EQ(changedNames(changes), (std::vector<std::string>{"travel", "byte 94"}));
}

TEST(BlockChanges, AFamilyWithoutLayoutDiffersOnlyInBytes) {
  // Type2 has no field layout, so a change in a 95-byte block is reported only as a raw byte.
  std::vector<std::uint8_t> before(95, 7);
  std::vector<std::uint8_t> after = before;
  after[4] = 8;
  EXPECT_EQ(changeLines(compareBlocks(ServoFamily::Type2, before, after)),
            "byte 4: 0x07 -> 0x08\n");
}

}  // namespace
}  // namespace servotune::cli
