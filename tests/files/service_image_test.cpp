/*
 * Tests service images. With Shift held, Read saves the servo's parameter block as a text of
 * hexadecimal lines enciphered into a 512-byte file, and Write reads such a file back and sends
 * its values. Helpers seal a text with the settings' key, build the marker, format and name lines,
 * and press Read or Write with Shift held and a dialog answer queued. Refused images send no
 * command, keep the working block and end with the 506 line. Some add a 701 line first when the
 * file does not decipher as an image, or a 702 line when its content does not fit.
 */
#include "files/service_image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "device/protocol.h"
#include "files/dialog_filters.h"
#include "files/service_image_text.h"
#include "tests/fileio/temporary_folder.h"
#include "tests/support/rig.h"
#include "tests/support/special_files.h"

namespace servotune::files {
namespace {

using device::ServoFamily;
using fileio::readBytes;
using fileio::writeBytes;
using testing::Rig;

// The names end in a space, which makes each one eight characters long.
constexpr const char* kType3Name = "ST-3015 ";
constexpr const char* kLegacyName = "ST-1008 ";

std::vector<std::uint8_t> servoBlock(Rig& rig) {
  const auto block = rig.sim.adapter().servo->parameterBlock();
  return {block.begin(), block.end()};
}

std::vector<std::string> linesSince(const Rig& rig, std::size_t count) {
  return {rig.log().begin() + static_cast<std::ptrdiff_t>(count), rig.log().end()};
}

// An image file of this text, enciphered with the built-in key unless another is given.
std::string seal(const std::string& text, const ImageKey& key = core::Settings{}.imageKey) {
  // When sealImage cannot make an image, the result is an empty string.
  const auto image = sealImage(crypto::TXAes{}, key, text);
  return image ? std::string(image->begin(), image->end()) : std::string();
}

// Marker, format 1 and the name, as an image's first three lines.
std::string head(const std::string& name, const char* format = "1") {
  return std::string(kImageMarker) + "\r\n" + format + "\r\n" + name + "\r\n";
}

class ServiceImageTest : public ::testing::Test {
 protected:
  // A Shift-held Read whose save dialog is answered with path.
  static void shiftRead(Rig& rig, const std::string& path) {
    // Shift is cleared afterwards so that later clicks on the same rig act plainly.
    rig.host.shift = true;
    rig.host.saveAnswers.push_back(form::FileChoice{path, 2});
    rig.core.form.readButton.click();
    rig.host.shift = false;
  }
  // A Shift-held Write whose open dialog is answered with path, or cancelled without one.
  static void shiftWrite(Rig& rig, const std::string& path) {
    rig.host.shift = true;
    // An empty path queues no answer, which the dialog takes as a cancel.
    if (!path.empty())
      rig.host.openAnswers.push_back(form::FileChoice{path, 3});
    rig.core.form.writeButton.click();
    rig.host.shift = false;
  }

  std::string image() const { return (folder_ / "servo.svc").string(); }

  fileio::TemporaryFolder folder_;
};

TEST_F(ServiceImageTest, ShiftHeldReadSavesTheBlockAsAnEncipheredText) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  const std::vector<std::uint8_t> block = servoBlock(rig);
  const std::size_t before = rig.log().size();
  shiftRead(rig, image());
  EXPECT_EQ(linesSince(rig, before),
            (std::vector<std::string>{"Success read parameter!", "High Level Read Mode!"}));
  EXPECT_EQ(rig.host.saveFilters, (std::vector<std::string>{kSaveDialogFilter}));
  EXPECT_EQ(rig.host.saveFilterIndexes, (std::vector<int>{2}));

