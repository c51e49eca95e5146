#include "fileio/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/fileio/temporary_folder.h"

namespace servotune::fileio {
namespace {

TEST(RegularFile, ReadsUpToTheLimitAndSaysWhetherMoreFollows) {
  TemporaryFolder folder;
  writeBytes(folder / "f", "abcdef");
  struct Case {
    std::size_t limit;
    std::string bytes;
    bool longer;
  };
  for (const Case& c : {Case{6, "abcdef", false}, Case{10, "abcdef", false}, Case{5, "abcde", true},
                        Case{0, "", true}}) {
    std::string error;
    const auto content = readRegularFile(folder / "f", c.limit, error);
    ASSERT_TRUE(content) << error;
    EXPECT_EQ(std::string(content->bytes.begin(), content->bytes.end()), c.bytes);
    EXPECT_EQ(content->longer, c.longer) << c.limit;
  }
}

// A FIFO without a writer would block a plain open for ever; it must be refused at once.
TEST(RegularFile, RefusesWhatIsNoRegularFileWithoutBlocking) {
  TemporaryFolder folder;
  ::mkfifo((folder / "fifo").c_str(), 0600);
  std::filesystem::create_directory(folder / "dir");
  for (const char* name : {"fifo", "dir", "missing"}) {
    std::string error;
    EXPECT_FALSE(readRegularFile(folder / name, 100, error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  std::string error;
  EXPECT_FALSE(openRegularFile("/dev/zero", error));
}

}  // namespace
}  // namespace servotune::fileio
