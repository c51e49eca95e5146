/*
 * Opens OpenSSL's libcrypto at run time with dlopen and resolves the seven EVP functions the
 * cipher uses into a Libcrypto table. libcrypto() does this once, for the soname the program was
 * built against, and keeps the result, error included, for the program's lifetime. After a failed
 * load, every call throws CipherUnavailable with the same text.
 */
#include "crypto/libcrypto.h"

#include <dlfcn.h>
#include <openssl/opensslv.h>

#include "crypto/cipher_unavailable.h"

namespace servotune::crypto {

namespace {

// The soname of the library whose header we were built against: libcrypto.so.3 for OpenSSL 3.
constexpr char kSoname[] = "libcrypto.so." OPENSSL_MSTR(OPENSSL_SHLIB_VERSION);

// Looks one function up by its name, into a pointer of its header's type.
template <typename Function>
bool find(void* library, const char* name, Function& function) {
  // dlsym returns void*; the cast gives the result the header's function type, which the library's
  // function must match.
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

}  // namespace

LibcryptoLoad loadLibcrypto(const char* soname) {
  LibcryptoLoad load;
  // RTLD_NOW resolves every symbol at once, so a broken library fails here; RTLD_LOCAL keeps its
  // symbols from libraries loaded later.
  void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = ::dlerror();
    load.error = std::string("OpenSSL's ") + soname + " cannot be loaded" +
                 (reason != nullptr ? std::string(": ") + reason : std::string());
    return load;
  }
  Libcrypto& f = load.functions;
  const char* missing = nullptr;
  // Once a name is missing, later look-ups are skipped, so the error names only the first missing
  // function.
  const auto has = [library, &missing](const char* name, auto& function) {
    if (missing == nullptr && !find(library, name, function))
      missing = name;
  };
  has("EVP_CIPHER_fetch", f.fetchCipher);
  has("EVP_CIPHER_free", f.freeCipher);
  has("EVP_CIPHER_CTX_new", f.newContext);
  has("EVP_CIPHER_CTX_free", f.freeContext);
  has("EVP_CipherInit_ex2", f.initCipher);
  has("EVP_CIPHER_CTX_set_padding", f.setPadding);
  has("EVP_CipherUpdate", f.update);
  if (missing != nullptr) {
    // Clears every pointer already found, since they point into the library about to be closed.
    load.functions = {};
    load.error = std::string("OpenSSL's ") + soname + " lacks " + missing;
    ::dlclose(library);
  }
  return load;
}

const Libcrypto& libcrypto() {
  // Loaded once, thread-safely, on the first call; a failure is kept, not retried.
  static const LibcryptoLoad loaded = loadLibcrypto(kSoname);
  if (!loaded.error.empty())
    throw CipherUnavailable(loaded.error);
  return loaded.functions;
}

}  // namespace servotune::crypto
