#include <sys/types.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <vector>

#include "crypto/aes_block.h"
#include "crypto/aes_container_format.h"
#include "crypto/block_cipher.h"
#include "crypto/container_header.h"
#include "crypto/xaes.h"
#include "fileio/regular_file.h"
#include "fileio/replacing_file.h"
#include "fileio/same_file.h"
#include "fileio/utf8_path.h"

namespace servotune::crypto {
namespace {

// Data moves through the cipher this many bytes at a time; a whole number of blocks.
constexpr std::size_t kChunkSizeBytes = 64 * 1024;
static_assert(kChunkSizeBytes % kAesBlockSizeBytes == 0);

// Encrypts the rest of source in CBC from the container's initial chain block.
bool encryptData(std::FILE* source, std::FILE* target, std::int64_t plainLength,
                 const CipherContext& cbc) {
  std::vector<std::uint8_t> plain(kChunkSizeBytes);
  std::vector<std::uint8_t> cipher(kChunkSizeBytes);
  for (std::int64_t remaining = plainLength; remaining > 0;) {
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(remaining, static_cast<std::int64_t>(kChunkSizeBytes)));
    if (std::fread(plain.data(), 1, wanted, source) != wanted) {
      return false;
    }
    const std::size_t blocks = roundUpToBlock(wanted);
    std::fill(plain.begin() + static_cast<std::ptrdiff_t>(wanted),
              plain.begin() + static_cast<std::ptrdiff_t>(blocks), std::uint8_t{0});
    if (!runBlocks(cbc.get(), plain.data(), blocks, cipher.data()) ||
        std::fwrite(cipher.data(), 1, blocks, target) != blocks) {
      return false;
    }
    remaining -= static_cast<std::int64_t>(wanted);
  }
  return true;
}

// Decrypts plainLength bytes of data after the header: 1, 0 when the target cannot be
// written, -3 when the source ends early (the whole blocks before the end are kept).
int decryptData(std::FILE* source, std::FILE* target, std::int32_t plainLength,
                const CipherContext& cbc) {
  std::vector<std::uint8_t> cipher(kChunkSizeBytes);
  std::vector<std::uint8_t> plain(kChunkSizeBytes);
  for (std::int64_t remaining = plainLength; remaining > 0;) {
    const std::size_t wanted =
        std::min(roundUpToBlock(static_cast<std::size_t>(remaining)), kChunkSizeBytes);
    const std::size_t arrived = std::fread(cipher.data(), 1, wanted, source);
    const std::size_t blocks = arrived - arrived % kAesBlockSizeBytes;
    const std::size_t kept = std::min(blocks, static_cast<std::size_t>(remaining));
    if (!runBlocks(cbc.get(), cipher.data(), blocks, plain.data()) ||
        std::fwrite(plain.data(), 1, kept, target) != kept) {
      return 0;
    }
    if (arrived < wanted) {
      return -3;
    }
    remaining -= static_cast<std::int64_t>(wanted);
  }
  return 1;
}

}  // namespace

std::int64_t TXAes::GetFileSize(std::FILE* stream) {
  const off_t position = ftello(stream);
  if (position < 0 || fseeko(stream, 0, SEEK_END) != 0) {
    return -1;
  }
  const off_t size = ftello(stream);
  if (fseeko(stream, position, SEEK_SET) != 0) {
    return -1;
  }
  return size;
}

bool TXAes::AESEncFile(const char* source, const char* target, const std::uint8_t* key) const {
  // The source is opened for update, so one that may not be written is refused too.
  const fileio::Stream in = fileio::openForUpdate(fileio::pathFromUtf8(source));
  if (!in) {
    return false;
  }
  // The header holds a 32-bit signed length: a larger file would give a corrupt container.
  const std::int64_t plainLength = GetFileSize(in.get());
  if (plainLength < 0 || plainLength > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  // Writing a container over its own source is refused: the source must stay as it is.
  if (fileio::namesSameFile(fileio::pathFromUtf8(source), fileio::pathFromUtf8(target))) {
    return false;
  }
  fileio::ReplacingFile out(fileio::pathFromUtf8(target));
  if (!out.isOpen()) {
    return false;
  }
  const auto keyLength = static_cast<unsigned>(keyLen_);
  aes_ctx headerCipher;
  const HeaderBlock header = headerPlainText(static_cast<std::int32_t>(plainLength));
  HeaderBlock encryptedHeader{};
  const CipherContext cbc =
      startCipher(keyLength, CipherMode::kCbc, true, key, kContainerInitialChainBlock.data());
  return aes_enc_key(key, keyLength, headerCipher) == 1 &&
         aes_enc_blk(header.data(), encryptedHeader.data(), headerCipher) == 1 && cbc &&
         out.write(encryptedHeader) && encryptData(in.get(), out.stream(), plainLength, cbc) &&
         out.commit();
}

int TXAes::AESDecFile(const char* source, const char* target, const std::uint8_t* key) const {
  std::string openError;
  const fileio::Stream in = fileio::openRegularFile(fileio::pathFromUtf8(source), openError);
  if (!in) {
    return 0;
  }
  if (fileio::namesSameFile(fileio::pathFromUtf8(source), fileio::pathFromUtf8(target))) {
    return 0;
  }
  fileio::ReplacingFile out(fileio::pathFromUtf8(target));
  if (!out.isOpen()) {
    return 0;
  }
  const auto keyLength = static_cast<unsigned>(keyLen_);
  aes_ctx headerCipher;
  HeaderBlock encryptedHeader{};
  HeaderBlock header{};
  // A source too short for the header is no container.
  if (aes_dec_key(key, keyLength, headerCipher) != 1 ||
      std::fread(encryptedHeader.data(), 1, encryptedHeader.size(), in.get()) !=
          encryptedHeader.size() ||
      aes_dec_blk(encryptedHeader.data(), header.data(), headerCipher) != 1 ||
      !fillerIsIntact(header)) {
    return -1;
  }
  const std::int32_t plainLength = plainLengthOf(header);
  if (!lengthFitsContainer(plainLength, GetFileSize(in.get()))) {
    return -2;
  }
  const CipherContext cbc =
      startCipher(keyLength, CipherMode::kCbc, false, key, kContainerInitialChainBlock.data());
  if (!cbc) {
    return 0;
  }
  // A container that ends early still delivers the whole blocks before its end.
  const int result = decryptData(in.get(), out.stream(), plainLength, cbc);
  if (result != 0 && !out.commit()) {
    return 0;
  }
  return result;
}

}  // namespace servotune::crypto
