/*
 * Checks NodeLock on a plain file standing in for a hidraw node. A second lock on it is refused
 * and reports inUse while the first lives, and the node can be locked again once the first is
 * gone. A missing file is neither locked nor in use and keeps ENOENT in error().
 */
#include "device/hidapi/node_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "tests/fileio/temporary_folder.h"

namespace servotune::device {
namespace {

TEST(NodeLock, OneHolderAtATimeAndFreeOnceItIsGone) {
  const fileio::TemporaryFolder folder;
  const std::string node = (folder / "hidraw0").string();
  fileio::writeBytes(node, "");

  // optional lets the test destroy the first holder partway through with reset.
  std::optional<NodeLock> first(std::in_place, node);
  const NodeLock second(node);
  EXPECT_TRUE(first->locked());
  EXPECT_FALSE(second.locked());
  EXPECT_TRUE(second.inUse());

  first.reset();
  EXPECT_TRUE(NodeLock(node).locked());

  const NodeLock missing((folder / "hidraw9").string());
  EXPECT_FALSE(missing.locked());
  EXPECT_FALSE(missing.inUse());
  EXPECT_EQ(missing.error(), ENOENT);
}

}  // namespace
}  // namespace servotune::device
