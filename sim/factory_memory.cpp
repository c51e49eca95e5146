#include "sim/factory_memory.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "device/program_state.h"

namespace servotune::sim {
namespace {

using Block = std::vector<std::uint8_t>;

void putWord(Block& block, std::size_t offset, std::uint16_t value) {
  block[offset] = static_cast<std::uint8_t>(value >> 8);
  block[offset + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

void putName(std::uint8_t* at, std::string_view name) {
  std::copy(name.begin(), name.end(), at);
}

void putDate(Block& block, std::uint8_t day, std::uint8_t month, std::uint8_t yearSince2000) {
  block[device::kBlockDayByte] = day;
  block[device::kBlockMonthByte] = month;
  block[device::kBlockYearByte] = yearSince2000;
}

// A 95-byte block as a type-3 servo keeps it: 500..2500 us input, travel 180, neutral 0,
// damping 300 in all four sets, sensitivity 1, PWM power 200 (set 4 twenty lower), soft
// start and overload protection on (60 % after 2.04 s, 40 % after 4.08 s, 20 % after 6.12 s).
Block type3Block() {
  Block block(device::kParameterBlockSize, 0);
  putWord(block, 0, 0x3BD0);  // upper pulse limit
  putWord(block, 2, 0x0BF6);  // lower pulse limit
  block[4] = 180;             // travel and its copy
  block[5] = 180;
  block[6] = 128;  // neutral + 128
  const std::array<std::uint8_t, 3> tuning{0x00, 0x64, 0x0A};
  std::copy(tuning.begin(), tuning.end(), block.begin() + 7);
  putWord(block, 10, 300);  // damping, set 1
  block[12] = 0x20;         // sensitivity + 1 in the high nibble
  block[13] = 0x05;
  block[14] = 0x0F;
  block[15] = 180;  // PWM power, set 4
  block[16] = 0x32;
  block[17] = 200;  // PWM power, sets 3, 1, 2
  block[18] = 200;
  block[19] = 200;
  const std::array<std::uint8_t, 17> controlLoop{0x1E, 0x14, 0x0A, 0x05, 0x03, 0x64,
                                                 0x50, 0x3C, 0x28, 0x14, 0x00, 0x00,
                                                 0x02, 0x01, 0x00, 0x08, 0x10};
  std::copy(controlLoop.begin(), controlLoop.end(), block.begin() + 20);
  block[37] = 0x90;         // flags: soft start, overload protection, release on signal loss
  putWord(block, 39, 300);  // damping, sets 2, 3, 4
  putWord(block, 41, 300);
  putWord(block, 43, 300);
  putDate(block, 15, 6, 21);
  block[52] = 0x01;
  const std::array<std::uint8_t, 6> overload{153, 20, 102, 40, 51, 60};
  std::copy(overload.begin(), overload.end(), block.begin() + 53);
  putName(&block[device::kBlockNameOffset], "ST-3015*");
  const std::array<std::uint8_t, 4> serial{0x21, 0x06, 0x15, 0x01};
  std::copy(serial.begin(), serial.end(), block.begin() + 72);
  return block;
}

// The type-4 servo shares the layout; its editor shows PWM power 220, no inversion and a
// protection time of 3.0 s.
Block type4Block() {
  Block block = type3Block();
  block[18] = 220;
  block[37] = 0x00;
  block[54] = 30;
  putDate(block, 10, 3, 22);
  putName(&block[device::kBlockNameOffset], "ST-4020*");
  return block;
}

Block type2Block() {
  Block block = type3Block();
  putDate(block, 20, 11, 19);
  putName(&block[device::kBlockNameOffset], "ST-2010*");
  return block;
}

// The legacy servo's 22 bytes at 0x55A7: damping 40, sensitivity code 28, neutral 0,
// PWM power 200, travel 200, soft start on, overload levels 60/40/20 % after 2.0/4.0/6.0 s.
Block legacyBlock() {
  return {0x5A, 40,  28, 0x01, 240, 47, 200, 0x00, 200,  200,  10,
          0x00, 153, 26, 102,  52,  51, 78,  0x03, 0x00, 0x00, 0x3C};
}

// Name, manufacture date 2021/3/15 packed as year-2000:7 month:4 day:5, firmware 1.7.
std::array<std::uint8_t, device::kLegacyInfoBytes> legacyInformation() {
  std::array<std::uint8_t, device::kLegacyInfoBytes> info{};
  putName(info.data(), "ST-1008*");
  info[device::kLegacyInfoDateByte] = 0x2A;
  info[device::kLegacyInfoDateByte + 1] = 0x6F;
  info[device::kLegacyInfoVersionByte] = 1;
  info[device::kLegacyInfoVersionByte + 1] = 7;
  return info;
}

}  // namespace

FactoryMemory factoryMemory(device::ServoFamily family) {
  using device::ServoFamily;
  switch (family) {
    case ServoFamily::Type3:
      return {{1, 1, 5}, type3Block(), {}};
    case ServoFamily::Type4:
      return {{1, 1, 3}, type4Block(), {}};
    case ServoFamily::Type2:
      return {{2, 1, 0}, type2Block(), {}};
    case ServoFamily::Legacy:
      // Byte 7 must not be 1: the poll reads a legacy servo's information only then.
      return {{1, 0, 0}, legacyBlock(), legacyInformation()};
    case ServoFamily::None:
      break;
  }
  throw std::invalid_argument("a virtual servo needs a family");
}

}  // namespace servotune::sim
