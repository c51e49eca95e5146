#pragma once

// The servo's information as the window shows it: name, manufacture date, firmware version.

#include <cstdint>
#include <string>

namespace servotune::device {

// Servo information inside the 95-byte block of a type-3 or type-4 servo.
constexpr std::size_t kBlockDayByte = 48;
constexpr std::size_t kBlockMonthByte = 49;
constexpr std::size_t kBlockYearByte = 50;
constexpr std::size_t kBlockNameOffset = 64;
constexpr std::size_t kNameBytes = 8;

// The legacy servo's information block.
constexpr std::uint16_t kLegacyInfoAddress = 0x55AA;
constexpr std::uint16_t kLegacyInfoBytes = 13;
constexpr std::size_t kLegacyInfoDateByte = 8;
constexpr std::size_t kLegacyInfoVersionByte = 10;

constexpr int kYearBase = 2000;

struct ManufactureDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// Eight name bytes: "*" stands for a blank and a zero byte ends the name early.
std::string servoNameFrom(const std::uint8_t* nameBytes);
// "V010105" from the identification reply's version bytes 6, 7, 8.
std::string versionText(std::uint8_t major, std::uint8_t minor, std::uint8_t patch);
// "V0107" from the legacy information block's two version numbers.
std::string legacyVersionText(std::uint8_t major, std::uint8_t minor);
// "2021/3/15": no leading zeros.
std::string dateText(const ManufactureDate& date);

ManufactureDate blockManufactureDate(const std::uint8_t* block);
// 16 bits, high byte first: year-2000 in bits 15-9, month in 8-5, day in 4-0.
ManufactureDate unpackLegacyDate(std::uint8_t high, std::uint8_t low);
// Made on 1 May 2020 or later; a date that is no calendar date does not count.
bool madeOnOrAfterProductionChange(const ManufactureDate& date);

}  // namespace servotune::device
