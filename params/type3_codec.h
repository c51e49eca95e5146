#pragma once

// Shows a type-3 block in the full parameter page, and writes the page back into a block.

#include <cstdint>
#include <span>

#include "form/main_form.h"
#include "params/editor_form.h"
#include "params/type3_layout.h"

namespace servotune::params {

using Type3Block = std::span<const std::uint8_t, type3::kBlockBytes>;
using MutableType3Block = std::span<std::uint8_t, type3::kBlockBytes>;

// Default and firmware update are usable only for a servo made after the production change.
void decodeType3(Type3Block block, EditorForm& editor, form::MainForm& form, bool productionDateOk);
// Changes only the bytes the editor owns; every other byte keeps what it held.
void encodeType3(const EditorForm& editor, MutableType3Block block);

}  // namespace servotune::params
