/*
 * Exercises AppendingFile, which opens a path for appending records and refuses anything that is
 * not a regular file, keeping an error text for the refusal. The tests check where records land
 * and how each refusal is reported.
 */
#include "fileio/appending_file.h"

#include <gtest/gtest.h>

#include "tests/fileio/temporary_folder.h"
#include "tests/support/special_files.h"

namespace servotune::fileio {
namespace {

TEST(AppendingFile, AppendsWholeRecordsAfterWhatWasThereAndTheHeaderOnlyToAnEmptyFile) {
  TemporaryFolder folder;
  {
    AppendingFile fresh(folder / "log.csv");
    ASSERT_TRUE(fresh.isOpen()) << fresh.error();
    EXPECT_TRUE(fresh.startWith("a,b\n"));
  }
  // Two objects on the same file show that each append lands at the file's current end, so the
  // records interleave in call order.
  AppendingFile again(folder / "log.csv");
  AppendingFile other(folder / "log.csv");
  // The first object already wrote the header, so this startWith adds nothing to the file.
  EXPECT_TRUE(again.startWith("a,b\n"));
  EXPECT_TRUE(again.append("1,2\n"));
  EXPECT_TRUE(other.append("3,4\n"));
  EXPECT_TRUE(again.append("5,6\n"));
  EXPECT_EQ(readBytes(folder / "log.csv"), "a,b\n1,2\n3,4\n5,6\n");
}

TEST(AppendingFile, RefusesWhatIsNoRegularFileWithoutBlocking) {
  TemporaryFolder folder;
  std::filesystem::create_directory(folder / "dir");
  struct Case {
    const char* name;
    const char* error;
  };
  for (const Case& c :
       {Case{"dir", "it is a folder"}, Case{"missing/log.csv", "No such file or directory"}}) {
    AppendingFile file(folder / c.name);
    EXPECT_FALSE(file.isOpen()) << c.name;
    EXPECT_EQ(file.error(), c.error);
    EXPECT_FALSE(file.append("x\n"));
  }
  // The null device exists but is not a regular file, and that case has its own message.
  AppendingFile device(testing::nullDevice());
  EXPECT_EQ(device.error(), "it is not a regular file");
}

}  // namespace
}  // namespace servotune::fileio
