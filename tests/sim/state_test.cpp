/*
 * Tests how a simulated servo's state is kept in a folder on disk. ServoFiles loads params.bin,
 * flash.bin and the firmware-gone marker into a SimServo, or makes them from the servo when
 * missing. It refuses files of the wrong size or kind, and writes each accepted change straight to
 * disk. StateFolder lets one program at a time hold the folder. The State fixture opens the folder
 * anew for each load and gathers the load's result in ok and error, and any later write problems
 * in problems.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "sim/servo_files.h"
#include "sim/state_folder.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/support/special_files.h"

namespace servotune::sim {
namespace {

namespace fs = std::filesystem;
using device::ServoFamily;
using fileio::readBytes;
using fileio::TemporaryFolder;
using fileio::writeBytes;
using Bytes = std::vector<std::uint8_t>;

// Copies the block into a vector so that EXPECT_EQ can compare it with expected bytes and print
// both.
Bytes blockOf(const SimServo& servo) {
  return {servo.parameterBlock().begin(), servo.parameterBlock().end()};
}
Bytes flashOf(const SimServo& servo) {
  return {servo.bootLoader().flash().begin(), servo.bootLoader().flash().end()};
}
// readBytes gives text; it is turned into bytes to compare with blocks and flash.
Bytes fileBytes(const fs::path& path) {
  const std::string text = readBytes(path);
  return {text.begin(), text.end()};
}

class State : public ::testing::Test {
 protected:
  // The folder does not exist yet, one level below another: opening it makes both.
  fs::path dir() const { return temporary / "state" / "servo"; }

  // Returned as a shared_ptr so that a test can hand the same files to keepIn.
  std::shared_ptr<ServoFiles> load(SimServo& servo) {
    auto files = std::make_shared<ServoFiles>(StateFolder::open(dir()));
    // The lambda captures the fixture, so problems reported after load, such as a failed write,
    // land in problems.
    files->onProblem = [this](const std::string& text) { problems.push_back(text); };
    ok = files->load(servo, error);
    return files;
  }

  TemporaryFolder temporary;
  std::string error;
  bool ok = false;
  std::vector<std::string> problems;
};

TEST_F(State, MissingFilesAreMadeFromTheServoAndPreparedOnesAreLoaded) {
  // Both families are tried because their blocks differ in size: 95 bytes against 22.
  for (const auto family : {ServoFamily::Type3, ServoFamily::Legacy}) {
    SCOPED_TRACE(device::familyName(family));
    // Each family starts from a missing folder, so the first load must make the folder and both
    // files.
    fs::remove_all(dir());
    {
      // The braces end made before the folder is opened again, so nothing of the first load is
      // alive then.
      SimServo made = SimServo::make(family);
      load(made);
      ASSERT_TRUE(ok) << error;
      EXPECT_EQ(fileBytes(dir() / "params.bin"), made.factoryBlock());
      // The file is compared with a freshly made servo's flash: a missing flash.bin is made from
      // the default flash.
      EXPECT_EQ(fileBytes(dir() / "flash.bin"), flashOf(SimServo::make(family)));
      // A fresh load leaves no marker, and the firmware runs; the marker's presence alone stops
      // it, as the end of the loop checks.
      EXPECT_FALSE(fs::exists(dir() / "firmware-gone"));
      EXPECT_TRUE(made.bootLoader().firmwareRuns());
    }
    // Both ends of the block are changed, so a load that cut or shifted it would show.
    Bytes block = SimServo::make(family).factoryBlock();
    block.front() = 0x77;
    block.back() = 0x66;
    // The flash is 0x10000 = 65536 bytes, the size the loader requires, with one marked byte.
    Bytes flash(0x10000, 0xFF);
    flash[0x1234] = 0x12;
    writeBytes(dir() / "params.bin", std::string(block.begin(), block.end()));
    writeBytes(dir() / "flash.bin", std::string(flash.begin(), flash.end()));
    writeBytes(dir() / "firmware-gone", "");

    SimServo loaded = SimServo::make(family);
    load(loaded);

    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(blockOf(loaded), block);
    EXPECT_EQ(flashOf(loaded), flash);
    EXPECT_FALSE(loaded.bootLoader().firmwareRuns());
  }
}

TEST_F(State, FilesOfTheWrongSizeAreRefusedAndChangeNothing) {
  struct Case {
    const char* file;
    std::size_t size;
    ServoFamily family;
    std::string said;
  };
  // The sizes lie one byte either side of the right one, 94 and 96 around 95, 65535 and 65537
  // around 65536, and a legacy servo gets a type-3-sized block; said is a part of the expected
  // message.
  const Case cases[] = {
      {"params.bin", 0, ServoFamily::Type3,
       "holds 0 bytes, but a type-3 servo's parameter "
       "memory is 95 bytes"},
      {"params.bin", 94, ServoFamily::Type3, "holds 94 bytes"},
      {"params.bin", 96, ServoFamily::Type3, "holds more than 95 bytes"},
      {"params.bin", 95, ServoFamily::Legacy, "but a legacy servo's parameter memory is 22 bytes"},
      {"flash.bin", 65535, ServoFamily::Type3,
       "flash.bin holds 65535 bytes, but the boot "
       "loader's flash is 65536 bytes"},
      {"flash.bin", 65537, ServoFamily::Type3, "holds more than 65536 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    // Each case starts from a folder holding only the one wrongly sized file.
    fs::remove_all(dir());
    fs::create_directories(dir());
    writeBytes(dir() / c.file, std::string(c.size, '\x42'));
    SimServo servo = SimServo::make(c.family);

    load(servo);

    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(c.said), std::string::npos) << error;
    // A refused load leaves the servo's factory block and default flash, and does not overwrite
    // the file.
    EXPECT_EQ(blockOf(servo), servo.factoryBlock());
    EXPECT_EQ(flashOf(servo), flashOf(SimServo::make(c.family)));
    EXPECT_EQ(fileBytes(dir() / c.file).size(), c.size);
  }
}

TEST_F(State, AWriteIsInTheFileAtOnceAndOneThatCannotBeKeptIsRefusedAndTakenBack) {
  SimServo servo = SimServo::make(ServoFamily::Type3);
  load(servo);
  ASSERT_TRUE(ok) << error;

  // Writes bytes 90 to 92 of the 95-byte block; the file must hold them as soon as acceptWrite
  // returns.
  EXPECT_TRUE(servo.acceptWrite(90, Bytes{1, 2, 3}));
  Bytes written = servo.factoryBlock();
  std::copy_n(Bytes{1, 2, 3}.begin(), 3, written.begin() + 90);
  EXPECT_EQ(fileBytes(dir() / "params.bin"), written);

  fs::remove(dir() / "params.bin");
  // A folder under the file's name makes each later write of the file fail.
  fs::create_directory(dir() / "params.bin");
  EXPECT_FALSE(servo.acceptWrite(0, Bytes{9}));
  EXPECT_FALSE(servo.restoreDefaults());
  // Both refused changes were taken back, and each one reported a problem.
  EXPECT_EQ(blockOf(servo), written);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("Cannot write the simulator state " + (dir() / "params.bin").string() +
                             ": Is a directory"),
            std::string::npos)
      << problems[0];
  // Offset 0x200 lies beyond the 95-byte block, so nothing goes to disk and the broken file does
  // not matter.
  EXPECT_TRUE(servo.acceptWrite(0x200, Bytes{9})) << "memory outside the block is not kept";
}

// The simulator window swaps a servo of another family into the socket: it takes over the files.
TEST_F(State, AServoThatTakesAnothersPlaceTakesOverItsFiles) {
  SimServo first = SimServo::make(ServoFamily::Type3);
  const auto files = load(first);
  ASSERT_TRUE(ok) << error;
  // A marker left by first must go when second takes over, since second's firmware runs.
  writeBytes(dir() / "firmware-gone", "");
  SimServo second = SimServo::make(ServoFamily::Legacy);
  // One changed byte of flash makes second's flash file tell whether it really came from second.
  second.bootLoader().flash()[7] = 0xFF;

  ASSERT_TRUE(second.keepIn(files));

  EXPECT_EQ(fileBytes(dir() / "params.bin"), second.factoryBlock());
  EXPECT_EQ(fileBytes(dir() / "flash.bin"), flashOf(second));
  EXPECT_FALSE(fs::exists(dir() / "firmware-gone"));
  // A 22-byte file, the legacy block's size, of other bytes; restoreDefaults must rewrite it,
  // showing the files are now second's.
  writeBytes(dir() / "params.bin", std::string(22, '\x42'));
  EXPECT_TRUE(second.restoreDefaults());
  EXPECT_EQ(fileBytes(dir() / "params.bin"), second.factoryBlock()) << "its changes go there";
}

TEST_F(State, ALinkInPlaceOfAStateFileOrFolderIsNotFollowed) {
  writeBytes(temporary / "elsewhere", "precious");
  fs::create_directories(dir());
  // flash.bin links to a file outside the folder, and adapter2 links to the temporary folder
  // itself.
  fs::create_symlink(temporary / "elsewhere", dir() / "flash.bin");
  fs::create_symlink(temporary.path(), dir() / "adapter2");
  SimServo servo = SimServo::make(ServoFamily::Type3);

  load(servo);

  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("flash.bin: it is a symbolic link, which is not followed"),
            std::string::npos)
      << error;
  // Nothing was written through the link.
  EXPECT_EQ(readBytes(temporary / "elsewhere"), "precious");
  try {
    // subfolder must throw runtime_error for a link; reaching ADD_FAILURE means it did not.
    StateFolder::open(dir())->subfolder("adapter2");
    ADD_FAILURE() << "a linked subfolder was opened";
  } catch (const std::runtime_error& refused) {
    EXPECT_NE(std::string(refused.what()).find("adapter2: it is a symbolic link"),
              std::string::npos)
        << refused.what();
  }
}

TEST_F(State, AFifoInPlaceOfAStateFileIsRefusedAtOnce) {
  fs::create_directories(dir());
  // The assertion stops the test when no FIFO could be made.
  ASSERT_TRUE(testing::makeFifo(dir() / "params.bin"));
  SimServo servo = SimServo::make(ServoFamily::Type3);

  load(servo);

  EXPECT_FALSE(ok);
  // Opening a FIFO for reading would wait for a writer that never comes, so it must be refused by
  // its kind first.
  EXPECT_NE(error.find("params.bin: it is not a regular file"), std::string::npos) << error;
}

TEST_F(State, OneProgramAtATimeHoldsTheFolder) {
  // The folder and a subfolder of it stay held while the second open is tried.
  const auto held = StateFolder::open(dir());
  const auto subfolder = held->subfolder("adapter2");
  EXPECT_THROW(
      {
        try {
          StateFolder::open(dir());
        } catch (const std::runtime_error& refused) {
          // The whole message is compared, then rethrown so that EXPECT_THROW sees the exception.
          EXPECT_EQ(std::string(refused.what()), "The simulator state folder " + dir().string() +
                                                     " is in use by another program.");
          throw;
        }
      },
      std::runtime_error);
}

}  // namespace
}  // namespace servotune::sim
