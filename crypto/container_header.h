#pragma once

// The 16-byte header of the AES file container, shared by the file and the in-memory
// operations: the plain length, then the filler that shows whether the key fits.

#include <array>
#include <cstddef>
#include <cstdint>

#include "crypto/aes_block.h"
#include "crypto/aes_container_format.h"

namespace servotune::crypto {

using HeaderBlock = std::array<std::uint8_t, kContainerHeaderSizeBytes>;

HeaderBlock headerPlainText(std::int32_t plainLength);
bool fillerIsIntact(const HeaderBlock& header);
std::int32_t plainLengthOf(const HeaderBlock& header);
// A negative length fits no container (taken as given it would pass as an empty success), nor
// does one longer than the container or a container of broken blocks.
bool lengthFitsContainer(std::int32_t plainLength, std::int64_t containerSize);

inline std::size_t roundUpToBlock(std::size_t length) {
  return (length + kAesBlockSizeBytes - 1) / kAesBlockSizeBytes * kAesBlockSizeBytes;
}

}  // namespace servotune::crypto
