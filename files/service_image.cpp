#include "files/service_image.h"

#include <algorithm>

#include "fileio/regular_file.h"
#include "fileio/replacing_file.h"
#include "fileio/utf8_path.h"
#include "files/dialog_filters.h"
#include "files/service_image_text.h"
#include "form/framework_error.h"
#include "params/parameter_codec.h"

namespace servotune::files {

std::optional<ImageBytes> sealImage(const crypto::TXAes& cipher, const ImageKey& key,
                                    std::string_view text) {
  ImageBytes plain{};
  // The text always ends before the buffer does, so a zero byte tells where it stops.
  std::copy_n(text.begin(), std::min(text.size(), plain.size() - 1), plain.begin());
  ImageBytes sealed{};
  if (!cipher.AESEncBuf(plain.data(), kImageBytes, sealed.data(), key.data(), kImageIv.data()))
    return std::nullopt;
  return sealed;
}

std::string unsealImage(const crypto::TXAes& cipher, const ImageKey& key, const ImageBytes& image) {
  ImageBytes plain{};
  // A buffer that does not decipher stays zero: an empty text, which no marker starts.
  cipher.AESDecBuf(image.data(), kImageBytes, plain.data(), key.data(), kImageIv.data());
  const auto end = std::find(plain.begin(), plain.end(), 0);
  return std::string(plain.begin(), end);
}

bool ServiceImage::exportValues(std::span<const std::uint8_t> values, const form::GivenFile& file) {
  // Sealed before the dialog opens: the image holds the servo that was read, not one a poll
  // tick may have attached meanwhile.
  const std::optional<ImageBytes> image =
      sealImage(cipher_, key_, imageText(state_.servoName, values));
  if (!image)
    throw form::FrameworkError("Cannot encipher the service image");
  const auto path = form::fileToSave(host_, file, kSaveDialogFilter, kImageSaveFilterIndex);
  if (!path)
    return false;
  fileio::ReplacingFile saved(fileio::pathFromUtf8(*path));
  if (!saved.isOpen())
    throw form::FrameworkError("Cannot create file " + *path + ": " + saved.error());
  if (!saved.write(*image) || !saved.commit())
    throw form::FrameworkError("Cannot write file " + *path + ": " + saved.error());
  return true;
}

bool ServiceImage::importInto(std::span<std::uint8_t> block, const form::GivenFile& file) {
  const auto path = form::fileToOpen(host_, file, kOpenDialogFilter, kImageOpenFilterIndex);
  if (!path)
    return false;
  std::string reason;
  const auto content =
      fileio::readRegularFile(fileio::pathFromUtf8(*path), kImageFileMaxBytes, reason);
  if (!content)
    throw form::FrameworkError("Cannot open file " + *path);
  if (content->longer)
    return false;
  ImageBytes image{};
  std::copy_n(content->bytes.begin(), std::min(content->bytes.size(), image.size()), image.begin());
  // The servo may have changed while the dialog was open: check against the one there now.
  const std::size_t maxValues = std::min(block.size(), params::blockBytes(state_.family));
  const ParsedImage parsed =
      parseImageText(unsealImage(cipher_, key_, image), state_.servoName, maxValues);
  if (parsed.check == ImageCheck::NotAnImage) {
    form_.log.append("Error 701:Can't Open config file!");
    return false;
  }
  if (parsed.check == ImageCheck::Incorrect) {
    form_.log.append("Error 702:Incorrect config file!");
    return false;
  }
  std::copy(parsed.values.begin(), parsed.values.end(), block.begin());
  return true;
}

}  // namespace servotune::files
