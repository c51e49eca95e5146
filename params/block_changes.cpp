#include "params/block_changes.h"

#include <algorithm>
#include <array>

#include "device/program_state.h"
#include "params/detached_editor.h"
#include "params/parameter_codec.h"

namespace servotune::params {

BlockChanges compareBlocks(device::ServoFamily family, std::span<const std::uint8_t> before,
                           std::span<const std::uint8_t> after) {
  const std::size_t length = std::min(before.size(), after.size());
  if (std::equal(before.begin(), before.begin() + length, after.begin()))
    return {};
  // An editor for each block, so that nothing one block left in it shows for the other.
  DetachedEditor oldEditor(family);
  oldEditor.show(before.first(length));
  DetachedEditor newEditor(family);
  newEditor.show(after.first(length));
  const std::vector<NamedValue> oldValues = parameterValues(oldEditor.editor, family);
  const std::vector<NamedValue> newValues = parameterValues(newEditor.editor, family);

  BlockChanges changes;
  for (std::size_t i = 0; i < oldValues.size(); ++i) {
    if (newValues[i].value != oldValues[i].value)
      changes.fields.push_back({oldValues[i].key, oldValues[i].value, newValues[i].value});
  }
  // The bytes that the new values, written over the old block, set as they are now belong to
  // the changed fields (a copy of the travel, a limit word of the PPM range); the rest are
  // told byte by byte.
  std::array<std::uint8_t, device::kParameterBlockSize> old{};
  std::copy_n(before.begin(), length, old.begin());
  auto rebuilt = old;
  if (!changes.fields.empty())
    newEditor.encode(rebuilt);
  for (std::size_t offset = 0; offset < length; ++offset) {
    if (before[offset] != after[offset] && rebuilt[offset] != after[offset])
      changes.otherBytes.push_back({offset, before[offset], after[offset]});
  }
  return changes;
}

BlockChanges compareWrittenBytes(device::ServoFamily family, std::span<const std::uint8_t> before,
                                 std::span<const std::uint8_t> after) {
  const std::size_t written = writtenBytes(family);
  return compareBlocks(family, before.first(std::min(written, before.size())),
                       after.first(std::min(written, after.size())));
}

std::vector<std::string> changedNames(const BlockChanges& changes) {
  std::vector<std::string> names;
  for (const FieldChange& field : changes.fields)
    names.push_back(field.key);
  for (const ByteChange& byte : changes.otherBytes)
    names.push_back("byte " + std::to_string(byte.offset));
  return names;
}

}  // namespace servotune::params
