// flash --backup: the servo's raw parameters, and its service image where the family has one,
// saved whole before an update; nothing written when the servo is unknown.

#include "core/servo_backup.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fileio/temporary_folder.h"
#include "tests/support/rig.h"

namespace servotune::core {
namespace {

using device::ServoFamily;
using fileio::readBytes;
using fileio::TemporaryFolder;

TEST(ServoBackup, SavesTheRawBlockAndTheServiceImageWhereTheFamilyHasOne) {
  struct Case {
    ServoFamily family;
    bool image;
  };
  for (const Case& c : {Case{ServoFamily::Type3, true}, Case{ServoFamily::Legacy, true},
                        Case{ServoFamily::Type4, false}}) {
    SCOPED_TRACE(device::familyName(c.family));
    testing::Rig rig;
    rig.attach(c.family);
    // The last byte, which no field owns, goes into the backup as the servo holds it.
    const auto block = rig.sim.adapter().servo->parameterBlock();
    block.back() = 0x5A;
    TemporaryFolder folder;

    ASSERT_TRUE(backUpServo(rig.core, folder / "backup.svo"));

    EXPECT_EQ(readBytes(folder / "backup.svo"), std::string(block.begin(), block.end()));
    EXPECT_EQ(std::filesystem::exists(folder / "backup.svc"), c.image);
    if (c.image) {
      EXPECT_EQ(std::filesystem::file_size(folder / "backup.svc"), 512u);
    }
  }
}

TEST(ServoBackup, RefusesWithoutAServoOrAWritableFile) {
  TemporaryFolder folder;
  testing::Rig empty;
  empty.attach(ServoFamily::Type3);
  empty.sim.adapter().servo.reset();
  empty.core.form.pollTimer.fire();
  EXPECT_FALSE(backUpServo(empty.core, folder / "backup.svo"));

  testing::Rig rig;
  rig.attach(ServoFamily::Type3);
  EXPECT_FALSE(backUpServo(rig.core, folder / "missing" / "backup.svo"));
  EXPECT_EQ(folder.entries(), 0u);
}

TEST(ServoBackup, TheImageTakesTheNameWithSvc) {
  EXPECT_EQ(backupImagePath("bench/unit.svo"), "bench/unit.svc");
  EXPECT_EQ(backupImagePath("unit"), "unit.svc");
  EXPECT_EQ(backupPathProblem("unit.svo"), "");
  EXPECT_NE(backupPathProblem("unit.svc"), "");
}

}  // namespace
}  // namespace servotune::core
