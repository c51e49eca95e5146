#pragma once

// The AES component: single blocks, whole buffers in CBC mode, whole files in our AES file
// container, and two hex helpers. It holds no key: every operation takes the caller's key
// (KeyLen() bytes) and expands it afresh. The cipher itself is the platform's: OpenSSL's
// libcrypto on Linux, BCrypt on Windows.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "crypto/aes_block.h"

namespace servotune::crypto {

// The platform cipher's state for one key, mode and direction (crypto/block_cipher.h).
struct CipherRun;

// A block-layer context, prepared for one direction by aes_enc_key or aes_dec_key.
struct aes_ctx {
  struct CipherFree {
    void operator()(CipherRun* cipher) const;
  };
  std::unique_ptr<CipherRun, CipherFree> cipher;
  unsigned rounds = 0;     // 10, 12 or 14; 0 after a refused key length
  unsigned direction = 0;  // the block size combined with kAesForEncryption or kAesForDecryption
};

class TXAes {
 public:
  // Asked to show an error box; without it the text goes to stderr as "caption: text".
  std::function<void(const std::string& caption, const std::string& text)> onError;

  int KeyLen() const { return keyLen_; }
  // Accepts 16, 24 or 32; any other length keeps the old one and reports an error.
  void SetKeyLen(int length);

  // Block layer: 1 on success, 0 on a key length other than 16, 24 or 32 (rounds then 0).
  static int aes_enc_key(const std::uint8_t* key, unsigned keyLength, aes_ctx& ctx);
  static int aes_dec_key(const std::uint8_t* key, unsigned keyLength, aes_ctx& ctx);
  // One 16-byte block; 0 and nothing written when ctx was prepared for the other direction.
  static int aes_enc_blk(const std::uint8_t* in, std::uint8_t* out, const aes_ctx& ctx);
  static int aes_dec_blk(const std::uint8_t* in, std::uint8_t* out, const aes_ctx& ctx);

  bool AESEncBlk(const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* key) const;
  bool AESDecBlk(const std::uint8_t* in, std::uint8_t* out, const std::uint8_t* key) const;

  // CBC over length bytes; false and nothing written unless length is a non-zero multiple
  // of 16. The output may be the input itself but must not partly overlap it; iv is not
  // changed.
  bool AESEncBuf(const std::uint8_t* in, unsigned length, std::uint8_t* out,
                 const std::uint8_t* key, const std::uint8_t* iv) const;
  bool AESDecBuf(const std::uint8_t* in, unsigned length, std::uint8_t* out,
                 const std::uint8_t* key, const std::uint8_t* iv) const;

  // The stream's length in bytes, its position kept; -1 when it cannot be measured.
  static std::int64_t GetFileSize(std::FILE* stream);
  // Writes the container of source to target, replacing it only once complete; false when a file
  // cannot be opened, read or written, when both name one file, or when source is too large for the
  // container's 32-bit length.
  bool AESEncFile(const char* source, const char* target, const std::uint8_t* key) const;
  // 1 success; 0 a file cannot be opened (or the target written, or both name one file); -1 wrong
  // key or not a container; -2 container size inconsistent; -3 container ends early. Only a
  // regular file is read as the source. The target is replaced after 1, and after -3 holds the
  // blocks before the end; any other result leaves it as it was.
  int AESDecFile(const char* source, const char* target, const std::uint8_t* key) const;

  // The container of plain, built in memory; false only when plain is too large for the
  // container's 32-bit length.
  bool encryptToContainer(std::span<const std::uint8_t> plain, const std::uint8_t* key,
                          std::vector<std::uint8_t>& container) const;
  // Deciphers a container held in memory, with AESDecFile's results: 1 success; -1 wrong key or
  // not a container; -2 container size inconsistent; -3 container ends early (plain then holds
  // the whole blocks before the end). plain is left as it was after -1 and -2.
  int decryptContainer(std::span<const std::uint8_t> container, const std::uint8_t* key,
                       std::vector<std::uint8_t>& plain) const;

  // count bytes as 2 * count upper-case hex digits and a NUL; returns text.
  static char* HexToStr(const std::uint8_t* bytes, char* text, int count);
  // Right-aligned hex text (left-padded with zeros) into count bytes; false and out
  // untouched when the text is longer than 2 * count or holds a non-hex character.
  static bool StrToHex(const char* text, int textLength, std::uint8_t* out, int count);

 private:
  void reportError(const std::string& caption, const std::string& text) const;

  int keyLen_ = 16;
};

}  // namespace servotune::crypto
