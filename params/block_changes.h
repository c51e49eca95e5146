#pragma once

// How two parameter blocks of one family differ: in the keys that name the editor's values, and
// in the bytes that no key shows. What a write would change, and what verify finds.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "device/servo_family.h"
#include "params/parameter_keys.h"

namespace servotune::params {

struct FieldChange {
  std::string key;
  ParameterValue before;
  ParameterValue after;
};

struct ByteChange {
  std::size_t offset;
  std::uint8_t before;
  std::uint8_t after;
};

struct BlockChanges {
  std::vector<FieldChange> fields;     // the keys whose values differ, in the family's order
  std::vector<ByteChange> otherBytes;  // differing bytes that the changed keys do not set

  bool empty() const { return fields.empty() && otherBytes.empty(); }
};

// Compares the blocks byte for byte over the shorter one's length, each shown in an editor of
// its own. At most 95 bytes.
BlockChanges compareBlocks(device::ServoFamily family, std::span<const std::uint8_t> before,
                           std::span<const std::uint8_t> after);
// compareBlocks over the bytes that a write to a servo of this family sends.
BlockChanges compareWrittenBytes(device::ServoFamily family, std::span<const std::uint8_t> before,
                                 std::span<const std::uint8_t> after);

// The keys that changed, then "byte N" for each other byte.
std::vector<std::string> changedNames(const BlockChanges& changes);

}  // namespace servotune::params
