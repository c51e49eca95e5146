#pragma once

// How two parameter blocks of one family differ, in the keys that show and set use, and in
// the bytes that no key shows.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/servo_family.h"

namespace servotune::core {
class Core;
}

namespace servotune::cli {

struct FieldChange {
  std::string key;
  nlohmann::ordered_json before;
  nlohmann::ordered_json after;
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
// What writing the editor's values would change on the identified servo; nothing when the
// servo's block cannot be read.
std::optional<BlockChanges> plannedWriteChanges(core::Core& core);

// The keys that changed, then "byte N" for each other byte.
std::vector<std::string> changedNames(const BlockChanges& changes);
// One line per change: "travel: 180 -> 120", "byte 90: 0x00 -> 0x12".
std::string changeLines(const BlockChanges& changes);

}  // namespace servotune::cli
