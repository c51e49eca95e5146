/*
 * Checks the Intel HEX reader and writers. readRecords collects each data record the reader hands
 * out, and the tests compare those records, the error naming the first bad line, and the warnings.
 * The file also checks that written records carry correct checksums, and that packageText writes a
 * package which parsePackage reads back.
 */
#include "firmware/intel_hex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileio/text_lines.h"
#include "firmware/package.h"
#include "firmware/package_builder.h"
#include "tests/firmware/hex_records.h"

namespace servotune::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(IntelHex, ReadsDataRecordsUntilTheEndRecord) {
  // Only the type 00 record is handed out: the address, segment and start records carry no data.
  // Blank lines and trailing blanks are passed over, and the end record stops reading.
  const HexRecords read = readRecords(
      "\xEF\xBB\xBF:020000040000FA\r\n"  // a byte-order mark first, as some editors write
      ":0400100001020304E2\r\n"
      "\r\n"
      ":020000021234B6   \n"  // segment 0x1234 would move what follows; nothing follows
      ":04000005000000CD2A\n"
      ":00000001FF\n"
      "\n"
      "anything after the end");
  ASSERT_EQ(read.reading.error, "");
  ASSERT_EQ(read.records.size(), 1u);
  EXPECT_EQ(read.records[0].address, 0x0010);
  EXPECT_EQ(read.records[0].data, (Bytes{1, 2, 3, 4}));
  // Text after the end record is not parsed; it only yields a warning that counts its lines.
  EXPECT_EQ(read.reading.warnings,
            (std::vector<std::string>{"warning: 1 line after the end-of-file record is ignored"}));
}

TEST(IntelHex, RefusesWithTheLineNumberAndSaysWhatTheLineIs) {
  const std::string past = ", beyond the servo's 16-bit addresses";
  const std::string rebase =
      "; rebase the file first, for example: objcopy -I ihex -O ihex --change-addresses ";
  // The rebase hint subtracts the base set by the address record, not the whole data address. Base
  // 0x08000000 with data at 0x0100 lands at 0x08000100, and the hint says -0x08000000. Segment
  // 0x1000 times 16 gives base 0x00010000.
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {":00000001FF\n", ""},
      {"\n:0400100001020304E3\n", "line 2: checksum error"},
      {":0400100001020304E2\n:00000006FA\n", "line 2: unknown record type 0x06"},
      {":04FFFE0001020304F5\n", "line 1: data at 0x0000FFFE runs past 64 KiB" + past},
      {":020000040001F9\n:0100000000FF\n", "line 2: data at 0x00010000 lies past 64 KiB" + past +
                                               rebase + "-0x00010000 in.hex out.hex"},
      {":020000040800F2\n:0401000001020304F1\n", "line 2: data at 0x08000100 lies past 64 KiB" +
                                                     past + rebase + "-0x08000000 in.hex out.hex"},
      {":020000021000EC\n:0100000000FF\n", "line 2: data at 0x00010000 lies past 64 KiB" + past +
                                               rebase + "-0x00010000 in.hex out.hex"},
      {"0400100001020304E2\n", "line 1: not an Intel HEX record"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF:00000001FF\n", "line 1: not an Intel HEX record"},
      {"; made by hand\n:00000001FF\n", "line 1: a comment line, not an Intel HEX record"},
      {":0400100001020304E2\n# end\n", "line 2: a comment line, not an Intel HEX record"},
      {"  :0400100001020304E2\n", "line 1: leading blanks before the record's ':'"},
      {":04001000010203G4E2\n", "line 1: not an Intel HEX record"},
      {":0500100001020304E2\n", "line 1: the byte count does not match the record's length"},
      {":0100000400FB\n", "line 1: an address record holds two bytes"},
  };
  // Four bytes from 0xFFFE end at 0x10001, so that record runs past 64 KiB instead of lying past
  // it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(readRecords(c.text).reading.error, c.error);
  }
}

