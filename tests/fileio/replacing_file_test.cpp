/*
 * Portable checks of ReplacingFile. A write that is never committed leaves the target as it was,
 * and replaceFile refuses folders, FIFOs and paths in missing folders without adding a file.
 */
#include "fileio/replacing_file.h"

#include <gtest/gtest.h>

#include "tests/fileio/temporary_folder.h"
#include "tests/support/special_files.h"

namespace servotune::fileio {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "old content";
const std::vector<std::uint8_t> kNew(4096, 0x5A);

TEST(ReplacingFile, UncommittedWriteLeavesTheTargetAndNoTemporaryFile) {
  TemporaryFolder folder;
  const fs::path target = folder / "block.svo";
  writeBytes(target, kOld);
  {
    // The object is destroyed without a commit, which must discard the written data together with
    // its temporary file.
    ReplacingFile file(target);
    ASSERT_TRUE(file.write(kNew));
  }
  EXPECT_EQ(readBytes(target), kOld);
  EXPECT_EQ(folder.entries(), 1u);
}

// A target that cannot be replaced: each case must leave what was there and no stray file.
struct RefusedTarget {
  const char* name;
  // The captureless lambdas below convert to this plain function pointer. Each one builds its case
  // in the given folder and returns the path to replace.
  fs::path (*prepare)(const TemporaryFolder& folder);
};

const RefusedTarget kRefusedTargets[] = {
    {"folder",
     [](const TemporaryFolder& folder) {
       fs::create_directory(folder / "target");
       return folder / "target";
     }},
    {"fifo",
     [](const TemporaryFolder& folder) {
       EXPECT_TRUE(testing::makeFifo(folder / "target"));
       return folder / "target";
     }},
    {"missing folder", [](const TemporaryFolder& folder) { return folder / "absent" / "x.svo"; }},
};

TEST(ReplacingFile, RefusesTargetsItCannotReplace) {
  for (const RefusedTarget& refused : kRefusedTargets) {
    SCOPED_TRACE(refused.name);
    TemporaryFolder folder;
    const fs::path target = refused.prepare(folder);
    // Counting before the call lets a case keep its own entries, such as the created folder or
    // FIFO, and still prove that nothing was added.
    const std::size_t before = folder.entries();
    std::string error;
    EXPECT_FALSE(replaceFile(target, kNew, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(folder.entries(), before);
  }
}

}  // namespace
}  // namespace servotune::fileio
