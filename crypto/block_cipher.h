#pragma once

// The platform's AES behind the component: a run of whole blocks without padding, in ECB or in
// CBC with the chain carried on from one call to the next. OpenSSL's EVP on Linux
// (block_cipher_openssl.cpp), BCrypt on Windows (block_cipher_bcrypt.cpp).

#include <cstddef>
#include <cstdint>
#include <memory>

#include "crypto/xaes.h"

namespace servotune::crypto {

using CipherContext = std::unique_ptr<CipherRun, aes_ctx::CipherFree>;

enum class CipherMode { kEcb, kCbc };

// A run ready to take whole blocks in one direction, for a key of 16, 24 or 32 bytes; empty for
// any other length or when the platform refuses. iv is read for CBC only and may be nullptr for
// ECB. Raises CipherUnavailable (crypto/cipher_unavailable.h) when the platform's cipher library
// cannot be loaded.
CipherContext startCipher(unsigned keyLengthBytes, CipherMode mode, bool encrypt,
                          const std::uint8_t* key, const std::uint8_t* iv);

// Runs length bytes (whole blocks) through the run, carrying the chain on between calls.
bool runBlocks(CipherRun* run, const std::uint8_t* in, std::size_t length, std::uint8_t* out);

}  // namespace servotune::crypto