// Other tools take a byte written twice when told to; pack takes it and says so, unless both
// records agree.
TEST(IntelHex, WarnsOfBytesWrittenTwiceWithDifferentValues) {
  // The first record writes 1,2,3,4 at 0x0100 to 0x0103. The second case writes 9 at 0x0103 over a
  // 4. The third writes 0,1,7,8 from 0x00FF, agreeing at 0x0100 but differing at 0x0101 and
  // 0x0102, hence two bytes.
  const std::string first = dataRecordLine(0x0100, Bytes{1, 2, 3, 4}) + "\n";
  const struct {
    std::string again;
    std::vector<std::string> warnings;
  } cases[] = {
      {dataRecordLine(0x0102, Bytes{3, 4, 5}), {}},
      {dataRecordLine(0x0103, Bytes{9}),
       {"warning: line 2 writes 0x0103 again with another value; the records are packed in the "
        "file's order, so the later value is written last"}},
      {dataRecordLine(0x00FF, Bytes{0, 1, 7, 8}),
       {"warning: 2 bytes are written again with other values, the first at 0x0101 on line 2; the "
        "records are packed in the file's order, so the later values are written last"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.again);
    const HexRecords read = readRecords(first + c.again + "\n");
    EXPECT_EQ(read.reading.error, "");
    // A warning never drops a record.
    EXPECT_EQ(read.records.size(), 2u) << "both records are packed";
    EXPECT_EQ(read.reading.warnings, c.warnings);
  }
}

TEST(IntelHex, WritesRecordsWithTheirChecksum) {
  // The checksum is the two's complement of the byte sum: 04+00+10+00+01+02+03+04 is 0x1E, and
  // 0x100-0x1E is 0xE2.
  EXPECT_EQ(dataRecordLine(0x0010, Bytes{1, 2, 3, 4}), ":0400100001020304E2");
  EXPECT_EQ(endOfFileLine(), ":00000001FF");
}

TEST(PackageBuilder, WritesAPackageThatReadsBackWithLongRecordsSplit) {
  PackageContents contents;
  contents.bootIdentity = {0xA5, 0x0F};
  contents.modelTag = "ST-3015";
  contents.erases = {{0x00, 0x00}, {0x12, 0xAB}};
  Bytes data(40);
  for (std::size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<std::uint8_t>(i);
  // Forty bytes at 0xFFD0 end at exactly 0xFFF8, within 16-bit addresses, and read back as records
  // of 16, 16 and 8 bytes.
  contents.records = {{0xFFD0, data}, {0x0100, Bytes{9}}};
  const std::string text = packageText(contents);

  const auto lines = fileio::splitLines(text);
  EXPECT_EQ(lines.front(), "#A50FST-3015");
  EXPECT_EQ(lines[1], "$0000");
  EXPECT_EQ(lines[2], "$12AB");
  EXPECT_EQ(lines.back(), ":00000001FF");
  // Lines end in CR LF, and the one-byte record's checksum is 0x100 minus 0x01+0x01+0x09, which is
  // 0xF5.
  EXPECT_NE(text.find("\r\n:0101000009F5\r\n"), std::string::npos);

  const PackageParse parse = parsePackage(text);
  ASSERT_TRUE(parse.package);
  EXPECT_EQ(parse.package->bootIdentity, contents.bootIdentity);
  EXPECT_EQ(parse.package->modelTag, "ST-3015");
  std::vector<std::pair<int, std::size_t>> records;  // address, data bytes
  for (const PackageStep& step : parse.package->steps) {
    // record() gives the count first and then the big-endian address. An erase line such as $0000
    // gives nothing, so only data records are counted.
    const auto record = parse.package->record(step);
    if (!record.empty())
      records.emplace_back(record[1] << 8 | record[2], record[0]);
  }
  EXPECT_EQ(records, (std::vector<std::pair<int, std::size_t>>{
                         {0xFFD0, 16}, {0xFFE0, 16}, {0xFFF0, 8}, {0x0100, 1}}));
}

}  // namespace
}  // namespace servotune::firmware
