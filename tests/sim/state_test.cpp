#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "sim/sim_state.h"

namespace servotune::sim {
namespace {

namespace fs = std::filesystem;
using device::ServoFamily;

class State : public ::testing::Test {
 protected:
  State() {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A folder that does not exist yet, one level below another: save must create both.
    dir = fs::path(::testing::TempDir()) / ("sim_state_" + test) / "servo";
    fs::remove_all(dir.parent_path());
  }
  ~State() override { fs::remove_all(dir.parent_path()); }

  std::vector<std::uint8_t> fileBytes(const char* name = "params.bin") {
    std::ifstream in(dir / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void writeFile(std::size_t size, const char* name = "params.bin") {
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out << std::string(size, '\x42');
  }
  static std::vector<std::uint8_t> blockOf(const SimServo& servo) {
    return {servo.parameterBlock().begin(), servo.parameterBlock().end()};
  }
  static std::vector<std::uint8_t> flashOf(const SimServo& servo) {
    return {servo.bootLoader().flash().begin(), servo.bootLoader().flash().end()};
  }

  fs::path dir;
  std::string error;
};

TEST_F(State, SavedRawBlockLoadsIntoAFreshServo) {
  for (const auto family : {ServoFamily::Type3, ServoFamily::Legacy}) {
    fs::remove_all(dir);
    SimServo servo = SimServo::make(family);
    servo.parameterBlock()[1] = 0x77;
    servo.parameterBlock().back() = 0x66;

    ASSERT_TRUE(saveState(servo, dir, error)) << error;
    SimServo fresh = SimServo::make(family);
    ASSERT_TRUE(loadState(fresh, dir, error)) << error;

    EXPECT_EQ(blockOf(fresh), blockOf(servo));
    EXPECT_EQ(fileBytes(), blockOf(servo));
    EXPECT_EQ(fileBytes().size(), family == ServoFamily::Legacy ? 22u : 95u);
  }
}

TEST_F(State, FlashIsKeptBesideTheParameters) {
  SimServo servo = SimServo::make(ServoFamily::Type4);
  const auto factoryFlash = flashOf(servo);
  servo.bootLoader().flash()[0] = 0xFF;
  servo.bootLoader().flash()[0xFFFF] = 0x12;

  ASSERT_TRUE(saveState(servo, dir, error)) << error;
  SimServo fresh = SimServo::make(ServoFamily::Type4);
  ASSERT_EQ(flashOf(fresh), factoryFlash);
  ASSERT_TRUE(loadState(fresh, dir, error)) << error;

  EXPECT_EQ(flashOf(fresh), flashOf(servo));
  EXPECT_EQ(fileBytes("flash.bin"), flashOf(servo));
}

TEST_F(State, MissingFilesLeaveTheServoFresh) {
  SimServo servo = SimServo::make(ServoFamily::Type3);
  const auto factoryFlash = flashOf(servo);

  EXPECT_TRUE(loadState(servo, dir, error));

  EXPECT_EQ(blockOf(servo), servo.factoryBlock());
  EXPECT_EQ(flashOf(servo), factoryFlash);
}

TEST_F(State, FlashOfTheWrongSizeIsRefusedAndChangesNothingElseEither) {
  writeFile(95);
  for (const std::size_t size : {0u, 65535u, 65537u}) {
    writeFile(size, "flash.bin");
    SimServo servo = SimServo::make(ServoFamily::Type3);
    const auto factoryFlash = flashOf(servo);
    error.clear();

    EXPECT_FALSE(loadState(servo, dir, error)) << size;

    const std::string held = size > 65536 ? "more than 65536" : std::to_string(size);
    EXPECT_NE(error.find((dir / "flash.bin").string() + " holds " + held + " bytes"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("65536 bytes"), std::string::npos) << error;
    EXPECT_EQ(blockOf(servo), servo.factoryBlock());
    EXPECT_EQ(flashOf(servo), factoryFlash);
  }
}

TEST_F(State, FileOfTheWrongSizeIsRefusedAndChangesNothing) {
  for (const std::size_t size : {0u, 22u, 94u, 96u}) {
    writeFile(size);
    SimServo servo = SimServo::make(ServoFamily::Type3);
    error.clear();

    EXPECT_FALSE(loadState(servo, dir, error)) << size;

    const std::string held = size > 95 ? "more than 95" : std::to_string(size);
    EXPECT_NE(error.find("holds " + held + " bytes"), std::string::npos) << error;
    EXPECT_NE(error.find("95"), std::string::npos) << error;
    EXPECT_EQ(blockOf(servo), servo.factoryBlock());
  }
  SimServo legacy = SimServo::make(ServoFamily::Legacy);
  EXPECT_FALSE(loadState(legacy, dir, error));
  EXPECT_NE(error.find("22 bytes"), std::string::npos) << error;
}

TEST_F(State, FolderInPlaceOfTheFileIsRefused) {
  fs::create_directories(dir / "params.bin");
  SimServo servo = SimServo::make(ServoFamily::Type3);

  EXPECT_FALSE(loadState(servo, dir, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(saveState(servo, dir, error));
  EXPECT_NE(error.find("params.bin"), std::string::npos) << error;
}

}  // namespace
}  // namespace servotune::sim
