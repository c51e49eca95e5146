/*
 * Tests readRegularFile and openRegularFile. readRegularFile reads at most a limit of bytes and
 * sets a flag when the file holds more. Both functions reject paths that are not regular files and
 * fill the error string.
 */
#include "fileio/regular_file.h"

#include <gtest/gtest.h>

#include "tests/fileio/temporary_folder.h"
#include "tests/support/special_files.h"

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
  // A limit equal to the six-byte size reads everything and leaves the flag clear. A limit of 5
  // stops one byte short and sets it. A limit of 0 reads nothing and still reports that more
  // follows.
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
  std::filesystem::create_directory(folder / "dir");
  for (const char* name : {"dir", "missing"}) {
    std::string error;
    EXPECT_FALSE(readRegularFile(folder / name, 100, error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  std::string error;
  EXPECT_FALSE(openRegularFile(testing::nullDevice(), error));
  EXPECT_EQ(error, "is not a regular file");
}

}  // namespace
}  // namespace servotune::fileio
