/*
 * Checks how package steps become boot payloads. An erase step or a data record fills a 22-byte
 * BootPayload, and any room left over is filled from a seeded RandomBytes. A record's checksum is
 * returned beside its payload, and masked combines a payload with a mask byte by byte.
 */
#include "firmware/payloads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "firmware/package.h"
#include "tests/firmware/package_text.h"

namespace servotune::firmware {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The filler a payload gets from a generator seeded like the one the payload was made with.
Bytes fillerFrom(std::uint32_t seed, std::size_t count) {
  // A fresh generator seeded the same way repeats the sequence, so the expected filler can be
  // drawn apart from the payload.
  RandomBytes random;
  random.seed(seed);
  Bytes bytes(count);
  for (auto& byte : bytes)
    byte = random.next();
  return bytes;
}

const PackageStep& onlyStep(const PackageParse& parse) {
  // The header is never a step, so the last step belongs to the one line after it.
  return parse.package->steps.back();
}

PackageParse parseWithHeader(const std::string& line) {
  return parsePackage(packageLines({"#A50FST-3015", line}));
}

TEST(Payloads, EraseCarriesItsMarkAndBytesThenFiller) {
  const PackageParse parse = parsePackage(packageLines({"#a50F", "$0102"}));
  ASSERT_TRUE(parse.package);
  EXPECT_EQ(parse.package->bootIdentity, (EraseBytes{0xA5, 0x0F}));
  RandomBytes random;
  random.seed(7);
  const BootPayload payload = erasePayload(*onlyStep(parse).erase, random);
  // 0x0A marks an erase and is followed by the two erase bytes, so 22 minus 3 leaves 19 filler
  // bytes.
  EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 3), (Bytes{0x0A, 0x01, 0x02}));
  EXPECT_EQ(Bytes(payload.begin() + 3, payload.end()), fillerFrom(7, 19));
}

TEST(Payloads, SixteenByteRecordEndsWithOneFillerByteInsteadOfItsChecksum) {
  const PackageParse parse = parseWithHeader(":10010000000102030405060708090A0B0C0D0E4640");
  ASSERT_TRUE(parse.package);
  RandomBytes random;
  random.seed(3);
  const RecordPayload record = recordPayload(parse.package->record(onlyStep(parse)), random);
  // 0x3A is ':', followed by count, address and type. With 16 data bytes that makes 21 bytes, one
  // short of 22.
  Bytes expected = {0x3A, 0x10, 0x01, 0x00, 0x00};
  for (std::uint8_t i = 0; i < 15; ++i)
    expected.push_back(i);
  expected.push_back(0x46);
  expected.push_back(fillerFrom(3, 1)[0]);
  EXPECT_EQ(Bytes(record.payload.begin(), record.payload.end()), expected);
  EXPECT_EQ(record.checksum, 0x40);
}

TEST(Payloads, RecordCarriesUpToSeventeenDataBytesWholeAndFillsAfterShorterOnes) {
  RandomBytes random;
  // Seventeen data bytes fill the payload exactly with ':' plus 21 record bytes, so there is no
  // filler, and the 0x99 after the data becomes the checksum.
  const Bytes seventeen = {17, 0x12, 0x34, 0x00, 1,  2,  3,  4,  5,  6,  7,
                           8,  9,    10,   11,   12, 13, 14, 15, 16, 17, 0x99};
  const RecordPayload whole = recordPayload(seventeen, random);
  EXPECT_EQ(whole.payload[0], 0x3A);
  EXPECT_EQ(Bytes(whole.payload.begin() + 1, whole.payload.end()),
            Bytes(seventeen.begin(), seventeen.begin() + 21));
  EXPECT_EQ(whole.checksum, 0x99);

  random.seed(5);
  // Two data bytes leave 15 places, filled from the generator seeded with 5.
  const RecordPayload two = recordPayload(Bytes{2, 0x00, 0x10, 0x00, 0xAA, 0xBB, 0x99}, random);
  EXPECT_EQ(two.checksum, 0x99);
  EXPECT_EQ(Bytes(two.payload.begin(), two.payload.begin() + 7),
            (Bytes{0x3A, 2, 0x00, 0x10, 0x00, 0xAA, 0xBB}));
  EXPECT_EQ(Bytes(two.payload.begin() + 7, two.payload.end()), fillerFrom(5, 15));
}

// Bytes the line does not reach stay 0xFF in the area; the checksum's place is one of them.
TEST(Payloads, RecordEndingBeforeItsChecksumExpectsTheBlankByte) {
  RandomBytes random;
  const RecordPayload record = recordPayload(Bytes{0x10, 0x01, 0x00, 0x00, 0xAB}, random);
  EXPECT_EQ(record.checksum, 0xFF);
}

TEST(Payloads, FillerStaysBelow255) {
  RandomBytes random;
  random.seed(11);
  for (int i = 0; i < 2000; ++i)
    ASSERT_LE(random.next(), 254);
}

TEST(Payloads, MaskIsAppliedBytewise) {
  BootPayload payload{};
  BootPayload mask{};
  for (std::size_t i = 0; i < payload.size(); ++i) {
    payload[i] = static_cast<std::uint8_t>(i * 11);
    mask[i] = static_cast<std::uint8_t>(0xF0 | i);
  }
  const BootPayload out = masked(payload, mask);
  for (std::size_t i = 0; i < out.size(); ++i)
    EXPECT_EQ(out[i], payload[i] ^ mask[i]) << i;
  // Applying the same mask twice gives the payload back.
  EXPECT_EQ(masked(out, mask), payload);
}

}  // namespace
}  // namespace servotune::firmware
