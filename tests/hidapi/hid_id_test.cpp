/*
 * Checks parseHidId on HID_ID-style values made of three colon-separated hex fields,
 * bus:vendor:product. The last two fields become the vendor and product ids; digits may be upper
 * or lower case, and leading zeros are optional.
 */
#include "device/hidapi/hid_id.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace servotune::device {
namespace {

struct HidIdCase {
  std::string_view value;
  std::optional<HidIds> expected;
};

TEST(HidIdTest, ReadsVendorAndProductOrRejectsTheValue) {
  // Rejected inputs: the wrong number of fields, an empty field, a value above 16 bits, a "0x"
  // prefix or a sign, a non-hex digit, a trailing space, and a field too large to hold.
  const HidIdCase cases[] = {
      {"0003:00000471:000013AA", HidIds{0x0471, 0x13AA}},
      {"0003:00000471:000013aa", HidIds{0x0471, 0x13AA}},
      {"0005:0000FFFF:00000000", HidIds{0xFFFF, 0x0000}},
      {"3:471:13AA", HidIds{0x0471, 0x13AA}},
      {"", std::nullopt},
      {"0003:00000471", std::nullopt},
      {"0003:00000471:000013AA:0001", std::nullopt},
      {"0003:00000471:", std::nullopt},
      {"0003::000013AA", std::nullopt},
      {"0003:00010471:000013AA", std::nullopt},
      {"0003:00000471:000113AA", std::nullopt},
      {"0003:0x0471:000013AA", std::nullopt},
      {"0003:-0000471:000013AA", std::nullopt},
      {"0003:00000471:000013AG", std::nullopt},
      {"0003:00000471:000013AA ", std::nullopt},
      {"0003:00000471:1000000000000000", std::nullopt},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value);
    const auto ids = parseHidId(value);
    ASSERT_EQ(ids.has_value(), expected.has_value());
    if (expected) {
      EXPECT_EQ(ids->vendorId, expected->vendorId);
      EXPECT_EQ(ids->productId, expected->productId);
    }
  }
}

}  // namespace
}  // namespace servotune::device
