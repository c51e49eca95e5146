// OpenSSL's libcrypto, opened when a cipher is first needed: the library the build used is found
// whole, and a missing library or function is told, not crashed on.

#include "crypto/libcrypto.h"

#include <gtest/gtest.h>

#include <string>

#include "crypto/cipher_unavailable.h"

namespace servotune::crypto {
namespace {

bool anyFunction(const Libcrypto& f) {
  return f.fetchCipher || f.freeCipher || f.newContext || f.freeContext || f.initCipher ||
         f.setPadding || f.update;
}

TEST(Libcrypto, TheBuildsLibraryHasEveryFunction) {
  const Libcrypto* library = nullptr;
  ASSERT_NO_THROW(library = &libcrypto());
  EXPECT_TRUE(library->fetchCipher && library->freeCipher && library->newContext &&
              library->freeContext && library->initCipher && library->setPadding &&
              library->update);
}

TEST(Libcrypto, AMissingLibraryOrFunctionIsToldAndLeavesNoFunction) {
  struct Case {
    const char* soname;
    const char* error;
  };
  const Case cases[] = {
      {"libservotune-absent.so.0", "OpenSSL's libservotune-absent.so.0 cannot be loaded: "},
      {"libm.so.6", "OpenSSL's libm.so.6 lacks EVP_CIPHER_fetch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soname);
    const LibcryptoLoad load = loadLibcrypto(c.soname);
    EXPECT_TRUE(load.error.starts_with(c.error)) << load.error;
    EXPECT_FALSE(anyFunction(load.functions));
  }
}

}  // namespace
}  // namespace servotune::crypto
