#pragma once

// Shows a type-4 block in the reduced parameter page, and writes the page back into a block.

#include <cstdint>
#include <span>

#include "form/main_form.h"
#include "params/editor_form.h"
#include "params/type4_layout.h"

namespace servotune::params {

using Type4Block = std::span<const std::uint8_t, type4::kBlockBytes>;
using MutableType4Block = std::span<std::uint8_t, type4::kBlockBytes>;

void decodeType4(Type4Block block, EditorForm& editor, form::MainForm& form);
// Changes bytes 18, 54 and the inversion bits of byte 37 only.
void encodeType4(const EditorForm& editor, MutableType4Block block);

}  // namespace servotune::params
