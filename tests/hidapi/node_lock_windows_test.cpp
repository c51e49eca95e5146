#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <thread>

#include "device/hidapi/node_lock.h"

namespace servotune::device {
namespace {

// A device path as Windows spells one, of this test process alone.
std::string devicePath() {
  return "\\\\?\\hid#vid_0471&pid_13aa#servotune-test-" + std::to_string(::GetCurrentProcessId());
}

std::string upperCase(std::string text) {
  for (char& character : text)
    character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
  return text;
}

TEST(NodeLock, OneHolderAtATimeWhateverThePathsCaseAndFreeOnceItIsGone) {
  std::optional<NodeLock> first(std::in_place, devicePath());
  const NodeLock second(upperCase(devicePath()));
  EXPECT_TRUE(first->locked());
  EXPECT_FALSE(second.locked());
  EXPECT_TRUE(second.inUse());
  EXPECT_EQ(second.error(), 0);

  // The claim belongs to no thread: another thread is refused too, and may let it go.
  bool lockedElsewhere = true;
  std::thread([&] { lockedElsewhere = NodeLock(devicePath()).locked(); }).join();
  EXPECT_FALSE(lockedElsewhere);
  std::thread([&] { first.reset(); }).join();

  EXPECT_TRUE(NodeLock(devicePath()).locked());
}

}  // namespace
}  // namespace servotune::device
