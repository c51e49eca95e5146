/*
 * Runs AES through OpenSSL's EVP functions linked into the program. aesCipher hands out one of six
 * ciphers, fetched once for the program and chosen by key length and mode. startCipher makes a
 * context from one of them for one direction with padding off. runBlocks feeds whole blocks
 * through that context in chunks, so successive calls continue the CBC chain. Each CipherContext
 * owns its context and frees it through aes_ctx::CipherFree.
 */
#include "crypto/evp_cipher.h"

#include <algorithm>
#include <array>
#include <climits>

#include "crypto/aes_block.h"

namespace servotune::crypto {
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
    // A name OpenSSL cannot fetch leaves that slot null; aesCipher then returns null and
    // startCipher refuses it.
    return FetchedCipher(EVP_CIPHER_fetch(nullptr, name, nullptr));
  }
};

// Whole blocks per OpenSSL call, kept below INT_MAX since OpenSSL counts in int.
constexpr std::size_t kMaxRunBytes = std::size_t{1} << 30;

}  // namespace

void aes_ctx::CipherFree::operator()(evp_cipher_ctx_st* cipher) const {
  EVP_CIPHER_CTX_free(cipher);
}

const EVP_CIPHER* aesCipher(unsigned keyLengthBytes, CipherMode mode) {
  if (!isAesKeyLength(keyLengthBytes)) {
    return nullptr;
  }
  // Fetched on first use through a thread-safe static initialisation, and released at program
  // exit.
  static const FetchedCiphers ciphers;
  // 16, 24 and 32 bytes map to 0, 1 and 2: for 32, (32 - 16) / 8 = 2.
  const std::size_t index = (keyLengthBytes - 16) / 8;
  return (mode == CipherMode::kEcb ? ciphers.ecb : ciphers.cbc)[index].get();
}

CipherContext startCipher(const EVP_CIPHER* cipher, bool encrypt, const std::uint8_t* key,
                          const std::uint8_t* iv) {
  CipherContext context(EVP_CIPHER_CTX_new());
  // On any failure the returned null drops context, freeing what EVP_CIPHER_CTX_new made; padding
  // 0 keeps whole-block updates at their full length.
  if (cipher == nullptr || !context ||
      EVP_CipherInit_ex2(context.get(), cipher, key, iv, encrypt ? 1 : 0, nullptr) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1) {
    return nullptr;
  }
  return context;
}

bool runBlocks(EVP_CIPHER_CTX* context, const std::uint8_t* in, std::size_t length,
               std::uint8_t* out) {
  while (length > 0) {
    // 2^30 is a multiple of 16, so chunks stay on block boundaries and fit OpenSSL's int length.
    const std::size_t run = std::min(length, kMaxRunBytes);
    int written = 0;
    // A short write, as when the input is not whole blocks, fails the whole run.
    if (EVP_CipherUpdate(context, out, &written, in, static_cast<int>(run)) != 1 ||
        static_cast<std::size_t>(written) != run) {
      return false;
    }
    in += run;
    out += run;
    length -= run;
  }
  return true;
}

}  // namespace servotune::crypto
