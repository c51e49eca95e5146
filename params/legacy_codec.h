#pragma once

// Shows a legacy block in the full parameter page, writes the page back into a block, and
// frames a block for sending.

#include <array>
#include <cstdint>
#include <span>

#include "form/main_form.h"
#include "params/editor_form.h"
#include "params/legacy_layout.h"

namespace servotune::params {

using LegacyBlock = std::span<const std::uint8_t, legacy::kBlockBytes>;
using MutableLegacyBlock = std::span<std::uint8_t, legacy::kBlockBytes>;
using LegacyFrame = std::array<std::uint8_t, legacy::kFrameBytes>;

void decodeLegacy(LegacyBlock block, EditorForm& editor, form::MainForm& form);
// Changes only the bytes the editor owns; every other byte keeps what it held.
void encodeLegacy(const EditorForm& editor, MutableLegacyBlock block);
// Lead byte 0xA9, block bytes 0..20, their sum; built apart so the block itself stays intact.
LegacyFrame legacyWriteFrame(LegacyBlock block);

}  // namespace servotune::params
