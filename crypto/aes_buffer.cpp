/*
 * Gives TXAes its buffer calls: CBC from the caller's iv over whole blocks, with keyLen_ and a
 * cipher run that lives for one call, so no chain carries over between buffers.
 */
#include "crypto/aes_block.h"
#include "crypto/block_cipher.h"
#include "crypto/xaes.h"

namespace servotune::crypto {
namespace {

// Plain CBC without padding: each plain block is XORed into the chain before it is encrypted.
bool runCbc(bool encrypt, unsigned keyLength, const std::uint8_t* in, unsigned length,
            std::uint8_t* out, const std::uint8_t* key, const std::uint8_t* iv) {
  // No padding is added: 0 or 20 bytes are refused, and 32 bytes run as two blocks.
  if (length == 0 || length % kAesBlockSizeBytes != 0) {
    return false;
  }
  const CipherContext context = startCipher(keyLength, CipherMode::kCbc, encrypt, key, iv);
  // An empty context, as for a key length other than 16, 24 or 32, fails the call.
  return context && runBlocks(context.get(), in, length, out);
}

}  // namespace

bool TXAes::AESEncBuf(const std::uint8_t* in, unsigned length, std::uint8_t* out,
                      const std::uint8_t* key, const std::uint8_t* iv) const {
  return runCbc(true, static_cast<unsigned>(keyLen_), in, length, out, key, iv);
}

bool TXAes::AESDecBuf(const std::uint8_t* in, unsigned length, std::uint8_t* out,
                      const std::uint8_t* key, const std::uint8_t* iv) const {
  return runCbc(false, static_cast<unsigned>(keyLen_), in, length, out, key, iv);
}

}  // namespace servotune::crypto
