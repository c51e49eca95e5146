/*
 * Checks the event rules of the form controls. A track bar clamps positions into its range and
 * calls onChange only when the position really moves, and this includes a narrowed range. A check
 * box fires only when its state changes, and a button fires only while enabled. A spin edit bounds
 * typed entries but not values set in code, and a drop-down rejects an out-of-range index with the
 * toolkit error. A memo's replaceLast edits the last line or starts one, and a control's observers
 * hear of a change before its handler runs.
 */
#include "form/controls.h"

#include <gtest/gtest.h>

#include "form/framework_error.h"

namespace servotune::form {
namespace {

TEST(TrackBar, ClampsAndReportsOnlyRealChanges) {
  TrackBar bar("bar", 0, 10, 5);
  std::vector<int> seen;
  bar.onChange = [&] { seen.push_back(bar.position()); };
  // Trace: 5 equals the start, so nothing is reported. 42 clamps to 10 and reports it, 11 clamps
  // to 10 again and is no change, and -3 clamps to 0 and reports it, giving {10, 0}.
  bar.setPosition(5);
  bar.setPosition(42);
  bar.setPosition(11);
  bar.setPosition(-3);
  EXPECT_EQ(seen, (std::vector<int>{10, 0}));
}

TEST(TrackBar, NarrowingTheRangeMovesThePositionAndReportsIt) {
  TrackBar bar("bar", 0, 100, 80);
  int changes = 0;
  bar.onChange = [&] { ++changes; };
  bar.setRange(0, 50);
  EXPECT_EQ(bar.position(), 50);
  EXPECT_EQ(changes, 1);
}

TEST(CheckBox, ClickRunsOnlyWhenTheStateChanges) {
  CheckBox box("box", "caption");
  int clicks = 0;
  box.onClick = [&] { ++clicks; };
  box.setChecked(false);
  box.setChecked(true);
  box.setChecked(true);
  EXPECT_EQ(clicks, 1);
}

TEST(SpinEdit, DecodedValuesPassUnboundedWhileUserEntriesAreBounded) {
  SpinEdit spin("spin", 0.0, 10.0, 0.1, 1.0);
  // setValue keeps 25.5 past the maximum of 10, while enterValue, standing for a user's entry,
  // clamps the same number to 10.
  spin.setValue(25.5);
  EXPECT_DOUBLE_EQ(spin.value(), 25.5);
  spin.enterValue(25.5);
  EXPECT_DOUBLE_EQ(spin.value(), 10.0);
}

TEST(DropDownList, IndexPastTheItemsRaisesTheToolkitError) {
  DropDownList list("list", {"a", "b"}, 0);
  // Index 2 is already one past the two items. Index 3 then checks that the message carries the
  // rejected index.
  EXPECT_THROW(list.setItemIndex(2), FrameworkError);
  try {
    list.setItemIndex(3);
  } catch (const FrameworkError& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds (3)");
  }
  // The failed calls leave the selection where it was.
  EXPECT_EQ(list.itemIndex(), 0);
}

TEST(Button, DisabledButtonDoesNotStartItsAction) {
  Button button("b", "B");
  int clicks = 0;
  button.onClick = [&] { ++clicks; };
  button.setEnabled(false);
  button.click();
  button.setEnabled(true);
  button.click();
  EXPECT_EQ(clicks, 1);
}

TEST(Memo, AppendReplaceLastAndClear) {
  Memo log("log");
  // On an empty memo replaceLast adds the line rather than failing.
  log.replaceLast("first");
  log.append("second");
  log.replaceLast("third");
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"first", "third"}));
  int observed = 0;
  log.subscribe([&] { ++observed; });
  // Replacing a line with identical text tells no observer.
  log.replaceLast("third");
  EXPECT_EQ(observed, 0);
  log.clear();
  EXPECT_TRUE(log.lines().empty());
}

TEST(Observers, AreToldOfStateChangesBeforeTheHandlerReturns) {
  TrackBar bar("bar", 0, 10, 0);
  int observed = 0;
  bar.subscribe([&] { ++observed; });
  bar.onChange = [&] { EXPECT_EQ(observed, 1); };
  bar.setPosition(3);
  EXPECT_EQ(observed, 1);
}

}  // namespace
}  // namespace servotune::form
