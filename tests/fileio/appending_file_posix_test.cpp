#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <thread>

#include "fileio/appending_file.h"
#include "tests/fileio/temporary_folder.h"

namespace servotune::fileio {
namespace {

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

}  // namespace
}  // namespace servotune::fileio
