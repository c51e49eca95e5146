/*
 * Checks parsePackage on plain package text. A '#' header gives the boot identity and model tag.
 * Lines starting with '$' give erase steps and data records give write steps, while other lines
 * are counted but not kept. The first line that cannot be used whole makes the parse fail with
 * that line's number.
 */
#include "firmware/package.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/intel_hex.h"
#include "tests/firmware/package_text.h"

namespace servotune::firmware {
namespace {

const std::string kHeader = "#A50FST-3015";
const std::string kRecord = ":10010000000102030405060708090A0B0C0D0E4640";
const std::vector<std::uint8_t> kSixteenBytes(16, 0x11);

TEST(Package, TellsErasesAndRecordsAndPassesOverOtherLines) {
  const PackageParse parse = parsePackage(packageLines({
      kHeader, "$0000", kRecord,
      ":020000040000FA",  // extended linear address
      ":00000001FF",      // end of file
      "", "any other text",
      "$0100000012ED:",  // both an erase directive and a record
  }));
  ASSERT_TRUE(parse.package);
  const Package& package = *parse.package;
  EXPECT_EQ(package.bootIdentity, (EraseBytes{0xA5, 0x0F}));
  EXPECT_EQ(package.modelTag, "ST-3015");
  EXPECT_EQ(package.lineCount, 8u);
  ASSERT_EQ(package.steps.size(), 3u) << "only the lines that erase or write are held";
  const std::size_t line[] = {1, 2, 7};
  const bool erase[] = {true, false, true};
  // kRecord gives count, two address bytes, type, 16 data bytes and checksum, 21 in all; $0000
  // gives none.
  const std::size_t pairs[] = {0, 21, 6};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(package.steps[i].line, line[i]) << i;
    EXPECT_EQ(package.steps[i].erase.has_value(), erase[i]) << i;
    EXPECT_EQ(package.record(package.steps[i]).size(), pairs[i]) << i;
  }
  EXPECT_EQ(*package.steps[2].erase, (EraseBytes{0x01, 0x00}));
  // The last line's first pairs give erase bytes 01 00. Read whole, its pairs form a valid record
  // of count 1 with data 0x12 and checksum 0xED.
  const auto both = package.record(package.steps[2]);
  EXPECT_EQ(std::vector<std::uint8_t>(both.begin(), both.end()),
            (std::vector<std::uint8_t>{1, 0, 0, 0, 0x12, 0xED}));
}

TEST(Package, ModelTagIsWhatStandsInItsEightPlacesWithoutSpaces) {
  const struct {
    std::string header;
    std::string tag;
  } cases[] = {
      {"#A50FST 3015 X", "ST3015"},
      {"#A50FABCDEFGHIJK", "ABCDEFGH"},
      {"#A50FAB", "AB"},
      {"#A50F", ""},
  };
  // Eight places after the identity are taken and their spaces dropped, so "ST 3015 " gives
  // ST3015.
  for (const auto& c : cases) {
    const PackageParse parse = parsePackage(packageLines({c.header}));
    ASSERT_TRUE(parse.package) << c.header;
    EXPECT_EQ(parse.package->modelTag, c.tag) << c.header;
  }
}

// Each of these would end the update halfway, after the erase; the first bad line is named.
TEST(Package, RefusesTheFirstLineTheUpdateCannotUseWhole) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::size_t badLine;
  } cases[] = {
      {"header identity not hex", {"#A5G0ST-3015", kRecord}, 1},
      {"header too short for its identity", {"#A5"}, 1},
      {"erase bytes not hex", {kHeader, "$00Z0"}, 2},
      {"erase directive too short", {kHeader, kRecord, "$00"}, 3},
      {"record with a character that is no digit",
       {kHeader, ":10010000000102030405060708090A0B0C0D0E4G40"},
       2},
      {"record checksum wrong", {kHeader, ":10010000000102030405060708090A0B0C0D0E4641"}, 2},
      {"record ends before its checksum",
       {kHeader, ":10010000000102030405060708090A0B0C0D0E46"},
       2},
      {"record longer than one payload carries",
       {kHeader, ":12" + std::string(6 + 36, '0') + "EE"},
       2},
      {"record beyond the payload area", {kHeader, ":00000000" + std::string(122, '0')}, 2},
      {"record running past 0xFFFF", {kHeader, dataRecordLine(0xFFF8, kSixteenBytes)}, 2},
      {"text after the checksum", {kHeader, kRecord + "  "}, 2},
      {"first of two bad lines", {kHeader, kRecord, "$XX00", ":0100000012EE"}, 3},
  };
  // badLine counts from 1, unlike a step's line. Eighteen data bytes, or 16 bytes from 0xFFF8
  // reaching 0x10008, are refused even though the lines are valid Intel HEX.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PackageParse parse = parsePackage(packageLines(c.lines));
    EXPECT_FALSE(parse.package);
    EXPECT_EQ(parse.badLine, c.badLine);
  }
}

TEST(Package, AcceptsARecordOfSeventeenDataBytesTrailingZeroPairsAndTheTopOfTheAddresses) {
  // Seventeen data bytes is the most a record may carry; its checksum is 0x100-0x11=0xEF.
  EXPECT_TRUE(
      parsePackage(packageLines({kHeader, ":11000000" + std::string(34, '0') + "EF"})).package);
  // Trailing 00 pairs are accepted, where trailing blanks are refused.
  EXPECT_TRUE(parsePackage(packageLines({kHeader, kRecord + "00"})).package);
  // Sixteen bytes from 0xFFF0 end at exactly 0x10000, the highest end accepted.
  EXPECT_TRUE(parsePackage(packageLines({kHeader, dataRecordLine(0xFFF0, kSixteenBytes)})).package);
}

}  // namespace
}  // namespace servotune::firmware
