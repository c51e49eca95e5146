#include "fileio/appending_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "tests/fileio/temporary_folder.h"

namespace servotune::fileio {
namespace {

TEST(AppendingFile, AppendsWholeRecordsAfterWhatWasThereAndTheHeaderOnlyToAnEmptyFile) {
  TemporaryFolder folder;
  {
    AppendingFile fresh(folder / "log.csv");
    ASSERT_TRUE(fresh.isOpen()) << fresh.error();
    EXPECT_TRUE(fresh.startWith("a,b\n"));
  }
  AppendingFile again(folder / "log.csv");
  AppendingFile other(folder / "log.csv");
  EXPECT_TRUE(again.startWith("a,b\n"));
  EXPECT_TRUE(again.append("1,2\n"));
  EXPECT_TRUE(other.append("3,4\n"));
  EXPECT_TRUE(again.append("5,6\n"));
  EXPECT_EQ(readBytes(folder / "log.csv"), "a,b\n1,2\n3,4\n5,6\n");
}

// Another bench holds the lock while it writes the header: the file is no longer empty when
// the lock comes free, so the header is not written twice.
TEST(AppendingFile, DecidesOnTheHeaderUnderAnExclusiveLock) {
  TemporaryFolder folder;
  const int otherBench = ::open((folder / "log.csv").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  ASSERT_EQ(::flock(otherBench, LOCK_EX), 0);
  AppendingFile file(folder / "log.csv");
  ASSERT_TRUE(file.isOpen()) << file.error();
  std::thread starting([&file] { EXPECT_TRUE(file.startWith("header\n")); });
  ASSERT_EQ(::write(otherBench, "header\n", 7), 7);
  ::flock(otherBench, LOCK_UN);
  starting.join();
  ::close(otherBench);
  EXPECT_EQ(readBytes(folder / "log.csv"), "header\n");
}

TEST(AppendingFile, RefusesWhatIsNoRegularFileWithoutBlocking) {
  TemporaryFolder folder;
  ::mkfifo((folder / "fifo").c_str(), 0600);
  std::filesystem::create_directory(folder / "dir");
  struct Case {
    const char* name;
    const char* error;
  };
  for (const Case& c : {Case{"fifo", "No such device or address"}, Case{"dir", "it is a folder"},
                        Case{"missing/log.csv", "No such file or directory"}}) {
    AppendingFile file(folder / c.name);
    EXPECT_FALSE(file.isOpen()) << c.name;
    EXPECT_EQ(file.error(), c.error);
    EXPECT_FALSE(file.append("x\n"));
  }
  AppendingFile device("/dev/null");
  EXPECT_EQ(device.error(), "it is not a regular file");
}

}  // namespace
}  // namespace servotune::fileio
