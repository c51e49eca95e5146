#pragma once

// OpenSSL's AES behind the component: fetched ciphers and contexts that run whole blocks
// without padding.

#include <openssl/evp.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "crypto/xaes.h"

namespace servotune::crypto {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, aes_ctx::CipherFree>;

enum class CipherMode { kEcb, kCbc };

// AES for a key of 16, 24 or 32 bytes, fetched once for the program; nullptr otherwise.
const EVP_CIPHER* aesCipher(unsigned keyLengthBytes, CipherMode mode);

// A context ready to run whole blocks in one direction; empty when OpenSSL refuses.
// iv is read for CBC only and may be nullptr for ECB.
CipherContext startCipher(const EVP_CIPHER* cipher, bool encrypt, const std::uint8_t* key,
                          const std::uint8_t* iv);

// Runs length bytes (whole blocks) through the context, carrying the chain on between calls.
bool runBlocks(EVP_CIPHER_CTX* context, const std::uint8_t* in, std::size_t length,
               std::uint8_t* out);

}  // namespace servotune::crypto
