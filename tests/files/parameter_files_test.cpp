/*
 * Drives parameter-file Open and Save through a simulated rig. Each test answers the host's file
 * dialogs with queued choices and checks the files written, the working block, the editor's
 * sliders and the log. A Type3 block is saved as 95 bytes and a Legacy block as 22. A file whose
 * size fits neither the attached family nor, without a servo, the 95-byte case is refused with a
 * log line and changes nothing. Failures to open or create a file go to the host's error list
 * instead of the log.
 */
#include "files/parameter_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/dialog_filters.h"
#include "tests/support/rig.h"
#include "tests/support/special_files.h"

namespace servotune::files {
namespace {

using device::ServoFamily;
using testing::Rig;

namespace fs = std::filesystem;

class ParameterFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, so each test gets its own. Removing it first
    // clears anything an earlier run left behind.
    dir_ = fs::temp_directory_path() /
           ("servotune-files-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  static std::vector<std::uint8_t> contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void write(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  static void open(Rig& rig, const std::string& file) {
    // The answer is queued before the click, because the click shows the dialog at once. With
    // nothing queued the dialog counts as cancelled, which CancelledDialogs relies on.
    rig.host.openAnswers.push_back(form::FileChoice{file, 1});
    rig.core.form.openButton.click();
  }
  static void save(Rig& rig, const std::string& file) {
    rig.host.saveAnswers.push_back(form::FileChoice{file, 1});
    rig.core.form.saveButton.click();
  }

  fs::path dir_;
};

TEST_F(ParameterFilesTest, AType3FileOpensOnAType4ServosReducedPage) {
  Rig writer;
  writer.attach(ServoFamily::Type3);
  writer.core.editor.pwmPowerSlider.setPosition(250);
  save(writer, path("servo.svo"));
  EXPECT_EQ(writer.host.saveFilters, (std::vector<std::string>{kSaveDialogFilter}));
  ASSERT_EQ(contents(path("servo.svo")).size(), 95u);

  Rig reader;
  reader.attach(ServoFamily::Type4);
  // Comparing the log length before and after Open shows that a successful load adds no line.
  const std::size_t lines = reader.log().size();
  open(reader, path("servo.svo"));
  EXPECT_EQ(reader.host.openFilters, (std::vector<std::string>{kOpenDialogFilter}));
  // The Type3 file's power value lands on the Type4 editor's reduced slider.
  EXPECT_EQ(reader.core.editor.reducedPwmPowerSlider.position(), 250);
  EXPECT_EQ(reader.log().size(), lines);
}

TEST_F(ParameterFilesTest, WrongSizesAreRefusedAndChangeNothing) {
  struct Case {
    ServoFamily family;
    std::size_t size;
  };
  // Each size is wrong for its family. 22 is the Legacy size and 95 the Type3 size, 94 and 96 miss
  // 95 by one, and 512 and 0 fit no family.
  const Case cases[] = {{ServoFamily::Type3, 22}, {ServoFamily::Legacy, 95},
                        {ServoFamily::Type3, 94}, {ServoFamily::Type3, 96},
                        {ServoFamily::None, 512}, {ServoFamily::Type4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << device::familyName(c.family) << " " << c.size);
    Rig rig;
    if (c.family != ServoFamily::None)
      rig.attach(c.family);
    const auto block = rig.core.state.workingBlock;
    const int travel = rig.core.editor.travelSlider.position();
    write(path("wrong.svo"), std::vector<std::uint8_t>(c.size, 0x33));
    open(rig, path("wrong.svo"));
    EXPECT_EQ(rig.log().back(), "Incorrect config file,please check it.");
    EXPECT_EQ(rig.core.state.workingBlock, block);
    EXPECT_EQ(rig.core.editor.travelSlider.position(), travel);
  }
}

TEST_F(ParameterFilesTest, WithoutAServoAFileOnlyFillsTheWorkingBlock) {
  Rig rig;
  std::vector<std::uint8_t> bytes(95);
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(i + 1);
  write(path("any.svo"), bytes);
  const int travel = rig.core.editor.travelSlider.position();
  open(rig, path("any.svo"));
  // Without a servo the log holds a single line and the travel slider stays put, yet the working
  // block takes all 95 bytes.
  EXPECT_EQ(rig.log().size(), 1u);
  EXPECT_EQ(rig.core.editor.travelSlider.position(), travel);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), rig.core.state.workingBlock.begin()));

  // With no servo Save has no encoder and leaves an empty file, which opens as wrong.
  save(rig, path("empty"));
  EXPECT_TRUE(fs::exists(path("empty")));
  EXPECT_EQ(fs::file_size(path("empty")), 0u);
  open(rig, path("empty"));
  EXPECT_EQ(rig.log().back(), "Incorrect config file,please check it.");
}

