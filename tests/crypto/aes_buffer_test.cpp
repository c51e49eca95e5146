/*
 * Tests the CBC buffer calls of TXAes. AESEncBuf and AESDecBuf must reproduce the CBC example
 * vectors and leave the caller's IV unchanged. They must work with one buffer as both input and
 * output, and refuse lengths that are not a positive multiple of 16 without writing. For every key
 * length they must agree with a chain built by hand from AESEncBlk.
 */
#include <gtest/gtest.h>

#include "crypto/xaes.h"
#include "tests/crypto/test_bytes.h"

namespace servotune::crypto {
namespace {

using test::Bytes;
using test::fromHex;

// NIST SP 800-38A, F.2.1 and F.2.2: CBC-AES128.
const Bytes kSp80038aKey = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes kSp80038aIv = fromHex("000102030405060708090a0b0c0d0e0f");
const Bytes kSp80038aPlain = fromHex(
    "6bc1bee22e409f96e93d7e117393172a"
    "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef"
    "f69f2445df4f9b17ad2b417be66c3710");
const Bytes kSp80038aCipher = fromHex(
    "7649abac8119b246cee98e9b12e9197d"
    "5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e22229516"
    "3ff1caa1681fac09120eca307586e1a7");

TEST(AesBuffer, MatchesSp80038aCbcExamplesAndKeepsTheIv) {
  TXAes aes;
  const Bytes iv = kSp80038aIv;
  Bytes out(64);
  ASSERT_TRUE(aes.AESEncBuf(kSp80038aPlain.data(), 64, out.data(), kSp80038aKey.data(), iv.data()));
  EXPECT_EQ(out, kSp80038aCipher);
  ASSERT_TRUE(
      aes.AESDecBuf(kSp80038aCipher.data(), 64, out.data(), kSp80038aKey.data(), iv.data()));
  EXPECT_EQ(out, kSp80038aPlain);
  // The IV is compared after both calls, so the functions must chain through a copy rather than in
  // the caller's buffer.
  EXPECT_EQ(iv, kSp80038aIv);
}

TEST(AesBuffer, WorksInPlace) {
  TXAes aes;
  Bytes buffer = kSp80038aCipher;
  ASSERT_TRUE(
      aes.AESDecBuf(buffer.data(), 64, buffer.data(), kSp80038aKey.data(), kSp80038aIv.data()));
  EXPECT_EQ(buffer, kSp80038aPlain);
  ASSERT_TRUE(
      aes.AESEncBuf(buffer.data(), 64, buffer.data(), kSp80038aKey.data(), kSp80038aIv.data()));
  EXPECT_EQ(buffer, kSp80038aCipher);
}

TEST(AesBuffer, RefusesLengthsThatAreNotWholeBlocksWithoutWriting) {
  TXAes aes;
  const Bytes in = test::varied(32);
  // A length of zero is refused just like the partial-block lengths.
  for (unsigned length : {0u, 15u, 17u, 31u}) {
    SCOPED_TRACE(length);
    Bytes out(32, 0xEE);
    EXPECT_FALSE(
        aes.AESEncBuf(in.data(), length, out.data(), kSp80038aKey.data(), kSp80038aIv.data()));
    EXPECT_FALSE(
        aes.AESDecBuf(in.data(), length, out.data(), kSp80038aKey.data(), kSp80038aIv.data()));
    EXPECT_EQ(out, Bytes(32, 0xEE));
  }
}

// CBC built block by block from the component's own single-block encryption.
Bytes chainedByHand(const TXAes& aes, const Bytes& plain, const Bytes& key, const Bytes& iv) {
  Bytes cipher(plain.size());
  // The chain starts as the IV. Each plain block is XORed into it and encrypted, and the resulting
  // cipher block becomes the chain for the next block.
  Bytes chain = iv;
  for (std::size_t at = 0; at < plain.size(); at += 16) {
    for (std::size_t i = 0; i < 16; ++i) {
      chain[i] ^= plain[at + i];
    }
    EXPECT_TRUE(aes.AESEncBlk(chain.data(), cipher.data() + at, key.data()));
    // Copying the new cipher block into the chain links it to the next block.
    std::copy(cipher.begin() + static_cast<std::ptrdiff_t>(at),
              cipher.begin() + static_cast<std::ptrdiff_t>(at + 16), chain.begin());
  }
  return cipher;
}

TEST(AesBuffer, ChainsLikeSingleBlocksAndRoundTripsForEveryKeyLength) {
  const Bytes key = test::varied(32);
  const Bytes iv = fromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
  for (int keyLength : {16, 24, 32}) {
    // Lengths run from one block up to 512 bytes, which is 32 chained blocks.
    for (unsigned length : {16u, 32u, 48u, 512u}) {
      SCOPED_TRACE(testing::Message() << keyLength << "-byte key, " << length << " bytes");
      TXAes aes;
      aes.SetKeyLen(keyLength);
      const Bytes plain = test::varied(length);
      Bytes cipher(length);
      Bytes back(length);
      ASSERT_TRUE(aes.AESEncBuf(plain.data(), length, cipher.data(), key.data(), iv.data()));
      EXPECT_EQ(cipher, chainedByHand(aes, plain, key, iv));
      ASSERT_TRUE(aes.AESDecBuf(cipher.data(), length, back.data(), key.data(), iv.data()));
      EXPECT_EQ(back, plain);
    }
  }
}

}  // namespace
}  // namespace servotune::crypto
