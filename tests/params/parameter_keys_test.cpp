// The editor's values under their keys, as typed values: what both programs read and compare.

#include "params/parameter_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "params/detached_editor.h"
#include "sim/sim_servo.h"

namespace servotune::params {
namespace {

using device::ServoFamily;
using Kind = ParameterValue::Kind;

// Returns the value under the key, or null when no entry has it; callers dereference it only for
// keys the list should hold.
const ParameterValue* find(const std::vector<NamedValue>& values, const std::string& key) {
  for (const NamedValue& value : values) {
    if (value.key == key)
      return &value.value;
  }
  return nullptr;
}

TEST(ParameterValues, TellEachKindAndTheListsItemAsItShows) {
  DetachedEditor editor(ServoFamily::Type3);
  editor.show(sim::SimServo::make(ServoFamily::Type3).factoryBlock());
  editor.editor.lostSignalList.setItemIndex(1);
  const std::vector<NamedValue> values = parameterValues(editor.editor, ServoFamily::Type3);

  // One value per key of the family, starting with travel. Soft start keeps its state in the third
  // member rather than the number, and the lost-signal choice carries both its index and the text
  // of the item shown.
  ASSERT_EQ(values.size(), keysOf(ServoFamily::Type3).size());
  EXPECT_EQ(values.front().key, "travel");
  EXPECT_EQ(*find(values, "travel"), (ParameterValue{Kind::Whole, 180, false, {}}));
  EXPECT_EQ(*find(values, "soft_start"), (ParameterValue{Kind::Flag, 0, true, {}}));
  EXPECT_EQ(*find(values, "lost_signal"),
            (ParameterValue{Kind::Choice, 1, false, "Keep Position"}));
  EXPECT_EQ(find(values, "level1_time")->kind, Kind::Decimal);
}

TEST(ParameterValues, AFamilyWhoseBlockTheEditorDoesNotShowHasNone) {
  DetachedEditor editor(ServoFamily::Type2);
  // Type2, whose block the editor does not show, and no family both give an empty list.
  EXPECT_TRUE(parameterValues(editor.editor, ServoFamily::Type2).empty());
  EXPECT_TRUE(parameterValues(editor.editor, ServoFamily::None).empty());
}

// Each block is shown in an editor that nothing else has touched.
TEST(DetachedEditor, ShowsABlockAsOpenDoesAndEncodesItBack) {
  const auto factory = sim::SimServo::make(ServoFamily::Legacy).factoryBlock();
  DetachedEditor editor(ServoFamily::Legacy);
  editor.show(factory);
  // The factory bytes go at the front of a buffer of the full parameter-block size. Encoding must
  // succeed and leave those bytes as they were.
  std::vector<std::uint8_t> encoded(device::kParameterBlockSize);
  std::copy(factory.begin(), factory.end(), encoded.begin());
  ASSERT_TRUE(editor.encode(encoded));
  EXPECT_TRUE(std::equal(factory.begin(), factory.end(), encoded.begin()));
  // Showing a legacy block also sets up the legacy full page, so the travel bar takes that page's
  // minimum.
  EXPECT_EQ(editor.editor.travelSlider.min(), kLegacyFullPage.travelMin);
}

}  // namespace
}  // namespace servotune::params
