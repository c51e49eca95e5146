/*
 * Tests encryptToContainer and decryptContainer, which work on memory instead of files. The built
 * container must equal byte for byte what AESEncFile writes for the same plain text.
 * decryptContainer must return the same codes as AESDecFile, leaving its output untouched on -1
 * and -2, but holding the whole decrypted blocks on -3.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "crypto/xaes.h"
#include "tests/crypto/test_bytes.h"

namespace servotune::crypto {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

const Bytes kKey = test::fromHex("00112233445566778899aabbccddeeff");

// The container AESEncFile writes for plain.
Bytes fileContainer(const TXAes& aes, const Bytes& plain) {
  // The folder is named by process id and removed before returning, so each call starts empty.
  const fs::path dir =
      fs::temp_directory_path() / ("servotune-memory-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "plain", std::ios::binary)
      .write(reinterpret_cast<const char*>(plain.data()),
             static_cast<std::streamsize>(plain.size()));
  EXPECT_TRUE(aes.AESEncFile((dir / "plain").string().c_str(), (dir / "container").string().c_str(),
                             kKey.data()));
  Bytes container;
  {
    std::ifstream in(dir / "container", std::ios::binary);
    container.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Windows removes no file that is still open.
  fs::remove_all(dir);
  return container;
}

TEST(AesMemory, BuildsTheSameContainerAsTheFileOperationAndReadsItBack) {
  TXAes aes;
  for (std::size_t length : {0, 1, 16, 17, 1000}) {
    SCOPED_TRACE(length);
    const Bytes plain = test::varied(length);
    Bytes container;
    ASSERT_TRUE(aes.encryptToContainer(plain, kKey.data(), container));
    EXPECT_EQ(container, fileContainer(aes, plain));
    // The output starts non-empty, so decryptContainer must replace its contents rather than
    // append to them.
    Bytes back{7};
    EXPECT_EQ(aes.decryptContainer(container, kKey.data(), back), 1);
    EXPECT_EQ(back, plain);
  }
}

TEST(AesMemory, RefusesWhatTheFileOperationRefuses) {
  TXAes aes;
  Bytes container;
  ASSERT_TRUE(aes.encryptToContainer(test::varied(100), kKey.data(), container));
  // The 100-byte plain text makes a 128-byte container. Dropping one byte breaks whole blocks, and
  // keeping 96 bytes falls below the plain length, so both give -2.
  const struct {
    const char* what;
    Bytes source;
    Bytes key;
    int result;
  } cases[] = {
      {"wrong key", container, test::fromHex("ffeeddccbbaa99887766554433221100"), -1},
      {"shorter than a header", Bytes{1, 2, 3}, kKey, -1},
      {"foreign bytes", test::varied(64), kKey, -1},
      {"not whole blocks", Bytes(container.begin(), container.end() - 1), kKey, -2},
      {"shorter than the plain length", Bytes(container.begin(), container.begin() + 96), kKey, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes plain{9, 9};
    EXPECT_EQ(aes.decryptContainer(c.source, c.key.data(), plain), c.result);
    // The output keeps its old bytes whenever the call refuses.
    EXPECT_EQ(plain, (Bytes{9, 9}));
  }
}

TEST(AesMemory, ContainerEndingEarlyKeepsItsWholeBlocks) {
  TXAes aes;
  const Bytes plain = test::varied(100);
  Bytes container;
  ASSERT_TRUE(aes.encryptToContainer(plain, kKey.data(), container));
  // Keeping 112 bytes leaves the header and six data blocks, so 96 bytes come back with -3.
  container.resize(112);
  Bytes back;
  EXPECT_EQ(aes.decryptContainer(container, kKey.data(), back), -3);
  EXPECT_EQ(back, Bytes(plain.begin(), plain.begin() + 96));
}

}  // namespace
}  // namespace servotune::crypto
