#include <gtest/gtest.h>

#include "fileio/appending_file.h"
#include "fileio/regular_file.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/support/special_files.h"

namespace servotune::fileio {
namespace {

// A FIFO without a reader or writer would block a plain open for ever; it must be refused at once.
TEST(SpecialFiles, AFifoIsRefusedWithoutBlocking) {
  TemporaryFolder folder;
  ASSERT_TRUE(testing::makeFifo(folder / "fifo"));
  std::string error;
  EXPECT_FALSE(readRegularFile(folder / "fifo", 100, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(openRegularFile("/dev/zero", error));

  AppendingFile file(folder / "fifo");
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(file.error(), "No such device or address");
}

}  // namespace
}  // namespace servotune::fileio
