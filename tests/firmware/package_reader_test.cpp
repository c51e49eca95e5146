/*
 * Checks readPackage on files enciphered from plain text with a key. A file deciphered with the
 * expected key gives a parsed package. Anything that cannot be deciphered into at least one line
 * gets 1033, and a line that fails to parse gets 1034 with its number.
 */
#include "firmware/package_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fileio/temporary_folder.h"
#include "tests/firmware/package_text.h"

namespace servotune::firmware {
namespace {

const PackageKey kKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const PackageKey kOtherKey = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
constexpr const char* kUnreadable = "Error 1033:Firmware file can't be read.";

class PackageReader : public testing::Test {
 protected:
  // Every call writes the same file name, so a later package replaces the earlier one.
  std::filesystem::path package(const std::string& plain, const PackageKey& key = kKey) {
    EXPECT_TRUE(writePackageFile(folder_ / "package.sfw", plain, key));
    return folder_ / "package.sfw";
  }
  PackageReading read(const std::filesystem::path& file) {
    return readPackage(file, cipher_, kKey);
  }

  crypto::TXAes cipher_;
  fileio::TemporaryFolder folder_;
};

TEST_F(PackageReader, ReadsAPackageEncipheredWithTheKey) {
  const PackageReading reading = read(package("#A50FST-3015\r\n$0000\r\n:00000001FF\r\n"));
  ASSERT_TRUE(reading.package) << reading.refusal;
  // The three lines counted are the header, the erase line and the end record.
  EXPECT_EQ(reading.package->lineCount, 3u);
  EXPECT_EQ(reading.package->modelTag, "ST-3015");
}

TEST_F(PackageReader, RefusesWhatCannotBeReadOrHoldsNoLine) {
  EXPECT_EQ(read(folder_ / "missing.sfw").refusal, kUnreadable);
  EXPECT_EQ(read(folder_.path()).refusal, kUnreadable);
  // A wrong key, empty or NUL-first plain text, or an unenciphered file is refused exactly like a
  // missing file or a folder.
  EXPECT_EQ(read(package("#A50FST-3015\r\n", kOtherKey)).refusal, kUnreadable);
  EXPECT_EQ(read(package("")).refusal, kUnreadable);
  EXPECT_EQ(read(package(std::string("\0#A50F", 6))).refusal, kUnreadable);
  fileio::writeBytes(folder_ / "plain.sfw", "#A50FST-3015\r\n");
  EXPECT_EQ(read(folder_ / "plain.sfw").refusal, kUnreadable);
}

TEST_F(PackageReader, NamesTheFirstDamagedLine) {
  // The third line's checksum should be 0xED, which is 0x100 minus 0x01+0x12, not 0xEF.
  const PackageReading reading = read(package("#A50FST-3015\r\n$0000\r\n:0100000012EF\r\n"));
  EXPECT_FALSE(reading.package);
  EXPECT_EQ(reading.refusal, "Error 1034:Firmware file is damaged (line 3).");
}

}  // namespace
}  // namespace servotune::firmware
