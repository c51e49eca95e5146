/*
 * Gives TXAes its single-block AES calls on the platform's ECB cipher. A key call fills an aes_ctx
 * with a cipher run, a round count and a direction mark, and a block call runs one 16-byte block
 * only when that mark matches its own direction. AESEncBlk and AESDecBlk do both steps on a fresh
 * context for each block, with keyLen_, and report 1 or true on success.
 */
#include "crypto/aes_block.h"

#include "crypto/block_cipher.h"
#include "crypto/xaes.h"

namespace servotune::crypto {
namespace {

int prepareKey(const std::uint8_t* key, unsigned keyLength, bool encrypt, aes_ctx& ctx) {
  // Cleared first, so a context whose start fails carries mark 0, which no block call accepts.
  ctx.rounds = 0;
  ctx.direction = 0;
  ctx.cipher = startCipher(keyLength, CipherMode::kEcb, encrypt, key, nullptr);
  if (!ctx.cipher) {
    return 0;
  }
  ctx.rounds = aesRounds(keyLength);
  // Encryption gives 16|1 = 17 and decryption 16|2 = 18, so a decryption context passed to
  // aes_enc_blk returns 0.
  ctx.direction = kAesBlockSizeBytes | (encrypt ? kAesForEncryption : kAesForDecryption);
  return 1;
}

int runBlock(const std::uint8_t* in, std::uint8_t* out, const aes_ctx& ctx, unsigned direction) {
  if (ctx.direction != (kAesBlockSizeBytes | direction) || !ctx.cipher) {
    return 0;
  }
  return runBlocks(ctx.cipher.get(), in, kAesBlockSizeBytes, out) ? 1 : 0;
}

}  // namespace

int TXAes::aes_enc_key(const std::uint8_t* key, unsigned keyLength, aes_ctx& ctx) {
  return prepareKey(key, keyLength, true, ctx);
}

int TXAes::aes_dec_key(const std::uint8_t* key, unsigned keyLength, aes_ctx& ctx) {
  return prepareKey(key, keyLength, false, ctx);
}

int TXAes::aes_enc_blk(const std::uint8_t* in, std::uint8_t* out, const aes_ctx& ctx) {
  return runBlock(in, out, ctx, kAesForEncryption);
}

int TXAes::aes_dec_blk(const std::uint8_t* in, std::uint8_t* out, const aes_ctx& ctx) {
  return runBlock(in, out, ctx, kAesForDecryption);
}

bool TXAes::AESEncBlk(const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* key) const {
  aes_ctx ctx;
  return aes_enc_key(key, static_cast<unsigned>(keyLen_), ctx) == 1 &&
         aes_enc_blk(in, out, ctx) == 1;
}

bool TXAes::AESDecBlk(const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* key) const {
  aes_ctx ctx;
  return aes_dec_key(key, static_cast<unsigned>(keyLen_), ctx) == 1 &&
         aes_dec_blk(in, out, ctx) == 1;
}

}  // namespace servotune::crypto
