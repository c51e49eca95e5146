// The AES file container: any bytes given as a container are refused or deciphered without a
// crash, and any bytes enciphered come back unchanged.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "crypto/xaes.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_folder.h"

namespace {

using namespace servotune;

// The checks need only that encryption and decryption use the same 16 bytes.
constexpr std::uint8_t kKey[16] = {0x2B, 0x7E, 0x15, 0x16, 0x28, 0xAE, 0xD2, 0xA6,
                                   0xAB, 0xF7, 0x15, 0x88, 0x09, 0xCF, 0x4F, 0x3C};

std::vector<std::uint8_t> contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& folder = fuzz::scratchFolder();
  const auto input = folder / "input";
  const auto container = folder / "container";
  const auto output = folder / "output";
  fuzz::writeFile(input, data, size);
  crypto::TXAes aes;

  // Removing the old output lets the existence check below see only what this decryption wrote.
  std::filesystem::remove(output);
  const int result = aes.AESDecFile(input.c_str(), output.c_str(), kKey);
  // Decryption answers with a code from -3 to 1, and only 1 or -3 may leave an output file behind.
  FUZZ_CHECK(result >= -3 && result <= 1);
  FUZZ_CHECK(result == 1 || result == -3 || !std::filesystem::exists(output));

  FUZZ_CHECK(aes.AESEncFile(input.c_str(), container.c_str(), kKey));
  // The container is one 16-byte block plus the input padded up to whole 16-byte blocks: 20 bytes
  // give 16 + 32 = 48, and 0 bytes give 16.
  FUZZ_CHECK(std::filesystem::file_size(container) == 16 + (size + 15) / 16 * 16);
  FUZZ_CHECK(aes.AESDecFile(container.c_str(), output.c_str(), kKey) == 1);
  FUZZ_CHECK(contents(output) == std::vector<std::uint8_t>(data, data + size));
  return 0;
}
