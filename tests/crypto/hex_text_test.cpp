/*
 * Checks TXAes's two hex conversions and ties them together with a round trip over all 256 byte
 * values. HexToStr writes two upper-case digits per byte and then a terminator. StrToHex parses
 * text into a fixed-size byte buffer, right-aligns short text, and leaves the buffer untouched
 * when it refuses the text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "crypto/xaes.h"
#include "tests/crypto/test_bytes.h"

namespace servotune::crypto {
namespace {

using test::Bytes;

TEST(HexText, BytesBecomeUpperCaseDigitPairs) {
  const Bytes bytes = {0x0A, 0xFF, 0x00, 0x9C};
  char text[9];
  // Filling with 'x' first shows that HexToStr writes its own terminator: 2 bytes give 4 digits
  // and a zero at index 4, so STREQ sees exactly "0AFF".
  std::memset(text, 'x', sizeof text);
  // HexToStr returns the destination pointer it was given, which is why the calls below can be
  // passed straight to EXPECT_STREQ.
  EXPECT_EQ(TXAes::HexToStr(bytes.data(), text, 2), text);
  EXPECT_STREQ(text, "0AFF");
  EXPECT_STREQ(TXAes::HexToStr(bytes.data(), text, 4), "0AFF009C");
  // A count of zero, and also a negative count, still puts a terminator at index 0, so the earlier
  // digits no longer show.
  EXPECT_STREQ(TXAes::HexToStr(bytes.data(), text, 0), "");
  EXPECT_STREQ(TXAes::HexToStr(bytes.data(), text, -3), "");
}

TEST(HexText, TextBecomesRightAlignedBytesOrIsRefusedWhole) {
  // "abc" into 2 bytes is padded on the left to 0abc, giving 0A BC, and empty text fills the
  // buffer with zeros. Five digits cannot fit 2 bytes, 'G' and a space are not digits, and a count
  // of 0 is refused. In every refused case the 0xEE fill is left exactly as it was.
  const struct {
    std::string text;
    int count;
    bool converted;
    Bytes bytes;  // what the buffer holds afterwards; it starts as 0xEE
  } cases[] = {
      {"abc", 2, true, {0x0A, 0xBC}},    {"0aFf", 2, true, {0x0A, 0xFF}},
      {"", 2, true, {0x00, 0x00}},       {"7", 3, true, {0x00, 0x00, 0x07}},
      {"12345", 2, false, {0xEE, 0xEE}}, {"0G", 1, false, {0xEE}},
      {"1 2", 2, false, {0xEE, 0xEE}},   {"12", 0, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The buffer starts as 0xEE, so a partial write before a refusal would show up in the
    // comparison.
    Bytes out(static_cast<std::size_t>(c.count), 0xEE);
    EXPECT_EQ(TXAes::StrToHex(c.text.c_str(), static_cast<int>(c.text.size()), out.data(), c.count),
              c.converted);
    EXPECT_EQ(out, c.bytes);
  }
}

TEST(HexText, RoundTripsEveryByteValue) {
  Bytes bytes(256);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::uint8_t>(i);
  }
  // The text needs 512 digits, plus one byte for HexToStr's terminator.
  std::string text(2 * bytes.size() + 1, '\0');
  TXAes::HexToStr(bytes.data(), text.data(), 256);
  Bytes back(256);
  // The text length of 512 is exactly twice the byte count, so no padding is involved.
  ASSERT_TRUE(TXAes::StrToHex(text.c_str(), 512, back.data(), 256));
  EXPECT_EQ(back, bytes);
}

}  // namespace
}  // namespace servotune::crypto
