/*
 * Builds and reads the container's 16-byte header. headerPlainText writes the plain length
 * little-endian at its offset and fills the filler bytes. plainLengthOf reads that length back,
 * fillerIsIntact checks the filler after deciphering, and lengthFitsContainer checks the recovered
 * length against the container's size.
 */
#include "crypto/container_header.h"

#include <algorithm>

namespace servotune::crypto {

HeaderBlock headerPlainText(std::int32_t plainLength) {
  HeaderBlock header{};
  // Negative lengths pass through the same bits: -1 is stored as 0xFFFFFFFF, and plainLengthOf
  // gives -1 back.
  const auto length = static_cast<std::uint32_t>(plainLength);
  for (std::size_t i = 0; i < kContainerLengthSizeBytes; ++i) {
    // Least significant byte first: a length of 0x0102 writes 0x02, then 0x01, then zeros.
    header[kContainerLengthOffsetBytes + i] = static_cast<std::uint8_t>(length >> (8 * i));
  }
  std::fill_n(header.begin() + kContainerFillerOffsetBytes, kContainerFillerSizeBytes,
              kContainerFillerByte);
  return header;
}

bool fillerIsIntact(const HeaderBlock& header) {
  // Only the first kContainerFillerCheckedBytes bytes of the filler are compared.
  return std::all_of(header.begin() + kContainerFillerOffsetBytes,
                     header.begin() + kContainerFillerOffsetBytes + kContainerFillerCheckedBytes,
                     [](std::uint8_t byte) { return byte == kContainerFillerByte; });
}

std::int32_t plainLengthOf(const HeaderBlock& header) {
  std::uint32_t length = 0;
  for (std::size_t i = 0; i < kContainerLengthSizeBytes; ++i) {
    length |= std::uint32_t{header[kContainerLengthOffsetBytes + i]} << (8 * i);
  }
  return static_cast<std::int32_t>(length);
}

bool lengthFitsContainer(std::int32_t plainLength, std::int64_t containerSize) {
  // For example, 20 plain bytes fit a 32-byte container but not a 16-byte one, and no 33-byte
  // container passes.
  return plainLength >= 0 && containerSize >= plainLength &&
         containerSize % static_cast<std::int64_t>(kAesBlockSizeBytes) == 0;
}

}  // namespace servotune::crypto