  const std::string file = readBytes(image());
  // The sealed image is 512 bytes, the size of the ImageBytes it is copied into.
  ASSERT_EQ(file.size(), 512u);
  ImageBytes bytes{};
  std::copy(file.begin(), file.end(), bytes.begin());
  const std::string text = unsealImage(rig.core.cipher, rig.core.settings.imageKey, bytes);
  std::string expected = head(kType3Name) + "95\r\n";
  for (const std::uint8_t byte : block) {
    char value[8];
    // Each value becomes two upper-case hex digits and CRLF, so 0x0A is written as 0A.
    std::snprintf(value, sizeof value, "%.2X\r\n", byte);
    expected += value;
  }
  EXPECT_EQ(text, expected);
  EXPECT_EQ(text.size(), 405u);  // an 8-character name and 95 values
}

TEST_F(ServiceImageTest, ShiftHeldReadOfAType4OrType2ServoMakesNoImage) {
  for (ServoFamily family : {ServoFamily::Type4, ServoFamily::Type2}) {
    SCOPED_TRACE(device::familyName(family));
    Rig rig;
    rig.attach(family);
    shiftRead(rig, image());
    // For these families no read-mode line, no save dialog and no file appear.
    EXPECT_TRUE(std::find(rig.log().begin(), rig.log().end(), "High Level Read Mode!") ==
                rig.log().end());
    EXPECT_TRUE(rig.host.saveFilters.empty());
    EXPECT_EQ(folder_.entries(), 0u);
  }
}

// Write sends what Read obtained, whatever the servo and the editor hold by then.
TEST_F(ServiceImageTest, ShiftHeldWriteRestoresTheBlockThatTheShiftHeldReadObtained) {
  for (ServoFamily family : {ServoFamily::Type3, ServoFamily::Legacy}) {
    SCOPED_TRACE(device::familyName(family));
    Rig rig;
    rig.attach(family);
    const std::vector<std::uint8_t> original = servoBlock(rig);
    shiftRead(rig, image());

    // A plain Write and a direct flip of byte 7 both move the servo away from what the image
    // holds.
    rig.core.editor.dampingSlider.setPosition(3);
    rig.core.form.writeButton.click();
    rig.sim.adapter().servo->parameterBlock()[7] ^= 0x5A;
    ASSERT_NE(servoBlock(rig), original);

    // Clearing first limits the check below to the commands of the image Write.
    rig.sim.adapter().clearCommands();
    const std::size_t before = rig.log().size();
    shiftWrite(rig, image());
    EXPECT_EQ(linesSince(rig, before),
              (std::vector<std::string>{"High Level Write Mode!", "Success write parameter!"}));
    EXPECT_EQ(rig.host.openFilters, (std::vector<std::string>{kOpenDialogFilter}));
    EXPECT_EQ(rig.host.openFilterIndexes, (std::vector<int>{3}));
    EXPECT_EQ(servoBlock(rig), original);
    // The restore sends memory-write commands only.
    for (const device::Report& command : rig.sim.adapter().commands())
      EXPECT_EQ(command[device::kCommandByte], device::kCmdMemoryWrite);
  }
}

TEST_F(ServiceImageTest, AFailedWriteOfTheImageHasItsOwnLine) {
  Rig rig;
  rig.attach(ServoFamily::Legacy);
  writeBytes(image(), seal(head(kLegacyName) + "1\r\n33\r\n"));
  // The injected fault makes the write itself fail, so the line is 507 rather than the 506 that
  // refused images end with.
  rig.sim.adapter().injectFault(sim::Fault::AckZero);
  const std::size_t before = rig.log().size();
  shiftWrite(rig, image());
  EXPECT_EQ(
      linesSince(rig, before),
      (std::vector<std::string>{"High Level Write Mode!", "Error 507:Can't write parameter!"}));
}

TEST_F(ServiceImageTest, ImagesThatDifferOnlyInWhatTheImportForgivesAreTaken) {
  struct Case {
    const char* what;
    std::string text;
    std::string tail;  // bytes after the 512 of the image
    std::size_t values;
  };
  // There are two values. 1bb has three digits, and only its low eight bits are kept.
  const std::string values = "2\r\n0A\r\n1bb\r\n";
  const Case cases[] = {
      {"case of marker and name", "srvimg\r\n1\r\nst-3015 \r\n" + values, "", 2},
      {"LF and CR line ends", std::string(kImageMarker) + "\n1\rST-3015 \n2\r0A\n1BB", "", 2},
      {"1024-byte file", head(kType3Name) + values, std::string(512, 'x'), 2},
      {"no values", head(kType3Name) + "0\r\n", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.attach(ServoFamily::Type3);
    // Filling with 0x11 shows that the bytes past the image's values come from the working block.
    rig.core.state.workingBlock.fill(0x11);
    writeBytes(image(), seal(c.text) + c.tail);
    shiftWrite(rig, image());
    EXPECT_EQ(rig.log().back(), "Success write parameter!");
    std::vector<std::uint8_t> expected(95, 0x11);
    if (c.values == 2) {
      expected[0] = 0x0A;
      expected[1] = 0xBB;  // the low eight bits of 0x1BB
    }
    EXPECT_EQ(servoBlock(rig), expected);
  }
}

TEST_F(ServiceImageTest, RefusedImagesSendNothingAndLeaveTheWorkingBlockAlone) {
  std::string values95 = "95\r\n";
  for (int i = 0; i < 95; ++i)
    values95 += "5A\r\n";
  // The count line plus the first 50 value lines, which is 4 + 50 × 4 characters.
  const std::string values50 = values95.substr(0, 4 + 50 * 4);
  const std::string valid = head(kType3Name) + values95;
  // Flipping a single bit of the key is enough to make the image fail to decipher, which gives
  // 701.
  ImageKey otherKey = core::Settings{}.imageKey;
  otherKey[0] ^= 1;
  constexpr const char* k701 = "Error 701:Can't Open config file!";
  constexpr const char* k702 = "Error 702:Incorrect config file!";
  struct Case {
    const char* what;
    std::optional<std::string> file;  // none: the dialog is cancelled
    const char* line;                 // the import's own line, if it has one
    ServoFamily family = ServoFamily::Type3;
  };
  // Each case breaks one thing. 95 B bytes are not a sealed image. substr(2) drops the 95 of the
  // count line and keeps its CRLF and values. Offset 208 is 4 + 51 × 4, so G0 replaces the 51st
  // value and 95 value lines remain. 95 values exceed the 22-byte Legacy block. A 1025-byte file
  // is refused before the import logs a line of its own.
  const Case cases[] = {
      {"cancelled dialog", std::nullopt, nullptr},
      {"another key", seal(valid, otherKey), k701},
      {"a parameter file", std::string(95, 'B'), k701},
      {"another servo", seal(head("ST-9999 ") + values95), k702},
      {"format 2", seal(head(kType3Name, "2") + values95), k702},
      {"format not a number", seal(head(kType3Name, "I") + values95), k702},
      {"1025 bytes", seal(valid) + std::string(513, 'x'), nullptr},
      {"count 200", seal(head(kType3Name) + "200" + values95.substr(2)), k702},
      {"count -1", seal(head(kType3Name) + "-1" + values95.substr(2)), k702},
      {"count not a number", seal(head(kType3Name) + "9x" + values95.substr(2)), k702},
      {"a value that is not hex",
       seal(head(kType3Name) + values50 + "G0\r\n" + values95.substr(208)), k702},
      {"too few lines", seal(head(kType3Name) + values50), k702},
      {"no count line", seal(head(kType3Name)), k702},
      {"more values than a legacy block", seal(head(kLegacyName) + values95), k702,
       ServoFamily::Legacy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    rig.attach(c.family);
    if (c.file)
      writeBytes(image(), *c.file);
    rig.core.state.workingBlock.fill(0x11);
    const auto workingBlock = rig.core.state.workingBlock;
    const std::vector<std::uint8_t> servo = servoBlock(rig);
    rig.sim.adapter().clearCommands();
    const std::size_t before = rig.log().size();
    shiftWrite(rig, c.file ? image() : "");

    std::vector<std::string> expected{"High Level Write Mode!"};
    if (c.line)
      expected.push_back(c.line);
    // Every refusal ends with 506, whether or not it logged a line of its own first.
    expected.push_back("Error 506:Can't write parameter!");
    EXPECT_EQ(linesSince(rig, before), expected);
    EXPECT_TRUE(rig.sim.adapter().commands().empty());
    EXPECT_EQ(rig.core.state.workingBlock, workingBlock);
    EXPECT_EQ(servoBlock(rig), servo);
  }
}

TEST_F(ServiceImageTest, FilesThatCannotBeOpenedOrCreatedRaiseTheToolkitsErrors) {
  Rig rig;
  rig.attach(ServoFamily::Type3);
  ASSERT_TRUE(testing::makeFifo(folder_ / "fifo"));
  const std::string missingFolder = (folder_ / "none" / "servo.svc").string();
  shiftRead(rig, missingFolder);
  const std::size_t before = rig.log().size();
  // For a file that cannot be opened, only the Write mode line is logged, without the 506 line
  // that a refused image adds.
  shiftWrite(rig, (folder_ / "missing.svc").string());
  shiftWrite(rig, (folder_ / "fifo").string());
  EXPECT_EQ(
      rig.host.errors,
      (std::vector<std::string>{
          "Program Software: Cannot create file " + missingFolder + ": No such file or directory",
          "Program Software: Cannot open file " + (folder_ / "missing.svc").string(),
          "Program Software: Cannot open file " + (folder_ / "fifo").string()}));
  EXPECT_EQ(linesSince(rig, before),
            (std::vector<std::string>{"High Level Write Mode!", "High Level Write Mode!"}));
}

TEST(ServiceImageText, ValuesRoundTripAndTheCountIsBoundedByTheBlock) {
  const std::vector<std::uint8_t> values = {0x00, 0x7F, 0x80, 0xFF};
  // The expected name matches whatever its case. The last argument bounds the count, so four
  // values fit a block of 4 but not a block of 3.
  const ParsedImage parsed = parseImageText(imageText("NAME", values), "name", 4);
  EXPECT_EQ(parsed.check, ImageCheck::Accepted);
  EXPECT_EQ(parsed.values, values);
  EXPECT_EQ(parseImageText(imageText("NAME", values), "NAME", 3).check, ImageCheck::Incorrect);
  // Empty text is not an image at all, which is a different result from an image with wrong
  // content.
  EXPECT_EQ(parseImageText("", "NAME", 95).check, ImageCheck::NotAnImage);
}

}  // namespace
}  // namespace servotune::files
