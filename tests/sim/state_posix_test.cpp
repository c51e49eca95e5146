/*
 * Tests the simulator's StateFolder on POSIX. Opening refuses a folder owned by another user but
 * accepts one owned by root. replace keeps the mode of an existing file and gives a new file the
 * default mode under the umask. The folder is synced after the rename, as the fsync recorder
 * shows.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/state_folder.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/sim/folder_syncs.h"
#include "tests/support/other_user.h"

namespace servotune::sim {
namespace {

namespace fs = std::filesystem;

TEST(StateFolderOwner, AFolderOfAnotherUserIsRefusedAndOneOfRootIsNot) {
  // Giving a folder to another user needs root, so otherwise the test is skipped.
  if (::geteuid() != 0)
    GTEST_SKIP() << "only root can give a folder to another user";
  const fileio::TemporaryFolder temporary;
  const std::filesystem::path dir = temporary / "state";
  std::filesystem::create_directories(dir);
  ASSERT_EQ(::chown(dir.c_str(), testing::kNobody, testing::kNobody), 0);
  try {
    StateFolder::open(dir);
    ADD_FAILURE() << "another user's folder was opened";
  } catch (const std::runtime_error& refused) {
    EXPECT_EQ(std::string(refused.what()),
              "The simulator state folder " + dir.string() +
                  " belongs to another user; use a folder of your own.");
  }
  // The same folder, now owned by root, is accepted.
  ASSERT_EQ(::chown(dir.c_str(), 0, 0), 0);
  EXPECT_NO_THROW(StateFolder::open(dir));
}

TEST(StateFolderFiles, AReplacedFileKeepsItsModeAndItsFolderIsSyncedAfterTheRename) {
  const fileio::TemporaryFolder temporary;
  const fs::path dir = temporary / "state";
  std::string error;
  const auto folder = StateFolder::open(dir);
  fileio::writeBytes(dir / "params.bin", "old");
  ASSERT_EQ(::chmod((dir / "params.bin").c_str(), 0604), 0);
  // The umask can be read only by setting it, so it is set to 0 and put back at once.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  recordFolderSyncs();

  ASSERT_TRUE(folder->replace("params.bin", std::vector<std::uint8_t>{1, 2}, error)) << error;
  ASSERT_TRUE(folder->replace("firmware-gone", std::vector<std::uint8_t>{3}, error)) << error;

  EXPECT_EQ(fileio::readBytes(dir / "params.bin"), (std::string{1, 2}));
  EXPECT_EQ(fs::status(dir / "params.bin").permissions(), fs::perms(0604));
  // 0666 & ~mask: with a umask of 022 this is 0644.
  EXPECT_EQ(fs::status(dir / "firmware-gone").permissions(), fs::perms(0666 & ~mask))
      << "a new file gets the mode of any new file";
  const auto syncs = recordedFolderSyncs();
  ASSERT_FALSE(syncs.empty());
  // The last sync saw both final names and no temporary file, so it came after the renames.
  EXPECT_EQ(syncs.back().folder, fs::canonical(dir).string());
  EXPECT_EQ(syncs.back().entries, (std::set<std::string>{"params.bin", "firmware-gone"}))
      << "synced once the new file had its name and the temporary one was gone";
}

}  // namespace
}  // namespace servotune::sim
