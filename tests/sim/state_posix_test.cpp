#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "sim/state_folder.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/support/other_user.h"

namespace servotune::sim {
namespace {

TEST(StateFolderOwner, AFolderOfAnotherUserIsRefusedAndOneOfRootIsNot) {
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
  ASSERT_EQ(::chown(dir.c_str(), 0, 0), 0);
  EXPECT_NO_THROW(StateFolder::open(dir));
}

}  // namespace
}  // namespace servotune::sim