TEST_F(ParameterFilesTest, SaveBuildsOnTheWorkingBlockNotOnTheServo) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  save(rig, path("fresh.svo"));
  const std::vector<std::uint8_t> saved = contents(path("fresh.svo"));
  ASSERT_EQ(saved.size(), 95u);
  EXPECT_EQ(saved[4], 180);  // the editor's travel
  // A freshly saved Type3 block must hold zero at these positions.
  for (std::size_t i : {7, 30, 48, 64, 72, 94})
    EXPECT_EQ(saved[i], 0) << "byte " << i;

  // Saving again replaces the file without a question; a name without extension stays so.
  rig.core.editor.travelSlider.setPosition(90);
  save(rig, path("fresh.svo"));
  EXPECT_EQ(contents(path("fresh.svo"))[4], 90);
  EXPECT_TRUE(rig.host.questions.empty());
}

TEST_F(ParameterFilesTest, SaveAfterALegacyWriteStoresTheEncodedBlock) {
  Rig rig;
  rig.attach(ServoFamily::Legacy);
  rig.core.editor.dampingSlider.setPosition(55);
  // Save follows this Write, so the file holds the block the Write encoded. Damping sits at byte
  // 1, and bytes 0 and 21 are the servo's factory bytes.
  rig.core.form.writeButton.click();
  ASSERT_EQ(rig.log().back(), "Success write parameter!");
  save(rig, path("legacy.svo"));
  const std::vector<std::uint8_t> saved = contents(path("legacy.svo"));
  ASSERT_EQ(saved.size(), 22u);
  EXPECT_EQ(saved[0], rig.sim.adapter().servo->factoryBlock()[0]);
  EXPECT_EQ(saved[1], 55);
  EXPECT_EQ(saved[21], rig.sim.adapter().servo->factoryBlock()[21]);

  Rig other;
  other.attach(ServoFamily::Legacy);
  // A second rig of the same family reads the file back to the same damping and travel.
  open(other, path("legacy.svo"));
  EXPECT_EQ(other.core.editor.dampingSlider.position(), 55);
  EXPECT_EQ(other.core.editor.travelSlider.position(), rig.core.editor.travelSlider.position());
}

TEST_F(ParameterFilesTest, CancelledDialogsChangeNothing) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  const auto block = rig.core.state.workingBlock;
  const std::size_t lines = rig.log().size();
  // No answers are queued, so both dialogs are cancelled.
  rig.core.form.openButton.click();
  rig.core.form.saveButton.click();
  EXPECT_EQ(rig.core.state.workingBlock, block);
  EXPECT_EQ(rig.log().size(), lines);
  // The folder stays empty, so a cancelled Save creates no file.
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(ParameterFilesTest, UnopenableFilesRaiseTheToolkitsErrors) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  const auto block = rig.core.state.workingBlock;
  const std::size_t lines = rig.log().size();
  ASSERT_TRUE(testing::makeFifo(path("fifo.svo")));
  open(rig, path("missing.svo"));
  open(rig, dir_.string());
  open(rig, path("fifo.svo"));  // refused at once instead of waiting for a writer
  save(rig, path("no-such-folder/out.svo"));
  save(rig, dir_.string());
  // Open errors name only the file. Create errors add the reason, here a missing folder and a
  // folder where a file is expected.
  EXPECT_EQ(rig.host.errors, (std::vector<std::string>{
                                 "Program Software: Cannot open file " + path("missing.svo"),
                                 "Program Software: Cannot open file " + dir_.string(),
                                 "Program Software: Cannot open file " + path("fifo.svo"),
                                 "Program Software: Cannot create file " +
                                     path("no-such-folder/out.svo") + ": No such file or directory",
                                 "Program Software: Cannot create file " + dir_.string() +
                                     ": it is not a regular file"}));
  EXPECT_EQ(rig.core.state.workingBlock, block);
  EXPECT_EQ(rig.log().size(), lines);
}

}  // namespace
}  // namespace servotune::files
