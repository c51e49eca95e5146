/*
 * Works out how two parameter blocks differ. Each block is loaded into an offline editor of its
 * own, and the values the two editors show are compared key by key. Any differing bytes that
 * writing the changed keys would not reproduce are then listed byte by byte. compareWrittenBytes
 * cuts both blocks to what a write sends. plannedWriteChanges gives it the servo's block and the
 * block the editor plans to write. changedNames and changeLines render the result with fields
 * first, then bytes.
 */
#include "cli/block_changes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

#include "cli/editor_values.h"
#include "cli/file_session.h"
#include "core/core.h"
#include "device/program_state.h"
#include "params/parameter_codec.h"

namespace servotune::cli {

namespace {

using Block = std::array<std::uint8_t, device::kParameterBlockSize>;

// Returns a zero-filled block with the bytes at its start, so a shorter block (22 legacy bytes)
// reads as zeros past its end; a longer one throws.
Block padded(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > device::kParameterBlockSize)
    throw std::invalid_argument("parameter block longer than 95 bytes");
  Block block{};
  std::copy(bytes.begin(), bytes.end(), block.begin());
  return block;
}

std::string valueText(const nlohmann::ordered_json& value) {
  // Strings print without their JSON quotes; numbers and booleans print as their dump.
  return value.is_string() ? value.get<std::string>() : value.dump();
}

std::string hexByte(std::uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

}  // namespace

BlockChanges compareBlocks(device::ServoFamily family, std::span<const std::uint8_t> before,
                           std::span<const std::uint8_t> after) {
  // Only the shorter block's length is compared, and bytes past it in the longer block are
  // ignored. Equal prefixes return an empty result before any editor is built.
  const std::size_t length = std::min(before.size(), after.size());
  if (std::equal(before.begin(), before.begin() + length, after.begin()))
    return {};
  const Block old = padded(before.first(length));
  const Block now = padded(after.first(length));
  // An editor for each block, so that nothing one block left in it shows for the other.
  FileSession oldSession(family);
  oldSession.show(old);
  FileSession newSession(family);
  newSession.show(now);
  const auto oldValues = editorValues(oldSession.core().editor, family);
  const auto newValues = editorValues(newSession.core().editor, family);

  BlockChanges changes;
  // Both editors belong to the same family, so the "family" entry is equal on both sides and is
  // never listed as a change.
  for (const auto& [key, value] : oldValues.items()) {
    if (newValues[key] != value)
      changes.fields.push_back({key, value, newValues[key]});
  }
  // The bytes that the new values, written over the old block, set as they are now belong to
  // the changed fields (a copy of the travel, a limit word of the PPM range); the rest are
  // told byte by byte.
  Block rebuilt = old;
  // encode writes the new editor's values over a copy of the old block. It is skipped when no
  // field changed, so that every differing byte is then reported as a byte.
  if (!changes.fields.empty())
    newSession.core().codec.encode(family, rebuilt);
  for (std::size_t offset = 0; offset < length; ++offset) {
    // A byte is listed only when it differs and re-encoding did not reproduce it. Example: old
    // 0x10 and now 0x20; if rebuilt holds 0x20 the byte is covered by a field, and if it still
    // holds 0x10 the byte is listed.
    if (old[offset] != now[offset] && rebuilt[offset] != now[offset])
      changes.otherBytes.push_back({offset, old[offset], now[offset]});
  }
  return changes;
}

BlockChanges compareWrittenBytes(device::ServoFamily family, std::span<const std::uint8_t> before,
                                 std::span<const std::uint8_t> after) {
  // The min calls keep each span within its block when a block is shorter than what the family
  // writes.
  const std::size_t written = params::writtenBytes(family);
  return compareBlocks(family, before.first(std::min(written, before.size())),
                       after.first(std::min(written, after.size())));
}

std::optional<BlockChanges> plannedWriteChanges(core::Core& core) {
  Block servoBlock{};
  // planWrite works on a zeroed block and a copy of the working block, so the core's working block
  // is left as it is. A false return gives nullopt.
  auto planned = core.state.workingBlock;
  if (!core.parameters.planWrite(servoBlock, planned))
    return std::nullopt;
  return compareWrittenBytes(core.state.family, servoBlock, planned);
}

// Same order as changeLines: keys first, then "byte N" by ascending offset.
std::vector<std::string> changedNames(const BlockChanges& changes) {
  std::vector<std::string> names;
  for (const FieldChange& field : changes.fields)
    names.push_back(field.key);
  for (const ByteChange& byte : changes.otherBytes)
    names.push_back("byte " + std::to_string(byte.offset));
  return names;
}

std::string changeLines(const BlockChanges& changes) {
  std::string lines;
  for (const FieldChange& field : changes.fields)
    lines += field.key + ": " + valueText(field.before) + " -> " + valueText(field.after) + '\n';
  for (const ByteChange& byte : changes.otherBytes) {
    lines += "byte " + std::to_string(byte.offset) + ": " + hexByte(byte.before) + " -> " +
             hexByte(byte.after) + '\n';
  }
  return lines;
}

}  // namespace servotune::cli
