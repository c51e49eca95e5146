/*
 * Tests AESEncFile and AESDecFile and the container they share. A container is one encrypted
 * 16-byte header, holding the plain length as four bytes (low byte first) and then filler,
 * followed by the plain text zero-padded to whole blocks and CBC-encrypted from a fixed chain
 * block. The fixture gives each test its own folder and helpers that write a source and run one
 * call. AESDecFile's codes are pinned: 1 is success, 0 a file that cannot be opened, -1 a bad
 * header, -2 a size error, and -3 an early end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "crypto/aes_container_format.h"
#include "crypto/xaes.h"
#include "tests/crypto/test_bytes.h"
#include "tests/support/special_files.h"

namespace servotune::crypto {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

const Bytes kKey = test::fromHex("00112233445566778899aabbccddeeff");

std::size_t containerSize(std::size_t plainLength) {
  // Header plus the plain text rounded up to whole blocks: 17 bytes give 16 + 32 = 48, and 0 bytes
  // give a header-only 16.
  return 16 + (plainLength + 15) / 16 * 16;
}

class AesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the process id and the test name so that concurrent runs do not share
    // files.
    dir_ = fs::temp_directory_path() /
           ("servotune-crypto-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  static void write(const std::string& file, const Bytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  static Bytes read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Writes plain to "plain" and its container to "container".
  Bytes encrypt(const Bytes& plain) {
    write(path("plain"), plain);
    EXPECT_TRUE(aes_.AESEncFile(path("plain").c_str(), path("container").c_str(), kKey.data()));
    return read(path("container"));
  }

  // Writes the container to "container" and decrypts it into "out", returning AESDecFile's code.
  int decrypt(const Bytes& container, const Bytes& key = kKey) {
    write(path("container"), container);
    return aes_.AESDecFile(path("container").c_str(), path("out").c_str(), key.data());
  }

  TXAes aes_;
  fs::path dir_;
};

TEST_F(AesFile, RoundTripsAroundBlockAndChunkBoundaries) {
  for (int keyLength : {16, 32}) {
    aes_.SetKeyLen(keyLength);
    // Lengths sit around 16-byte blocks and 65536, and 0 gives a header-only container.
    for (std::size_t length : {0, 1, 15, 16, 17, 33, 65535, 65536, 65537, 200003}) {
      SCOPED_TRACE(::testing::Message() << keyLength << "-byte key, " << length << " bytes");
      const Bytes plain = test::varied(length);
      const Bytes container = encrypt(plain);
      EXPECT_EQ(container.size(), containerSize(length));
      // Encryption must leave the source file unchanged.
      EXPECT_EQ(read(path("plain")), plain);
      EXPECT_EQ(decrypt(container), 1);
      EXPECT_EQ(read(path("out")), plain);
    }
  }
}

TEST_F(AesFile, ContainerIsALengthHeaderThenZeroFilledCbcFromTheFixedChain) {
  const Bytes plain = test::varied(17);
  const Bytes container = encrypt(plain);
  ASSERT_EQ(container.size(), 48u);

  Bytes header(16);
  ASSERT_TRUE(aes_.AESDecBlk(container.data(), header.data(), kKey.data()));
  // The header holds the length 17 in its first four bytes, low byte first, followed by filler.
  Bytes expectedHeader = {17, 0, 0, 0};
  expectedHeader.resize(16, kContainerFillerByte);
  EXPECT_EQ(header, expectedHeader);

  // The chain starts from the container's fixed block, since the file calls take no IV.
  Bytes chain(kContainerInitialChainBlock.begin(), kContainerInitialChainBlock.end());
  Bytes padded = plain;
  padded.resize(32, 0);
  Bytes expectedData;
  for (std::size_t at = 0; at < 32; at += 16) {
    for (std::size_t i = 0; i < 16; ++i) {
      chain[i] ^= padded[at + i];
    }
    Bytes block(16);
    ASSERT_TRUE(aes_.AESEncBlk(chain.data(), block.data(), kKey.data()));
    expectedData.insert(expectedData.end(), block.begin(), block.end());
    chain = block;
  }
  EXPECT_EQ(Bytes(container.begin() + 16, container.end()), expectedData);
}

TEST_F(AesFile, WrongKeyOrForeignFileIsRefusedAndTheOldTargetKept) {
  const Bytes container = encrypt(test::varied(100));
  const struct {
    const char* what;
    Bytes source;
    Bytes key;
  } cases[] = {
      {"wrong key", container, test::fromHex("ffeeddccbbaa99887766554433221100")},
      {"shorter than a header", Bytes{1, 2, 3, 4, 5}, kKey},
      {"empty file", Bytes{}, kKey},
      {"foreign bytes", test::varied(64), kKey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The target is pre-filled so that each refusal can be shown to leave it as it was.
    write(path("out"), Bytes{9, 9, 9});
    // An empty file and one shorter than a header give -1 just like a wrong key.
    EXPECT_EQ(decrypt(c.source, c.key), -1);
    EXPECT_EQ(read(path("out")), (Bytes{9, 9, 9}));
  }
}

TEST_F(AesFile, ShortenedContainerGivesSizeErrorOrEndsEarlyKeepingWholeBlocks) {
  // Kept sizes count the header. For example, 100 plain bytes make a 128-byte container; keeping
  // 96 (below 100) gives -2, while keeping 112 gives -3 with six data blocks, 96 bytes, written.
  const struct {
    std::size_t plainLength;
    std::size_t keptBytes;  // of the container
    int result;
    std::size_t writtenBytes;
  } cases[] = {
      {17, 47, -2, 0},            // not a multiple of 16: no target appears
      {100, 96, -2, 0},           // below the plain length: no target appears
      {17, 32, -3, 16},           // one whole data block left
      {100, 112, -3, 96},         // the last block cut off
      {65540, 65552, -3, 65536},  // cut right at a chunk's end
      {65556, 65568, -3, 65552},  // cut inside the second chunk
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.plainLength << " bytes cut to " << c.keptBytes);
    const Bytes plain = test::varied(c.plainLength);
    Bytes container = encrypt(plain);
    container.resize(c.keptBytes);
    EXPECT_EQ(decrypt(container), c.result);
    // Reading an absent target yields no bytes, so a written size of 0 also covers the rows where
    // no target appears.
    EXPECT_EQ(read(path("out")), Bytes(plain.begin(), plain.begin() + c.writtenBytes));
  }
}

TEST_F(AesFile, NegativeLengthInTheHeaderIsASizeError) {
  Bytes header = {0xFB, 0xFF, 0xFF, 0xFF};  // -5
  header.resize(16, kContainerFillerByte);
  Bytes container(16);
  ASSERT_TRUE(aes_.AESEncBlk(header.data(), container.data(), kKey.data()));
  // One zero data block makes the size whole blocks, so only the negative length can be the error.
  container.resize(32, 0);
  EXPECT_EQ(decrypt(container), -2);
  EXPECT_FALSE(fs::exists(path("out")));
}

TEST_F(AesFile, FilesThatCannotBeOpenedAreReportedAndNoTargetAppears) {
  const std::string missing = path("missing");
  const std::string nowhere = path("no-such-dir/out");
  write(path("plain"), test::varied(20));

  // With a missing source, encryption returns false, decryption returns 0, and no target is
  // created.
  EXPECT_FALSE(aes_.AESEncFile(missing.c_str(), path("out").c_str(), kKey.data()));
  EXPECT_EQ(aes_.AESDecFile(missing.c_str(), path("out").c_str(), kKey.data()), 0);
  EXPECT_FALSE(fs::exists(path("out")));
  // A target inside a folder that does not exist cannot be opened by either call.
  EXPECT_FALSE(aes_.AESEncFile(path("plain").c_str(), nowhere.c_str(), kKey.data()));
  EXPECT_EQ(aes_.AESDecFile(path("plain").c_str(), nowhere.c_str(), kKey.data()), 0);
}

TEST_F(AesFile, SourceAndTargetNamingOneFileAreRefusedAndTheFileKept) {
  const Bytes container = encrypt(test::varied(40));
  // The same file is reached through a differently spelled path, so the refusal must compare the
  // files themselves rather than the strings.
  const std::string same = dir_.string() + "/./container";
  EXPECT_FALSE(aes_.AESEncFile(path("container").c_str(), same.c_str(), kKey.data()));
  EXPECT_EQ(aes_.AESDecFile(path("container").c_str(), same.c_str(), kKey.data()), 0);
  EXPECT_EQ(read(path("container")), container);
}

TEST_F(AesFile, FifoSourceIsRefusedWithoutBlocking) {
  // A FIFO source must be refused rather than read, and no target may appear.
  ASSERT_TRUE(testing::makeFifo(path("fifo")));
  EXPECT_EQ(aes_.AESDecFile(path("fifo").c_str(), path("out").c_str(), kKey.data()), 0);
  EXPECT_FALSE(aes_.AESEncFile(path("fifo").c_str(), path("out").c_str(), kKey.data()));
  EXPECT_FALSE(fs::exists(path("out")));
}

TEST_F(AesFile, SourceTooLargeForTheLengthFieldIsRefusedBeforeTheTargetIsCreated) {
  write(path("huge"), Bytes{});
  // Two to the 31 bytes is one more than the largest positive value the signed four-byte length
  // field holds.
  fs::resize_file(path("huge"), std::uintmax_t{1} << 31);  // sparse: no disk space taken
  EXPECT_FALSE(aes_.AESEncFile(path("huge").c_str(), path("out").c_str(), kKey.data()));
  EXPECT_FALSE(fs::exists(path("out")));
}

TEST_F(AesFile, FileSizeIsMeasuredWithoutMovingThePosition) {
  write(path("plain"), test::varied(1000));
  std::FILE* file = std::fopen(path("plain").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  ASSERT_EQ(std::fseek(file, 123, SEEK_SET), 0);
  // GetFileSize must report the whole size and put the position back at 123.
  EXPECT_EQ(TXAes::GetFileSize(file), 1000);
  EXPECT_EQ(std::ftell(file), 123);
  std::fclose(file);
}

}  // namespace
}  // namespace servotune::crypto
