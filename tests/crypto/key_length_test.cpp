/*
 * Checks TXAes's key length. It starts at 16, and SetKeyLen accepts 16, 24 and 32. Any other value
 * leaves the length unchanged and is reported through onError with the caption "Error". When no
 * onError is set, the report is a line on stderr instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "crypto/xaes.h"

namespace servotune::crypto {
namespace {

const std::string kKeyLengthError = "密钥长度只能为16，24，32";

TEST(KeyLength, StartsAt16AndAcceptsOnlyAesLengths) {
  TXAes aes;
  std::vector<std::pair<std::string, std::string>> errors;
  aes.onError = [&](const std::string& caption, const std::string& text) {
    errors.emplace_back(caption, text);
  };
  EXPECT_EQ(aes.KeyLen(), 16);
  aes.SetKeyLen(32);
  EXPECT_EQ(aes.KeyLen(), 32);
  EXPECT_TRUE(errors.empty());
  // Each of 20, 0, -16 and 64 raises its own error and leaves 32 in place. The count of four shows
  // that no refused value is silently accepted.
  for (int refused : {20, 0, -16, 64}) {
    aes.SetKeyLen(refused);
  }
  EXPECT_EQ(aes.KeyLen(), 32);
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_EQ(errors.front(), std::make_pair(std::string("Error"), kKeyLengthError));
  aes.SetKeyLen(24);
  EXPECT_EQ(aes.KeyLen(), 24);
}

TEST(KeyLength, WithoutAHostTheErrorGoesToStderr) {
  TXAes aes;
  testing::internal::CaptureStderr();
  aes.SetKeyLen(20);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: " + kKeyLengthError + "\n");
  EXPECT_EQ(aes.KeyLen(), 16);
}

}  // namespace
}  // namespace servotune::crypto
