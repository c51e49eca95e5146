/*
 * Answers questions about a family's parameters without a servo by filling a detached editor and
 * reading it back, so keys and values follow the same editor rules as the window.
 */
#include "core/key_table.h"

#include <array>

#include "device/program_state.h"
#include "params/detached_editor.h"

namespace servotune::core {

std::vector<params::KeyRange> keyRanges(device::ServoFamily family) {
  params::DetachedEditor editor(family);
  editor.show(std::array<std::uint8_t, device::kParameterBlockSize>{});
  return params::keyRanges(editor.editor, family);
}

std::vector<params::NamedValue> blockValues(device::ServoFamily family,
                                            std::span<const std::uint8_t> block) {
  params::DetachedEditor editor(family);
  editor.show(block);
  return params::parameterValues(editor.editor, family);
}

}  // namespace servotune::core
