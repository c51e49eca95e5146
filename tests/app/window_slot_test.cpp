/*
 * Checks WindowSlot. Each window takes the lowest free slot in a shared folder and opens offset by
 * 32 pixels per slot index. A slot frees when its object goes. Without a folder, or once all
 * kSlots are taken, a window gets slot 0 and opens in place.
 */
#include "app/window_slot.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace servotune::app {
namespace {

TEST(WindowSlot, EachWindowTakesTheFirstFreeSlotAndOpensOffsetByIt) {
  QTemporaryDir folder;
  auto first = std::make_unique<WindowSlot>(folder.path());
  const WindowSlot second(folder.path());
  EXPECT_EQ(first->index(), 0);
  EXPECT_EQ(first->offset(), QPoint(0, 0));
  EXPECT_EQ(second.index(), 1);
  // Slot 1 gives an offset of 32 × 1 on both axes.
  EXPECT_EQ(second.offset(), QPoint(32, 32));

  first.reset();
  const WindowSlot third(folder.path());
  EXPECT_EQ(third.index(), 0) << "a slot is free again once its window has gone";
}

TEST(WindowSlot, WithoutAFolderOrPastTheLastSlotAWindowOpensInPlace) {
  EXPECT_EQ(WindowSlot(QString()).index(), 0);
  QTemporaryDir folder;
  std::vector<std::unique_ptr<WindowSlot>> open;
  for (int i = 0; i < WindowSlot::kSlots; ++i)
    open.push_back(std::make_unique<WindowSlot>(folder.path()));
  EXPECT_EQ(open.back()->index(), WindowSlot::kSlots - 1);
  // All kSlots are taken, so this window falls back to slot 0.
  EXPECT_EQ(WindowSlot(folder.path()).index(), 0);
}

}  // namespace
}  // namespace servotune::app
