/*
 * Holds TXAes's key-length setting and routes its error messages to the caller's handler or,
 * without one, to stderr.
 */
#include "crypto/xaes.h"

#include <iostream>

#include "crypto/aes_block.h"

namespace servotune::crypto {
namespace {

constexpr char kKeyLengthErrorCaption[] = "Error";
// "The key length can only be 16, 24 or 32."
constexpr char kKeyLengthErrorText[] = "密钥长度只能为16，24，32";

}  // namespace

void TXAes::SetKeyLen(int length) {
  // The sign is checked first because casting -1 to unsigned would give a huge length.
  if (length < 0 || !isAesKeyLength(static_cast<unsigned>(length))) {
    reportError(kKeyLengthErrorCaption, kKeyLengthErrorText);
    return;
  }
  keyLen_ = length;
}

void TXAes::reportError(const std::string& caption, const std::string& text) const {
  if (onError) {
    onError(caption, text);
  } else {
    std::cerr << caption << ": " << text << '\n';
  }
}

}  // namespace servotune::crypto
