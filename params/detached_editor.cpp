/*
 * Holds one family's editor, rules and codec off the window. The constructor fills the labels as
 * the window does, and show copies a block into the editor's own buffer, then decodes it.
 */
#include "params/detached_editor.h"

#include <algorithm>
#include <stdexcept>

namespace servotune::params {

DetachedEditor::DetachedEditor(device::ServoFamily family) {
  rules_.showInitialValues();
  state_.family = family;
}

void DetachedEditor::show(std::span<const std::uint8_t> block) {
  if (block.size() > block_.size())
    throw std::invalid_argument("parameter block longer than 95 bytes");
  // Bytes past a shorter block keep what an earlier show left in the buffer.
  std::copy(block.begin(), block.end(), block_.begin());
  codec_.decode(state_.family, block_);
}

bool DetachedEditor::encode(std::span<std::uint8_t> block) const {
  return codec_.encode(state_.family, block);
}

}  // namespace servotune::params
