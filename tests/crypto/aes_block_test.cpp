/*
 * Tests the single-block layer of TXAes. AESEncBlk and AESDecBlk must match the example vectors in
 * both directions after SetKeyLen. The static key-schedule functions must record the rounds and
 * the direction in an aes_ctx, and a refused key length leaves zero rounds. The block functions
 * must run nothing, and write nothing, for a context with zero rounds or one scheduled for the
 * other direction.
 */
#include "crypto/aes_block.h"

#include <gtest/gtest.h>

#include "crypto/xaes.h"
#include "tests/crypto/test_bytes.h"

namespace servotune::crypto {
namespace {

using test::Bytes;
using test::fromHex;

// FIPS-197, Appendix C: the example vectors for each key length.
struct KnownBlock {
  int keyLength;
  const char* key;
  const char* cipher;
};

// All three rows use the one plain block set in the test below.
constexpr KnownBlock kFips197Examples[] = {
    {16, "000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {24, "000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {32, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "8ea2b7ca516745bfeafc49904b496089"},
};

TEST(AesBlock, MatchesFips197ExamplesBothWays) {
  const Bytes plain = fromHex("00112233445566778899aabbccddeeff");
  for (const KnownBlock& example : kFips197Examples) {
    SCOPED_TRACE(example.keyLength);
    TXAes aes;
    aes.SetKeyLen(example.keyLength);
    const Bytes key = fromHex(example.key);
    Bytes encrypted(16);
    Bytes decrypted(16);
    ASSERT_TRUE(aes.AESEncBlk(plain.data(), encrypted.data(), key.data()));
    EXPECT_EQ(encrypted, fromHex(example.cipher));
    ASSERT_TRUE(aes.AESDecBlk(encrypted.data(), decrypted.data(), key.data()));
    EXPECT_EQ(decrypted, plain);
  }
}

TEST(AesBlock, ContextCarriesRoundsAndDirection) {
  const Bytes key = test::varied(32);
  const struct {
    unsigned keyLength;
    unsigned rounds;
  } cases[] = {{16, 10}, {24, 12}, {32, 14}};
  for (const auto& c : cases) {
    aes_ctx encrypting;
    aes_ctx decrypting;
    EXPECT_EQ(TXAes::aes_enc_key(key.data(), c.keyLength, encrypting), 1);
    EXPECT_EQ(TXAes::aes_dec_key(key.data(), c.keyLength, decrypting), 1);
    // Rounds follow the key length: 16 gives 10, 24 gives 12 and 32 gives 14.
    EXPECT_EQ(encrypting.rounds, c.rounds);
    EXPECT_EQ(decrypting.rounds, c.rounds);
    // The direction field combines the block size with a flag for the way the context was
    // scheduled.
    EXPECT_EQ(encrypting.direction, kAesBlockSizeBytes | kAesForEncryption);
    EXPECT_EQ(decrypting.direction, kAesBlockSizeBytes | kAesForDecryption);
  }
}

TEST(AesBlock, RefusedKeyLengthLeavesAContextThatRunsNothing) {
  const Bytes key = test::varied(32);
  const Bytes in = test::varied(16);
  for (unsigned length : {0u, 8u, 20u, 33u}) {
    SCOPED_TRACE(length);
    aes_ctx ctx;
    // The context first gets a valid schedule, so the zero rounds that follow show that a refused
    // length clears an earlier schedule rather than leaving it in place.
    ASSERT_EQ(TXAes::aes_enc_key(key.data(), 16, ctx), 1);
    EXPECT_EQ(TXAes::aes_enc_key(key.data(), length, ctx), 0);
    EXPECT_EQ(ctx.rounds, 0u);
    EXPECT_EQ(TXAes::aes_dec_key(key.data(), length, ctx), 0);
    EXPECT_EQ(ctx.rounds, 0u);
    // Output pre-filled with 0xEE shows that the block calls write nothing when the rounds are
    // zero.
    Bytes out(16, 0xEE);
    EXPECT_EQ(TXAes::aes_enc_blk(in.data(), out.data(), ctx), 0);
    EXPECT_EQ(TXAes::aes_dec_blk(in.data(), out.data(), ctx), 0);
    EXPECT_EQ(out, Bytes(16, 0xEE));
  }
}

TEST(AesBlock, BlockFunctionRefusesAContextForTheOtherDirection) {
  const Bytes key = test::varied(16);
  const Bytes in = test::varied(16);
  aes_ctx encrypting;
  aes_ctx decrypting;
  ASSERT_EQ(TXAes::aes_enc_key(key.data(), 16, encrypting), 1);
  ASSERT_EQ(TXAes::aes_dec_key(key.data(), 16, decrypting), 1);
  Bytes out(16, 0xEE);
  EXPECT_EQ(TXAes::aes_dec_blk(in.data(), out.data(), encrypting), 0);
  EXPECT_EQ(TXAes::aes_enc_blk(in.data(), out.data(), decrypting), 0);
  EXPECT_EQ(out, Bytes(16, 0xEE));
  // After both refusals the matching pairing must still run and write output.
  EXPECT_EQ(TXAes::aes_enc_blk(in.data(), out.data(), encrypting), 1);
  EXPECT_NE(out, Bytes(16, 0xEE));
}

}  // namespace
}  // namespace servotune::crypto
