/*
 * Builds and opens the AES container in memory: the header goes through AESEncBlk or AESDecBlk,
 * and the data through AESEncBuf or AESDecBuf in CBC from kContainerInitialChainBlock.
 * decryptContainer returns 1 on success, -1 for a header that will not decipher or whose filler is
 * wrong, -2 from the length check, and -3 for data cut short.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "crypto/aes_container_format.h"
#include "crypto/container_header.h"
#include "crypto/xaes.h"

namespace servotune::crypto {

bool TXAes::encryptToContainer(std::span<const std::uint8_t> plain, const std::uint8_t* key,
                               std::vector<std::uint8_t>& container) const {
  if (plain.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return false;
  }
  const HeaderBlock header = headerPlainText(static_cast<std::int32_t>(plain.size()));
  // The zeroed vector supplies the filler: plain of 20 bytes gives 32 data bytes, 12 of them zero.
  const std::size_t dataBytes = roundUpToBlock(plain.size());
  std::vector<std::uint8_t> built(kContainerHeaderSizeBytes + dataBytes, 0);
  std::copy(plain.begin(), plain.end(), built.begin() + kContainerHeaderSizeBytes);
  std::uint8_t* data = built.data() + kContainerHeaderSizeBytes;
  // Empty plain skips AESEncBuf, which refuses length 0, so the container is the header alone; the
  // data is enciphered in place.
  if (!AESEncBlk(header.data(), built.data(), key) ||
      (dataBytes > 0 && !AESEncBuf(data, static_cast<unsigned>(dataBytes), data, key,
                                   kContainerInitialChainBlock.data()))) {
    return false;
  }
  container = std::move(built);
  return true;
}

int TXAes::decryptContainer(std::span<const std::uint8_t> container, const std::uint8_t* key,
                            std::vector<std::uint8_t>& plain) const {
  HeaderBlock header{};
  if (container.size() < kContainerHeaderSizeBytes ||
      !AESDecBlk(container.data(), header.data(), key) || !fillerIsIntact(header)) {
    return -1;
  }
  const std::int32_t plainLength = plainLengthOf(header);
  if (!lengthFitsContainer(plainLength, static_cast<std::int64_t>(container.size()))) {
    return -2;
  }
  const auto wanted = static_cast<std::size_t>(plainLength);
  const std::size_t dataBytes =
      std::min(roundUpToBlock(wanted), container.size() - kContainerHeaderSizeBytes);
  std::vector<std::uint8_t> deciphered(dataBytes);
  if (dataBytes > 0 &&
      !AESDecBuf(container.data() + kContainerHeaderSizeBytes, static_cast<unsigned>(dataBytes),
                 deciphered.data(), key, kContainerInitialChainBlock.data())) {
    return -1;
  }
  // Drops the filler: a length of 20 deciphers 32 bytes and keeps 20.
  deciphered.resize(std::min(dataBytes, wanted));
  plain = std::move(deciphered);
  // A length of 40 needs 48 data bytes, so a container holding only 32 yields those 32 bytes and
  // -3.
  return dataBytes < roundUpToBlock(wanted) ? -3 : 1;
}

}  // namespace servotune::crypto
