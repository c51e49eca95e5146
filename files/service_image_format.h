#pragma once

// The service image: a CR LF text (marker, format number, servo name, value count, one hex
// value per line), zero-filled to 512 bytes and enciphered as one AES-128 CBC buffer.

#include <array>
#include <cstddef>
#include <cstdint>

namespace servotune::files {

// Tells an image that deciphered with the right key from anything else.
constexpr const char* kImageMarker = "SRVIMG";
constexpr int kImageFormat = 1;
constexpr const char* kImageLineEnd = "\r\n";

constexpr std::size_t kImageBytes = 512;
// A longer file is no image at all; a shorter one reads as if zero-filled.
constexpr std::size_t kImageFileMaxBytes = 1024;

constexpr std::array<std::uint8_t, 16> kImageIv = {0x5D, 0x18, 0xA3, 0x6F, 0x02, 0xC7, 0x94, 0x3E,
                                                   0xB1, 0x4A, 0x79, 0xE5, 0x20, 0x8D, 0xF6, 0x13};

// The dialogs' entries that an export and an import preselect (*.svc).
constexpr int kImageSaveFilterIndex = 2;
constexpr int kImageOpenFilterIndex = 3;

}  // namespace servotune::files
