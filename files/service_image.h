#pragma once

// Service mode: a servo's raw values as an enciphered image file, and back. The export saves
// what a Read obtained; the import checks a whole image against the attached servo before
// anything changes.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "crypto/xaes.h"
#include "device/program_state.h"
#include "files/service_image_format.h"
#include "form/host.h"
#include "form/main_form.h"

namespace servotune::files {

using ImageKey = std::array<std::uint8_t, 16>;
using ImageBytes = std::array<std::uint8_t, kImageBytes>;

// The text, zero-filled to the image size and enciphered; nothing when the cipher fails.
std::optional<ImageBytes> sealImage(const crypto::TXAes& cipher, const ImageKey& key,
                                    std::string_view text);
// The deciphered text up to its first zero byte.
std::string unsealImage(const crypto::TXAes& cipher, const ImageKey& key, const ImageBytes& image);

class ServiceImage {
 public:
  ServiceImage(const device::ProgramState& state, form::MainForm& form, form::Host& host,
               const crypto::TXAes& cipher, const ImageKey& key)
      : state_(state), form_(form), host_(host), cipher_(cipher), key_(key) {}

  // Seals the values under the current servo's name, then asks where to save them unless a file
  // is given; logs nothing. False when the dialog was cancelled. A file that cannot be written
  // raises the toolkit's error and keeps the old one.
  bool exportValues(std::span<const std::uint8_t> values, const form::GivenFile& file = {});
  // Asks for an image unless one is given and, once it is wholly correct for the attached servo,
  // copies its values to the start of block. False, with the refusal logged, when cancelled or
  // refused.
  bool importInto(std::span<std::uint8_t> block, const form::GivenFile& file = {});

 private:
  const device::ProgramState& state_;
  form::MainForm& form_;
  form::Host& host_;
  const crypto::TXAes& cipher_;
  const ImageKey& key_;
};

}  // namespace servotune::files
