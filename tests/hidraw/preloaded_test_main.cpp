// The tests of the real device path run under umockdev's preload; started without it, the
// program starts itself again with it.

#include <gtest/gtest.h>

#include "tests/hidraw/preload.h"

int main(int argc, char** argv) {
  servotune::emulation::runUnderPreload(argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
