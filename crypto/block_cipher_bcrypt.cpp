#include <windows.h>
// bcrypt.h needs the types of windows.h first.
#include <bcrypt.h>

#include <algorithm>
#include <array>

#include "crypto/aes_block.h"
#include "crypto/block_cipher.h"

namespace servotune::crypto {

// A BCrypt key; in CBC the chaining value, which BCrypt updates in place on every call, so that
// the next call goes on where this one ended, as OpenSSL's context does.
struct CipherRun {
  BCRYPT_KEY_HANDLE key = nullptr;
  bool encrypt = true;
  bool chained = false;
  std::array<UCHAR, kAesBlockSizeBytes> chain{};
  ~CipherRun() {
    if (key != nullptr)
      ::BCryptDestroyKey(key);
  }
};

namespace {

// Whole blocks per BCrypt call, kept well below its 32-bit length.
constexpr std::size_t kMaxRunBytes = std::size_t{1} << 30;

// The AES provider in one chaining mode, opened once for the program; nullptr when refused.
BCRYPT_ALG_HANDLE openAes(const wchar_t* chainingMode) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_AES_ALGORITHM, nullptr, 0)))
    return nullptr;
  const auto mode = reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(chainingMode));
  const auto modeBytes = static_cast<ULONG>((std::wcslen(chainingMode) + 1) * sizeof(wchar_t));
  if (!BCRYPT_SUCCESS(::BCryptSetProperty(algorithm, BCRYPT_CHAINING_MODE, mode, modeBytes, 0))) {
    ::BCryptCloseAlgorithmProvider(algorithm, 0);
    return nullptr;
  }
  return algorithm;
}

BCRYPT_ALG_HANDLE aesProvider(CipherMode mode) {
  static const BCRYPT_ALG_HANDLE ecb = openAes(BCRYPT_CHAIN_MODE_ECB);
  static const BCRYPT_ALG_HANDLE cbc = openAes(BCRYPT_CHAIN_MODE_CBC);
  return mode == CipherMode::kEcb ? ecb : cbc;
}

}  // namespace

void aes_ctx::CipherFree::operator()(CipherRun* cipher) const {
  delete cipher;
}

CipherContext startCipher(unsigned keyLengthBytes, CipherMode mode, bool encrypt,
                          const std::uint8_t* key, const std::uint8_t* iv) {
  const BCRYPT_ALG_HANDLE algorithm = aesProvider(mode);
  if (!isAesKeyLength(keyLengthBytes) || algorithm == nullptr)
    return nullptr;
  CipherContext run(new CipherRun);
  if (!BCRYPT_SUCCESS(::BCryptGenerateSymmetricKey(algorithm, &run->key, nullptr, 0,
                                                   const_cast<PUCHAR>(key), keyLengthBytes, 0)))
    return nullptr;
  run->encrypt = encrypt;
  run->chained = mode == CipherMode::kCbc;
  if (run->chained)
    std::copy_n(iv, kAesBlockSizeBytes, run->chain.begin());
  return run;
}

bool runBlocks(CipherRun* run, const std::uint8_t* in, std::size_t length, std::uint8_t* out) {
  while (length > 0) {
    const std::size_t chunk = std::min(length, kMaxRunBytes);
    const auto bytes = static_cast<ULONG>(chunk);
    PUCHAR chain = run->chained ? run->chain.data() : nullptr;
    const ULONG chainBytes = run->chained ? kAesBlockSizeBytes : 0;
    ULONG written = 0;
    const NTSTATUS status = run->encrypt
                                ? ::BCryptEncrypt(run->key, const_cast<PUCHAR>(in), bytes, nullptr,
                                                  chain, chainBytes, out, bytes, &written, 0)
                                : ::BCryptDecrypt(run->key, const_cast<PUCHAR>(in), bytes, nullptr,
                                                  chain, chainBytes, out, bytes, &written, 0);
    if (!BCRYPT_SUCCESS(status) || written != bytes)
      return false;
    in += chunk;
    out += chunk;
    length -= chunk;
  }
  return true;
}

}  // namespace servotune::crypto
