#pragma once

// OpenSSL's libcrypto, opened the first time a cipher is needed rather than linked into the
// programs: only service images and firmware packages use it, and loading it at every start
// cost the window about 3 M instructions and 1.4 MiB before its first frame.

#include <openssl/evp.h>

#include <string>

namespace servotune::crypto {

// The functions the cipher uses, each with the signature of the header it was built against.
struct Libcrypto {
  decltype(&::EVP_CIPHER_fetch) fetchCipher = nullptr;
  decltype(&::EVP_CIPHER_free) freeCipher = nullptr;
  decltype(&::EVP_CIPHER_CTX_new) newContext = nullptr;
  decltype(&::EVP_CIPHER_CTX_free) freeContext = nullptr;
  decltype(&::EVP_CipherInit_ex2) initCipher = nullptr;
  decltype(&::EVP_CIPHER_CTX_set_padding) setPadding = nullptr;
  decltype(&::EVP_CipherUpdate) update = nullptr;
};

struct LibcryptoLoad {
  Libcrypto functions;
  std::string error;  // why the library or one of its functions is missing; empty when none is
};

// Opens the library of this soname and looks up every function; the library stays loaded.
LibcryptoLoad loadLibcrypto(const char* soname);

// The library of the version the program was built against, loaded at the first call; raises
// CipherUnavailable when it or one of its functions is missing.
const Libcrypto& libcrypto();

}  // namespace servotune::crypto
