/*
 * Runs AES through the libcrypto functions that libcrypto() loads at run time, rather than through
 * calls linked into the program. startCipher looks up the fetched cipher for the key length and
 * mode, wraps a fresh OpenSSL context in a CipherRun and sets it up for one direction with padding
 * off. runBlocks then feeds whole blocks through that context, so successive calls continue the
 * same CBC chain. The fetched ciphers are shared for the program's lifetime, while each CipherRun
 * owns its context and frees it through the same loaded library.
 */
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <climits>

#include "crypto/aes_block.h"
#include "crypto/block_cipher.h"
#include "crypto/libcrypto.h"

namespace servotune::crypto {

// OpenSSL's context, which carries the chain from one update to the next.
struct CipherRun {
  // The library reference is kept so that the destructor frees the context through the same loaded
  // functions that made it.
  explicit CipherRun(const Libcrypto& library) : library(library), context(library.newContext()) {}
  // Copying is deleted because two copies would both free the one context.
  CipherRun(const CipherRun&) = delete;
  CipherRun& operator=(const CipherRun&) = delete;
  ~CipherRun() { library.freeContext(context); }

  const Libcrypto& library;
  EVP_CIPHER_CTX* context;
};

namespace {

// Holds the loaded free function, since the program calls no linked EVP_CIPHER_free; each
// FetchedCipher carries its own copy.
struct CipherRelease {
  decltype(&::EVP_CIPHER_free) release;
  void operator()(EVP_CIPHER* cipher) const { release(cipher); }
};
using FetchedCipher = std::unique_ptr<EVP_CIPHER, CipherRelease>;

// Fetching explicitly once spares OpenSSL a look-up of the algorithm on every key set-up.
struct FetchedCiphers {
  explicit FetchedCiphers(const Libcrypto& library) : library(library) {}

  // library is declared before ecb and cbc so that it is initialised first: their initialisers
  // call fetch, which reads it.
  const Libcrypto& library;
  std::array<FetchedCipher, 3> ecb{fetch("AES-128-ECB"), fetch("AES-192-ECB"),
                                   fetch("AES-256-ECB")};
  std::array<FetchedCipher, 3> cbc{fetch("AES-128-CBC"), fetch("AES-192-CBC"),
                                   fetch("AES-256-CBC")};

  FetchedCipher fetch(const char* name) const {
    return FetchedCipher(library.fetchCipher(nullptr, name, nullptr),
                         CipherRelease{library.freeCipher});
  }
};

// AES for a key of 16, 24 or 32 bytes, fetched once for the program; nullptr otherwise.
const EVP_CIPHER* aesCipher(const Libcrypto& library, unsigned keyLengthBytes, CipherMode mode) {
  if (!isAesKeyLength(keyLengthBytes)) {
    return nullptr;
  }
  // Initialised once, on the first call that passes the length check, with that call's library.
  static const FetchedCiphers ciphers(library);
  // Maps 16, 24 and 32 bytes to indices 0, 1 and 2: for 24, (24 - 16) / 8 = 1.
  const std::size_t index = (keyLengthBytes - 16) / 8;
  return (mode == CipherMode::kEcb ? ciphers.ecb : ciphers.cbc)[index].get();
}

// Whole blocks per OpenSSL call, kept below INT_MAX since OpenSSL counts in int.
constexpr std::size_t kMaxRunBytes = std::size_t{1} << 30;

}  // namespace

// Deleting the run invokes its destructor, which frees the OpenSSL context through the loaded
// library.
void aes_ctx::CipherFree::operator()(CipherRun* cipher) const {
  delete cipher;
}

CipherContext startCipher(unsigned keyLengthBytes, CipherMode mode, bool encrypt,
                          const std::uint8_t* key, const std::uint8_t* iv) {
  // Throws CipherUnavailable when libcrypto cannot be loaded, before anything is allocated.
  const Libcrypto& library = libcrypto();
  const EVP_CIPHER* cipher = aesCipher(library, keyLengthBytes, mode);
  CipherContext run(new CipherRun(library));
  // Any failure returns nullptr and drops run, whose destructor frees the context; padding 0 makes
  // each whole-block update give back exactly as many bytes as it was given.
  if (cipher == nullptr || run->context == nullptr ||
      library.initCipher(run->context, cipher, key, iv, encrypt ? 1 : 0, nullptr) != 1 ||
      library.setPadding(run->context, 0) != 1) {
    return nullptr;
  }
  return run;
}

bool runBlocks(CipherRun* run, const std::uint8_t* in, std::size_t length, std::uint8_t* out) {
  while (length > 0) {
    // 2^30 is a multiple of 16, so every chunk but the last ends on a block boundary and fits
    // OpenSSL's int count; 3 GiB, for example, takes three calls.
    const std::size_t chunk = std::min(length, kMaxRunBytes);
    int written = 0;
    // A write shorter than the chunk, as when the length is not whole blocks, fails the whole run,
    // and out may then be partly written.
    if (run->library.update(run->context, out, &written, in, static_cast<int>(chunk)) != 1 ||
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
