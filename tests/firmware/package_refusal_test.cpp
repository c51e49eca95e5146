/*
 * Runs whole updates on an UpdateRig with packages that must be refused. Each refusal comes before
 * any program command: the log holds only the boot version and the refusal, the leave command goes
 * out once, the poll timer runs again and the flash is unchanged. Further tests show that a plain
 * file, a missing file and a folder are refused alike, and that updating leaves no temporary file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "firmware/intel_hex.h"
#include "tests/firmware/update_rig.h"
#include "tests/support/environment.h"

namespace servotune::firmware {
namespace {

using Lines = std::vector<std::string>;

constexpr const char* kHeader = "#A50FST-3015\r\n";

// Each of these, read as the package stands, would end the update after the erase or with the
// boot loader left entered; all are refused before the first program command.
TEST(PackageRefusal, NothingIsErasedForAPackageThatCannotBeUsedWhole) {
  // Any key other than the rig's package key leaves the container undecipherable.
  const PackageKey otherKey = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  const std::string good = std::string(kHeader) + "$0000\r\n" + kRecord40 + "\r\n";
  // The 18-byte record is well-formed Intel HEX, with count 0x12 and checksum 0x100-0x12=0xEE, yet
  // it is refused for its length. Sixteen bytes from 0xFFF8 end at 0x10008.
  const struct {
    const char* what;
    std::string plain;
    bool otherKey;
    std::string refusal;
  } cases[] = {
      {"another key", good, true, "Error 1033:Firmware file can't be read."},
      {"no line", "", false, "Error 1033:Firmware file can't be read."},
      {"a NUL first", std::string("\0", 1) + good, false,
       "Error 1033:Firmware file can't be read."},
      {"header identity not hex", "#A5X0ST-3015\r\n$0000\r\n", false,
       "Error 1034:Firmware file is damaged (line 1)."},
      {"erase bytes not hex", std::string(kHeader) + "$00g0\r\n" + kRecord40, false,
       "Error 1034:Firmware file is damaged (line 2)."},
      {"bad character in a record",
       std::string(kHeader) + "$0000\r\n" + kRecord40 + "\r\n" +
           ":10010000000102030405060708090A0B0C0D0E4 40",
       false, "Error 1034:Firmware file is damaged (line 4)."},
      {"record checksum wrong", good + ":0100000012EF\r\n", false,
       "Error 1034:Firmware file is damaged (line 4)."},
      {"record cut short", good + ":10010000000102\r\n", false,
       "Error 1034:Firmware file is damaged (line 4)."},
      {"record of 18 data bytes", good + ":12" + std::string(42, '0') + "EE\r\n", false,
       "Error 1034:Firmware file is damaged (line 4)."},
      {"record running past 0xFFFF",
       good + dataRecordLine(0xFFF8, std::vector<std::uint8_t>(16, 0x11)) + "\r\n", false,
       "Error 1034:Firmware file is damaged (line 4)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UpdateRig rig;
    const std::vector<std::uint8_t> flashBefore(rig.flash().begin(), rig.flash().end());
    rig.choosePackage(c.plain, c.otherKey ? otherKey : rig.core.settings.packageKey);
    EXPECT_EQ(rig.update(), (Lines{"Boot Version:V1.3", c.refusal}));
    EXPECT_EQ(rig.sent(device::kBootCmdProgram), 0u);
    EXPECT_EQ(rig.sent(device::kBootCmdLeave), 1u);
    EXPECT_TRUE(rig.core.form.pollTimer.enabled());
    // Comparing against the copy taken before the update shows that nothing was erased either.
    EXPECT_TRUE(std::equal(flashBefore.begin(), flashBefore.end(), rig.flash().begin()));
  }
}

TEST(PackageRefusal, AFileThatIsNoPackageOrNoFileIsRefusedAlike) {
  UpdateRig rig;
  fileio::writeBytes(rig.folder / "plain.sfw", "#A50FST-3015\r\n$0000\r\n");
  for (const auto& path :
       {rig.folder / "plain.sfw", rig.folder / "missing.sfw", rig.folder.path()}) {
    // Each pass queues one answer for the update's open-file request.
    rig.host.openAnswers.push_back(form::FileChoice{path.string(), 2});
    EXPECT_EQ(rig.update().back(), "Error 1033:Firmware file can't be read.") << path;
    EXPECT_EQ(rig.sent(device::kBootCmdProgram), 0u);
  }
}

// The package is deciphered in memory: the folder for temporary files stays as it was.
TEST(PackageRefusal, NoTemporaryFileIsLeftOrMade) {
  UpdateRig rig;
  fileio::TemporaryFolder temporary;
  Lines lines;
  {
    // The temporary-folder variable points at the empty folder only inside this block, so any file
    // an update created there would still be counted afterwards.
    const testing::ScopedVariable temporaryFolder(testing::temporaryFolderVariable(),
                                                  temporary.path().string());
    rig.choosePackage(std::string(kHeader) + "$0000\r\n" + kRecord40 + "\r\n");
    lines = rig.update();
    rig.choosePackage("#A50FST-3015\r\n$00x0\r\n");
    rig.update();
  }
  EXPECT_EQ(lines.back(), "Success Update!");
  // Neither the successful update nor the refused one left anything there.
  EXPECT_EQ(temporary.entries(), 0u);
  EXPECT_EQ(rig.folder.entries(), 2u);  // the two packages, nothing beside them
}

}  // namespace
}  // namespace servotune::firmware
