#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>

#include "crypto/aes_block.h"
#include "crypto/block_cipher.h"

namespace servotune::crypto {

// OpenSSL's context, which carries the chain from one update to the next.
struct CipherRun {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  ~CipherRun() { EVP_CIPHER_CTX_free(context); }
};

namespace {

struct CipherRelease {
  void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};
using FetchedCipher = std::unique_ptr<EVP_CIPHER, CipherRelease>;

// Fetching explicitly once spares OpenSSL a look-up of the algorithm on every key set-up.
struct FetchedCiphers {
  std::array<FetchedCipher, 3> ecb{fetch("AES-128-ECB"), fetch("AES-192-ECB"),
                                   fetch("AES-256-ECB")};
  std::array<FetchedCipher, 3> cbc{fetch("AES-128-CBC"), fetch("AES-192-CBC"),
                                   fetch("AES-256-CBC")};

  static FetchedCipher fetch(const char* name) {
    return FetchedCipher(EVP_CIPHER_fetch(nullptr, name, nullptr));
  }
};

// AES for a key of 16, 24 or 32 bytes, fetched once for the program; nullptr otherwise.
const EVP_CIPHER* aesCipher(unsigned keyLengthBytes, CipherMode mode) {
  if (!isAesKeyLength(keyLengthBytes)) {
    return nullptr;
  }
  static const FetchedCiphers ciphers;
  const std::size_t index = (keyLengthBytes - 16) / 8;
  return (mode == CipherMode::kEcb ? ciphers.ecb : ciphers.cbc)[index].get();
}

// Whole blocks per OpenSSL call, kept below INT_MAX since OpenSSL counts in int.
constexpr std::size_t kMaxRunBytes = std::size_t{1} << 30;

}  // namespace

void aes_ctx::CipherFree::operator()(CipherRun* cipher) const {
  delete cipher;
}

CipherContext startCipher(unsigned keyLengthBytes, CipherMode mode, bool encrypt,
                          const std::uint8_t* key, const std::uint8_t* iv) {
  const EVP_CIPHER* cipher = aesCipher(keyLengthBytes, mode);
  CipherContext run(new CipherRun);
  if (cipher == nullptr || run->context == nullptr ||
      EVP_CipherInit_ex2(run->context, cipher, key, iv, encrypt ? 1 : 0, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(run->context, 0) != 1) {
    return nullptr;
  }
  return run;
}

bool runBlocks(CipherRun* run, const std::uint8_t* in, std::size_t length, std::uint8_t* out) {
  while (length > 0) {
    const std::size_t chunk = std::min(length, kMaxRunBytes);
    int written = 0;
    if (EVP_CipherUpdate(run->context, out, &written, in, static_cast<int>(chunk)) != 1 ||
        static_cast<std::size_t>(written) != chunk) {
      return false;
    }
    in += chunk;
    out += chunk;
    length -= chunk;
  }
  return true;
}

}  // namespace servotune::crypto
